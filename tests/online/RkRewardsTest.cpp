/*
 * Runs the reward screens on the shipped XML files and lets tests work from both ends: by taps on
 * the running scene, and on the player's record inside the server. SetUp copies the files once the
 * base class has made the game, and a test then registers and reaches the home screen before it
 * opens a dialog.
 */
#include "tests/online/RkRewardsTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "server/GameServer.h"
#include "server/JsonText.h"

void RkRewardsTest::SetUp() {
    RkBootedGameTest::SetUp();
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(std::string(RK_RES_DIR) + "/xml")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        game->writeAsset("xml/" + entry.path().filename().string(), text.str());
    }
}

void RkRewardsTest::TearDown() {
    RkBootedGameTest::TearDown();
}

rapidjson::Document RkRewardsTest::storedRecord() const {
    rapidjson::Document copy;
    game->server()->withAccount(kPlayer, [&](PlayerAccount& account) {
        // The copy uses its own allocator, so the returned document does not depend on the
        // account's memory.
        copy.CopyFrom(account.record, copy.GetAllocator());
        return false;
    });
    return copy;
}

void RkRewardsTest::editStoredRecord(const std::function<void(rapidjson::Document&)>& change) {
    ASSERT_TRUE(game->server()->withAccount(kPlayer, [&](PlayerAccount& account) {
        change(account.record);
        return true;
    }));
}

size_t RkRewardsTest::requestsOf(int type) const {
    return game->server()->requests().ofType(type).size();
}

engine::Node* RkRewardsTest::nodeIn(const std::string& outer, const std::string& name) {
    engine::Node* scene = engine::Director::getInstance().runningScene();
    // Searching the holder first picks the right node when several parts of the scene have a child
    // of the same name.
    engine::Node* holder = scene ? RkUILayout::findInChildByName(scene, outer) : nullptr;
    return holder ? RkUILayout::findInChildByName(holder, name) : nullptr;
}

bool RkRewardsTest::tapNode(engine::Node* node) {
    // A null node is reported here, so callers can pass the result of a search straight in.
    if (!node) {
        ADD_FAILURE() << "no node to tap";
        return false;
    }
    const bool claimed = engine::testkit::tap(node);
    game->advanceFrames(1);
    return claimed;
}

void RkRewardsTest::closeDialog() {
    RkDialogBase* dialog = RkDialogBase::getCurrDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tapNode(RkUILayout::findInChildByName(dialog, "btnClose")));
    // The dialog may need some frames to go, so its end is awaited before input is.
    ASSERT_TRUE(game->waitUntil([] { return RkDialogBase::getCurrDialog() == nullptr; }));
    ASSERT_TRUE(waitForHomeInput());
}
