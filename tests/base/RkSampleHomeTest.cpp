/*
 * Drives the sample-data home screen for the fixtures built on it. Its helpers tap through the
 * harness, advance frames or game time until input is back, and then read the outcome from the
 * server's account, the analytics calls or the saved player file. They report failures as
 * expectations, so the calling test carries on after one.
 */
#include "tests/base/RkSampleHomeTest.h"

#include <chrono>

#include "Classes/framework/RkBattleHttpData.h"
#include "server/GameServer.h"
#include "server/JsonText.h"

RkGameHarness::Options RkSampleHomeTest::harnessOptions() const {
    RkGameHarness::Options options;
    options.sampleData = true;
    options.playerTemplate = playerTemplate();
    return options;
}

// The text is a snapshot taken inside the callback, so later changes to the account do not show in
// it. The callback only reads and returns false, where the refill test's callback, which edits the
// record, returns true.
std::string RkSampleHomeTest::storedRecord() const {
    std::string text;
    game->server()->withAccount(RkBattleHttpData::getHttpData()->getUserId(),
                                [&text](PlayerAccount& account) {
                                    text = json_text::write(account.record);
                                    return false;
                                });
    return text;
}

void RkSampleHomeTest::openView(const std::string& button) {
    tapAndSettle(button);
    game->advanceSeconds(0.5);
    EXPECT_TRUE(waitForInput());
}

void RkSampleHomeTest::tapAndWait(const std::string& node) {
    EXPECT_TRUE(game->tap(node)) << node;
    game->advanceFrames(1);
    EXPECT_TRUE(waitForInput()) << "after " << node;
}

bool RkSampleHomeTest::analyticsCarry(const std::string& text) const {
    for (const auto& call : game->analytics()) {
        for (const std::string& arg : call.args) {
            if (arg == text) return true;
        }
    }
    return false;
}

// The count is a minimum over the whole run, not since this call. Five seconds of wall time bound
// the loop, and running out is not reported here, so the caller's own checks must show that the
// reply came.
void RkSampleHomeTest::waitForHeldReply(int type, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (
        std::chrono::steady_clock::now() < deadline &&
        !(game->server()->requests().ofType(type).size() >= count && RkGameHarness::networkIdle()))
        game->advanceFrames(1);
    game->advanceFrames(2);
}

std::string RkSampleHomeTest::quitAndReadPlayerFile() {
    game->pressBack();
    EXPECT_TRUE(game->waitUntil([this] { return game->findNode("btnClose") != nullptr; }));
    game->advanceSeconds(1.0);
    EXPECT_TRUE(game->tap("btnClose"));
    EXPECT_TRUE(game->waitUntil([this] { return game->quitRequested(); }));
    return game->readWritable("user.xml");
}
