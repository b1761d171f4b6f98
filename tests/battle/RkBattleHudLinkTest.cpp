/*
 * Checks the static link through which battle code calls the HUD: with none registered, get()
 * still returns an object that answers 0 or false, and with one registered the calls reach it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/RkBattleHudLink.h"

namespace {

// Answers with a fixed 3 and keeps the texts, so a forwarded call differs from the default answer.
struct CountingLink : RkBattleHudLink {
    int getCurrSoldierCount() const override { return 3; }
    bool show(const std::string& text, bool) override {
        shown.push_back(text);
        return true;
    }
    std::vector<std::string> shown;
};

TEST(BattleHudLinkTest, CallsReachTheRegisteredHudAndNothingWithoutOne) {
    ASSERT_EQ(RkBattleHudLink::getCurrLink(), nullptr);
    EXPECT_EQ(RkBattleHudLink::get().getCurrSoldierCount(), 0);
    EXPECT_FALSE(RkBattleHudLink::get().show("wave", true));
    EXPECT_FALSE(RkBattleHudLink::get().hasPlayedItem(nullptr));
    RkBattleHudLink::get().setMarkerPoint(nullptr, engine::Vec2(1, 2));

    CountingLink link;
    RkBattleHudLink::setCurrLink(&link);
    EXPECT_EQ(RkBattleHudLink::getCurrLink(), &link);
    EXPECT_EQ(RkBattleHudLink::get().getCurrSoldierCount(), 3);
    EXPECT_TRUE(RkBattleHudLink::get().show("wave", true));
    // The link lives on this test's stack and has to be unregistered before it goes out of scope.
    RkBattleHudLink::setCurrLink(nullptr);
    EXPECT_EQ(RkBattleHudLink::get().getCurrSoldierCount(), 0);
    // One "wave", though show was called twice: the first call came before the link was
    // registered.
    EXPECT_EQ(link.shown, std::vector<std::string>{"wave"});
}

}  // namespace
