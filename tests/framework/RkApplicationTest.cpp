/*
 * Boots the game in a harness for each test, drives it with key presses, taps and simulated time,
 * and checks the scenes, dialogs and shared game state that result. Booting leaves the start-up
 * scene running, so tests that need key handling or a game scene first pump frames until the login
 * scene is up. Much of what is checked sits behind static accessors, such as the current exit
 * dialog, the waiting indicator and the player store, so a test sets up the state it depends on
 * before asserting. Deferred work shows up after the harness has advanced frames or seconds.
 */
#include "Classes/framework/RkApplication.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkDialogByExit.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNormalScene.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/framework/RkWebView.h"
#include "Classes/framework/RkWorldBubbleMessage.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "tests/support/RkGameHarness.h"

namespace {

// A scene that records when it is loaded relative to the fade.
class ProbeScene : public RkNetWorkScene {
public:
    static ProbeScene* create() { return engine::createWithInit<ProbeScene>(); }
    void loadScene() override {
        // The base load runs first, then the transition flag is sampled, so the reading covers the
        // moment at which the whole load has finished.
        RkNetWorkScene::loadScene();
        loadedDuringFade = engine::Director::getInstance().isTransitioning();
        loaded = true;
    }
    bool loaded = false;
    // Starts as true so that a later false can come just from loadScene having run and sampled the
    // director outside a transition.
    bool loadedDuringFade = true;
};

class RkApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text table goes in before the boot, so its strings are there when the game starts;
        // the exit dialog's title is later compared with readable text.
        game.writeDefaultTextTable();
        game.boot();
    }
    // The start-up sync of an empty list ends on the login scene.
    void reachLoginScene() {
        // Both conditions must hold, because a test that calls changeScene or presses a key should
        // not start in the middle of a fade. A timeout marks the test as failed but returns from
        // this helper alone, so the calling test still goes on to its own checks.
        ASSERT_TRUE(game.waitUntil([] {
            return dynamic_cast<RkStartScene*>(engine::Director::getInstance().runningScene()) &&
                   !engine::Director::getInstance().isTransitioning();
        }));
    }
    RkDialogByExit* exitDialog() { return RkApplication::getDialogExit(); }
    RkGameHarness game;
};

TEST_F(RkApplicationTest, LaunchSetsTheDisplayAndRunsTheStartUpScene) {
    engine::Director& director = engine::Director::getInstance();
    ASSERT_NE(director.displayView(), nullptr);
    const engine::ContextAttributes& a = director.displayView()->attributes;
    // The six values are compared as one list, so a single mismatch prints the full set in the
    // order red, green, blue, alpha, depth, stencil.
    EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
    EXPECT_EQ(director.designResolutionSize(), engine::Size(1139.f, 640.f));
    EXPECT_EQ(director.resolutionPolicy(), engine::ResolutionPolicy::NoBorder);
    EXPECT_NE(dynamic_cast<RkNormalScene*>(director.runningScene()), nullptr);
    // This flag holds back tutorial checks and the per-second upkeep in the tests further down, so
    // it has to be off at launch, before the player file is loaded.
    EXPECT_FALSE(RkGameSceneBase::getCanLoadXML());
}

TEST_F(RkApplicationTest, BackAndMenuKeyTable) {
    // Start-up scene: no key listener, nothing happens.
    game.pressBack();
    EXPECT_EQ(exitDialog(), nullptr);
    reachLoginScene();

    game.pressBack();
    // The pointer is kept to compare identity later: the same dialog must still be current after a
    // second key.
    RkDialogByExit* first = exitDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), engine::Director::getInstance().runningScene());
    // The dialog must sit above the waiting indicator, or its buttons could not be used while the
    // indicator is up, which the last part of this test relies on.
    EXPECT_GT(first->localZ(), RkViewWaiting::kZOrder);
    EXPECT_EQ(game.textOf("labTitle"), "Leave the game?");
    const engine::Size& win = engine::Director::getInstance().winSize();
    // The position is the corner that centres the dialog: half the window minus half the dialog on
    // each axis. A dialog 300 wide in a window 1139 wide would get x = 569.5 - 150 = 419.5.
    EXPECT_EQ(first->position(), engine::Vec2(win.width / 2 - first->contentSize().width / 2,
                                              win.height / 2 - first->contentSize().height / 2));

    // Open: a second key does nothing.
    game.pressMenu();
    EXPECT_EQ(exitDialog(), first);

    // Go on: the next key opens a new one.
    EXPECT_TRUE(game.tap("btnPlay"));
    // The current dialog is already null before a frame has passed, so the tap itself clears it
    // and no later update is needed.
    EXPECT_EQ(exitDialog(), nullptr);
    game.advanceFrames(1);
    game.pressMenu();
    EXPECT_NE(exitDialog(), nullptr);
    EXPECT_TRUE(game.tap("btnPlay"));
    game.advanceFrames(1);

    // The waiting indicator up: it swallows touches, but neither the key
    // nor the exit dialog's buttons.
    RkViewWaiting::showWaiting();
    game.pressBack();
    EXPECT_NE(exitDialog(), nullptr);
    EXPECT_TRUE(game.tap("btnPlay"));
    EXPECT_EQ(exitDialog(), nullptr);
    // Closing the dialog must leave the indicator alone, as the two are independent. The test then
    // closes the indicator itself, before the idle check at the end.
    EXPECT_TRUE(RkViewWaiting::isWaiting());
    game.advanceFrames(1);
    RkViewWaiting::closeWaiting();

    // A web page open: the key closes it and opens no dialog.
    RkWebView::OpenUrl(RkBattleHttpData::getHttpData()->getPandect());
    // canCloseWebView serves as the sign that a page is open: true after OpenUrl, false once the
    // key has closed it.
    EXPECT_TRUE(RkWebView::canCloseWebView());
    game.pressBack();
    EXPECT_FALSE(RkWebView::canCloseWebView());
    EXPECT_EQ(exitDialog(), nullptr);
    game.advanceFrames(1);
    game.assertIdle();
}

