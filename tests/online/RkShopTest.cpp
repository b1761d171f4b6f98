#include "tests/online/RkShopTest.h"

#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/data/RkShopData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/online/RkViewShop.h"
#include "engine/TextureCache.h"
#include "server/GameServer.h"
#include "server/JsonText.h"

void RkShopTest::SetUp() {
    RkMainUIOpeners::reset();
    RkShopData::destroyRkShopData();
    RkBootedGameTest::SetUp();
    // The buy buttons take the size of their picture, which is not shipped.
    engine::TextureCache::getInstance().setFixtureSize("image/button/btn_green.png", 120, 40);
    // The shipped tables on both sides, so the game and the server agree.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(RK_RES_DIR) + "/xml")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = entry.path().filename().string();
        game->writeAsset("xml/" + name, text.str());
        game->writeServerData(name, text.str());
    }
}

void RkShopTest::TearDown() {
    // Every case ends with input released and no dialog left current.
    if (!HasFatalFailure() && game && game->application()) game->assertIdle();
    RkBootedGameTest::TearDown();
    RkMainUIOpeners::reset();
    RkShopData::destroyRkShopData();
}

bool RkShopTest::settle(double maxSeconds) {
    return game->waitUntil([] { return inputReachesGame() && RkUILayout::getLockTouchNum() <= 0; },
                           maxSeconds);
}

void RkShopTest::reachHome() {
    ASSERT_NO_FATAL_FAILURE(registerToHome(kPlayer, "secret_01", "Trader"));
    // The home screen's opening runs 0.8 s after it loads.
    game->advanceSeconds(2.0);
    ASSERT_TRUE(settle());
}

void RkShopTest::openShop(bool goods) {
    ASSERT_TRUE(game->tap(goods ? "btnShopping" : "btnAddDiamond"));
    ASSERT_TRUE(game->waitUntil([] { return RkViewShop::getViewShop() != nullptr; }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(RkViewShop::getViewShop()->getIsShop(), goods);
}

void RkShopTest::buy(int goodsId) {
    ASSERT_TRUE(game->tap("widgetGoods_" + std::to_string(goodsId) + "/btnBuy"));
    game->advanceFrames(1);
    ASSERT_TRUE(settle());
}

rapidjson::Document RkShopTest::stored() {
    rapidjson::Document copy;
    game->server()->withAccount(kPlayer, [&](PlayerAccount& account) {
        copy.CopyFrom(account.record, copy.GetAllocator());
        return false;
    });
    return copy;
}

void RkShopTest::editStored(const std::function<void(rapidjson::Document&)>& change) {
    ASSERT_TRUE(game->server()->withAccount(kPlayer, [&](PlayerAccount& account) {
        change(account.record);
        return true;
    }));
}

int RkShopTest::storedInt(const char* name) {
    return json_text::getInt(stored(), name, -1);
}

int RkShopTest::savedInt(const char* name) {
    // The home screen rolls its figures toward a new value; the record
    // holds the value once the roll is over.
    game->advanceSeconds(5.0);
    EXPECT_TRUE(RkUserData::getRkUserData()->SaveUserData());
    tinyxml2::XMLDocument doc;
    const std::string text = game->readWritable("user.xml");
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
        return -1;
    const tinyxml2::XMLElement* user = doc.RootElement()->FirstChildElement("user");
    return user ? user->IntAttribute(name, -1) : -1;
}

size_t RkShopTest::sent(int type) const {
    return game->server()->requests().ofType(type).size();
}
