/*
 * Plays story scenes inside a running battle and checks that the battle clock stands still while a
 * dialog is open, and that neither a dialog nor a touch lock stays behind when it ends by a tap, a
 * scene change or an engine reset. Each test writes its scenes to a temporary induction file and
 * loads it before entering the battle, because the first scene opens while the battle scene loads.
 */
#include <gtest/gtest.h>

#include "Classes/tutorial/RkDialogByScenario.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkScenarioItem.h"
#include "engine/TempDir.h"
#include "engine/Testing.h"
#include "tests/battle/screen/RkBattleScreenFixture.h"
#include "tests/tutorial/RkStoryFixtures.h"

namespace {

using namespace RkStoryFixtures;

// Story scenes in a real battle: the battle scene checks for scenes when it
// loads, and the HUD's step and clock read whether a story dialog is open.
class DialogByScenarioBattleTest : public RkBattleScreenFixture {
protected:
    void SetUp() override {
        RkBattleScreenFixture::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test writes
        // into a missing directory.
        ASSERT_TRUE(files.ok());
        RkDialogByScenario::registerWithTutorial();
        data()->installChecks();
        setSetting("scenario", "1");
    }
    void TearDown() override {
        // The induction data is reached through a static accessor and outlives the fixture, so the
        // checks and the loaded scenes have to be cleared or the next test would start with them.
        data()->setScenarioCheck(nullptr);
        data()->setInductionCheck(nullptr);
        data()->resetTutorialData();
        RkBattleScreenFixture::TearDown();
    }

    static RkInductionData* data() { return RkInductionData::getRkInductionData(); }

    void loadScenes(const std::vector<Scene>& scenes) {
        // A failed ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(files.write("induction.xml", inductionXml(scenes)));
        ASSERT_TRUE(data()->loadInductionFile(files.path() + "induction.xml"));
    }

    // Waits for the opening, then taps the dialog through the dispatcher.
    void tapDialogAfterOpening() {
        RkDialogByScenario* dialog = RkDialogByScenario::getCurrDialog();
        ASSERT_NE(dialog, nullptr);
        // The limit of 120 frames lets an opening that never ends fail the assertion below instead
        // of hanging the test.
        for (int i = 0; i < 120 && dialog->animating.get(); ++i)
            engine::testkit::stepFixedFrames(1);
        ASSERT_FALSE(dialog->animating.get());
        ASSERT_TRUE(engine::testkit::tap(dialog->findInChildByName("panContainer")));
    }

    // Whole seconds pass and the battle clock does not move.
    void expectStandingStill(int seconds) {
        const int before = world()->battleSeconds.get();
        // At 60 frames to the second, a call with 3 steps 180 frames, enough for a running clock
        // to show a change.
        engine::testkit::stepFixedFrames(60 * seconds);
        EXPECT_EQ(world()->battleSeconds.get(), before);
    }

    engine::TempDir files{"rk-story-battle"};
};

TEST_F(DialogByScenarioBattleTest, AChainOfTwoScenesPlaysInOneDialogAndTheBattleWaitsForTheLast) {
    // The scene fields are the id, the kind (1 opens the dialog), whether it can repeat, the id of
    // the scene it follows (0 for none) and the text.
    ASSERT_NO_FATAL_FAILURE(
        loadScenes({{9101, 1, 1, 0, "Hold the bridge"}, {9102, 1, 1, 9101, "Tanks on the left"}}));
    copyLineUp(1);
    enterBattle();
    RkDialogByScenario* dialog = RkDialogByScenario::getCurrDialog();
    ASSERT_NE(dialog, nullptr) << "the battle scene plays its first scene when it loads";
    ASSERT_EQ(dialog->getScenario()->id.get(), 9101);
    expectStandingStill(3);

    ASSERT_NO_FATAL_FAILURE(tapDialogAfterOpening());
    // The pointer is compared, so the second scene must reuse the open dialog. It has an opening
    // of its own, which the next tap waits for again.
    ASSERT_EQ(RkDialogByScenario::getCurrDialog(), dialog);
    EXPECT_EQ(dialog->getScenario()->id.get(), 9102);
    expectStandingStill(3);

    ASSERT_NO_FATAL_FAILURE(tapDialogAfterOpening());
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), nullptr);
    engine::testkit::stepFixedFrames(60 * 3);
    EXPECT_GT(world()->battleSeconds.get(), 0);
    EXPECT_EQ(recordState(9101), 1);
    EXPECT_EQ(recordState(9102), 1);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(DialogByScenarioBattleTest, LeavingTheBattleWithTheDialogOpenLeavesNoDialog) {
    ASSERT_NO_FATAL_FAILURE(loadScenes({{9101, 1, 1, 0, "Hold the bridge"}}));
    enterBattle();
    ASSERT_NE(RkDialogByScenario::getCurrDialog(), nullptr);
    // Nobody taps the dialog here. Replacing the scene has to remove it, and the fade frames let
    // that change finish before the checks.
    RkGameSceneBase::changeScene(EmptyScene::create());
    engine::testkit::stepFixedFrames(kFadeFrames);
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), nullptr);
    EXPECT_FALSE(RkTutorialOverlays::isStoryDialogOpen());
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(DialogByScenarioBattleTest, TheProgramCanEndWithTheDialogOpen) {
    ASSERT_NO_FATAL_FAILURE(loadScenes({{9101, 1, 1, 0, "Hold the bridge"}}));
    enterBattle();
    ASSERT_NE(RkDialogByScenario::getCurrDialog(), nullptr);
    engine::testkit::resetEngine();
    // The static pointer to the current dialog must be cleared along with the engine, or it would
    // point to a destroyed node.
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), nullptr);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

}  // namespace