TEST_F(RkApplicationTest, ExitDialogLostToASceneChangeLeavesTheBackKeyWorking) {
    reachLoginScene();
    game.pressBack();
    ASSERT_NE(exitDialog(), nullptr);
    // The dialog is a child of the outgoing scene and goes away with it, with no button tapped.
    // The current-dialog pointer must be cleared on that path too; otherwise the key handler would
    // take a dialog to be open and ignore each later key.
    RkGameSceneBase::changeScene(RkStartScene::create());
    // One second is enough for the fade, which another test in this suite finds still running at
    // 0.4 seconds and finished by 0.9.
    game.advanceSeconds(1.0);
    EXPECT_EQ(exitDialog(), nullptr);
    game.pressBack();
    EXPECT_NE(exitDialog(), nullptr);
}

TEST_F(RkApplicationTest, QuitStopsTheMusicDropsTheBridgeAndEndsTheProgram) {
    reachLoginScene();
    // Music has to be playing at this point, or the check after quitting would pass without
    // proving that quitting stopped it.
    ASSERT_TRUE(engine::AudioEngine::getInstance().isMusicPlaying());  // "ui_bg"
    // Asking for the helper brings it into existence, so hasHelper being false later shows that
    // quitting dropped it.
    RkJniHelper::getHelper();
    // A player file loaded in this run, gone from the disk: quitting writes
    // it back.
    game.writeWritable("user.xml", "<data version=\"1\"><user nickname=\"n\"/></data>");
    // The order matters: the store reads the file while it is on disk, and the file is removed
    // afterwards. Its return after the tap can then come just from quitting having saved the
    // loaded data.
    ASSERT_NE(RkUserData::getRkUserData(), nullptr);
    std::remove((game.writableDir() + "user.xml").c_str());
    game.pressBack();
    EXPECT_TRUE(game.tap("btnClose"));
    EXPECT_TRUE(game.writableExists("user.xml"));
    EXPECT_FALSE(engine::AudioEngine::getInstance().isMusicPlaying());
    EXPECT_FALSE(RkJniHelper::hasHelper());
    EXPECT_TRUE(game.quitRequested());
}

TEST_F(RkApplicationTest, ChangeSceneLoadsTheNewSceneBeforeTheFade) {
    reachLoginScene();
    engine::Scene* old = engine::Director::getInstance().runningScene();
    ProbeScene* probe = ProbeScene::create();
    RkGameSceneBase::changeScene(probe);
    // No frame has been advanced since changeScene, so the load must have happened inside that
    // call, before the transition was reported as running.
    EXPECT_TRUE(probe->loaded);
    EXPECT_FALSE(probe->loadedDuringFade);
    // During the fade the incoming scene is the next scene, the outgoing one
    // still runs.
    EXPECT_EQ(RkGameSceneBase::getNextScene(), probe);
    EXPECT_EQ(RkNetWorkScene::getNetWorkScene(), probe);
    EXPECT_EQ(engine::Director::getInstance().runningScene(), old);
    // These two steps bracket the fade: it is still running after 0.4 seconds and the new scene
    // runs after 0.4 + 0.5 = 0.9 seconds. A change to the fade's length outside that range breaks
    // this test.
    game.advanceSeconds(0.4);
    EXPECT_TRUE(engine::Director::getInstance().isTransitioning());
    game.advanceSeconds(0.5);
    EXPECT_EQ(RkGameSceneBase::getRuningScene(), probe);
}

// A deferred tutorial check asked for during the fade runs on the incoming
// scene in the next frame, not only once the fade is over.
TEST_F(RkApplicationTest, TutorialChecksDuringTheFadeLandOnTheIncomingScene) {
    reachLoginScene();
    // Without this flag a deferred check is dropped, as the test on two deferred checks shows, and
    // the count would stay at zero.
    RkGameSceneBase::setCanLoadXML(true);
    int checks = 0;
    RkInductionData::getRkInductionData()->setInductionCheck([&] { ++checks; });
    ProbeScene* probe = ProbeScene::create();
    RkGameSceneBase::changeScene(probe);
    // The request goes to the next scene because the running scene is still the outgoing one. The
    // argument false asks for a deferred check, while true runs it at once.
    RkGameSceneBase::getNextScene()->checkIndcutions(false);
    game.advanceFrames(2);
    // The fade must still be on here, or the count of one would not show that the check ran during
    // it.
    EXPECT_TRUE(engine::Director::getInstance().isTransitioning());
    EXPECT_EQ(checks, 1);
    game.advanceSeconds(1.0);
    // The end of the fade must not trigger the same check a second time.
    EXPECT_EQ(checks, 1);
}

