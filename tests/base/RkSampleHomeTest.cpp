#include "tests/base/RkSampleHomeTest.h"

#include "Classes/framework/RkBattleHttpData.h"
#include "server/GameServer.h"
#include "server/JsonText.h"

RkGameHarness::Options RkSampleHomeTest::harnessOptions() const {
    RkGameHarness::Options options;
    options.sampleData = true;
    options.playerTemplate = playerTemplate();
    return options;
}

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
