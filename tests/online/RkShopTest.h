#pragma once

#include <functional>
#include <string>

#include <rapidjson/document.h>

#include "tests/support/RkBootedGameTest.h"

// The shop reached as a player reaches it: the sample data set on both
// sides, registration, the home screen, then the shop's buttons.
class RkShopTest : public RkBootedGameTest {
protected:
    static constexpr const char* kPlayer = "buyer_01";

    void SetUp() override;
    void TearDown() override;

    // Lands on the settled home screen of a new account.
    void reachHome();
    // Taps "btnShopping" (goods) or "btnAddDiamond" (money) and waits
    // until the shop view takes input.
    void openShop(bool goods);
    // No fade, no waiting indicator, input on and the lock released.
    bool settle(double maxSeconds = 10.0);
    // Taps the buy button of a goods cell ("widgetGoods_<id>") and lets
    // the screen settle.
    void buy(int goodsId);

    rapidjson::Document stored();
    void editStored(const std::function<void(rapidjson::Document&)>& change);
    int storedInt(const char* name);
    // The attribute of the saved user.xml's player element, saved once the
    // home screen's figures have settled.
    int savedInt(const char* name);
    size_t sent(int type) const;
};