TEST_F(RkApplicationTest, NextSceneBeforeAnyChangeIsTheRunningScene) {
    // No scene change has been asked for since boot, so there is no incoming scene and
    // getNextScene falls back to the running one.
    engine::Scene* running = engine::Director::getInstance().runningScene();
    EXPECT_EQ(RkGameSceneBase::getNextScene(), running);
}

TEST_F(RkApplicationTest, TwoDeferredChecksInOneFrameGiveOneCheckNextFrame) {
    reachLoginScene();
    int checks = 0;
    RkInductionData::getRkInductionData()->setInductionCheck([&] { ++checks; });
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    scene->checkIndcutions(false);
    scene->checkIndcutions(false);
    game.advanceFrames(3);
    EXPECT_EQ(checks, 0);  // the player file is not loaded yet
    // The two earlier requests were lost, not queued: after the flag is set, two new requests lead
    // to a count of exactly one.
    RkGameSceneBase::setCanLoadXML(true);
    scene->checkIndcutions(false);
    scene->checkIndcutions(false);
    // The count is still zero because the check is put off to the next frame, where both requests
    // merge into one.
    EXPECT_EQ(checks, 0);
    game.advanceFrames(1);
    EXPECT_EQ(checks, 1);
    game.advanceFrames(3);
    EXPECT_EQ(checks, 1);
    // With true the check runs inside the call, so the count goes from 1 to 2 with no frame in
    // between.
    scene->checkIndcutions(true);
    EXPECT_EQ(checks, 2);
}

TEST_F(RkApplicationTest, NoticesReuseTheListAtTag6000) {
    reachLoginScene();
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    // A child of another kind at tag 6000 is not the notice list.
    engine::Node* stranger = engine::Node::create();
    // The stranger takes tag 6000 first, so a lookup by tag alone would find it. The scene must
    // also check the child's type before it adds a notice to it.
    scene->addChild(stranger, 0, 6000);
    scene->showBubbleMsg(1, "one", false);
    scene->showBubbleMsg(1, "two", false);
    int lists = 0;
    for (engine::Node* child : scene->children()) {
        // The cast leaves the stranger out of the count, so a total of one means the second notice
        // went into the list made for the first.
        if (auto* list = dynamic_cast<RkWorldBubbleMessage*>(child)) {
            ++lists;
            EXPECT_EQ(list->tag(), 6000);
            EXPECT_EQ(list->localZ(), 2000);
            EXPECT_EQ(list->position(), engine::Vec2(0.f, 150.f));
        }
    }
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(game.notices(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(RkApplicationTest, BackgroundStopsTheLoopAndPausesTheMusic) {
    reachLoginScene();
    engine::Director& director = engine::Director::getInstance();
    director.enterBackground();
    EXPECT_FALSE(director.isLoopRunning());
    // Paused is checked, not merely silent, because the same music has to go on when the game
    // returns to the foreground.
    EXPECT_EQ(engine::AudioEngine::getInstance().getMusicState(),
              engine::AudioEngine::MusicState::Paused);
    director.enterForeground();
    EXPECT_TRUE(director.isLoopRunning());
    EXPECT_TRUE(engine::AudioEngine::getInstance().isMusicPlaying());
}

TEST_F(RkApplicationTest, UpkeepRunsEverySecondOnGameScenesOnceThePlayerFileIsLoaded) {
    auto* startUp = dynamic_cast<RkGameSceneBase*>(engine::Director::getInstance().runningScene());
    ASSERT_NE(startUp, nullptr);
    // The start-up scene is a game scene by type as well, yet it must not have the upkeep
    // scheduled.
    EXPECT_FALSE(startUp->isScheduled(&RkGameSceneBase::updateTime));
    reachLoginScene();
    RkGameSceneBase* login = RkGameSceneBase::getRuningScene();
    EXPECT_TRUE(login->isScheduled(&RkGameSceneBase::updateTime));
    // Dropping the store makes the next checks meaningful: peekRkUserData returns null when there
    // is no store and does not create one, so a later non-null result shows that the upkeep asked
    // for it.
    RkUserData::destroyRkUserData();
    game.advanceSeconds(2.0);
    // Not loaded yet: the upkeep does not even reach the player store.
    EXPECT_EQ(RkUserData::peekRkUserData(), nullptr);
    RkGameSceneBase::setCanLoadXML(true);
    // One second is enough for the upkeep to come round once, now that the flag lets it through to
    // the player store.
    game.advanceSeconds(1.0);
    EXPECT_NE(RkUserData::peekRkUserData(), nullptr);
}

}  // namespace
