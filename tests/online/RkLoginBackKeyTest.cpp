#include <string>

#include "Classes/base/RkHomeScene.h"
#include "Classes/framework/RkApplication.h"
#include "Classes/framework/RkDialogByExit.h"
#include "Classes/framework/RkNormalScene.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/online/RkViewLogin.h"
#include "engine/Testing.h"
#include "tests/online/RkLoginTest.h"

namespace {

// Opens the exit dialog with the back key and answers it with one of its
// buttons ("btnPlay" goes on, "btnClose" quits).
void answerExitDialog(RkGameHarness& game, const char* button) {
    game.pressBack();
    game.advanceFrames(1);
    RkDialogByExit* dialog = RkApplication::getDialogExit();
    ASSERT_NE(dialog, nullptr);
    // A second press while it is open opens nothing more.
    game.pressBack();
    game.advanceFrames(1);
    EXPECT_EQ(RkApplication::getDialogExit(), dialog);
    engine::Node* node = RkUILayout::findInChildByName(dialog, button);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(engine::testkit::tap(node));
    game.advanceFrames(1);
}

}  // namespace

TEST_F(RkLoginTest, BackKeyAtEachStageOfTheRoad) {
    game->boot();
    // Logo and sync: the first scene has no key listener.
    game->advanceSeconds(0.5);
    game->pressBack();
    game->advanceFrames(1);
    EXPECT_EQ(RkApplication::getDialogExit(), nullptr);

    // Login page.
    ASSERT_TRUE(waitForScene<RkStartScene>());
    ASSERT_TRUE(waitForInput());
    answerExitDialog(*game, "btnPlay");
    EXPECT_EQ(RkApplication::getDialogExit(), nullptr);
    EXPECT_TRUE(runningSceneIs<RkStartScene>());
    game->assertIdle();

    // Nickname page.
    registerToNicknamePage("pilot_010", "secret_10");
    answerExitDialog(*game, "btnPlay");
    EXPECT_EQ(RkApplication::getDialogExit(), nullptr);
    EXPECT_FALSE(game->quitRequested());
    ASSERT_TRUE(game->typeText("txtInputName", "Kestrel_10"));
    ASSERT_TRUE(game->tap("btnResetNickname"));

    // Home: quitting saves the player file.
    ASSERT_TRUE(waitForScene<RkHomeScene>());
    ASSERT_TRUE(waitForInput());
    answerExitDialog(*game, "btnClose");
    EXPECT_TRUE(game->quitRequested());
    EXPECT_NE(game->readWritable("user.xml").find("Kestrel_10"), std::string::npos);
}
