/*
 * Exercises the life of a dialog: loading, showing, the open and close clips, replacement by
 * another dialog, and the events raised on the way. Loading a dialog with clips takes a touch lock
 * that must be given back when its opening ends or is cut short. Showing and closing also move the
 * current-dialog pointer and the tutorial registry, so the tests check both at each stage. Many of
 * them end with the harness's idle check, which needs their dialogs to be closed first.
 */
#include "Classes/framework/RkDialogBase.h"

#include <gtest/gtest.h>

#include "Classes/framework/RkDialogByClose.h"
#include "Classes/framework/RkDialogByConfirm.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "tests/framework/RkFrameworkTestScreens.h"

namespace {

class Recorder : public engine::Ref {
public:
    void onOpened(engine::Ref* event) { record("opened", event); }
    void onClosed(engine::Ref* event) { record("closed", event); }
    void onOK(engine::Ref* event) {
        // The object passed with the OK event is recorded by its presence alone, so a plain "ok"
        // in the log means that the event came with null.
        log.push_back(event ? "ok-with-object" : "ok");
        // The dialog is still current when its OK event is raised.
        currentAtOK = RkDialogBase::getCurrDialog();
    }
    void record(const char* what, engine::Ref* event) {
        // Opened and closed events carry the dialog they belong to, which yields entries such as
        // "opened:A". An event of another type is logged with "?" instead of being dereferenced.
        auto* e = dynamic_cast<RkAutoDataEvent<RkDialogBase*>*>(event);
        log.push_back(std::string(what) + ":" + (e ? e->getValue()->getUIName().getString() : "?"));
    }
    std::vector<std::string> log;
    RkDialogBase* currentAtOK = nullptr;
};

class RkDialogBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        rktest::writeFixtureLayouts(game);
        game.writeDefaultTextTable();
        scene = rktest::runPlainScene();
        game.advanceFrames(1);
    }
    rktest::TestDialog* make(const std::string& name) {
        rktest::TestDialog* dialog = rktest::TestDialog::create("LayerTestDialog.csb", name);
        // Loading comes before showing and already takes the touch lock. The handlers are added
        // before the dialog is shown, so neither event can be missed.
        dialog->loadJsonWithUI();
        dialog->getOpenedEventSource().addEvent(&recorder, &Recorder::onOpened);
        dialog->getClosedEventSource().addEvent(&recorder, &Recorder::onClosed);
        kept.emplace_back(dialog);
        return dialog;
    }
    rktest::TestDialog* show(const std::string& name) {
        rktest::TestDialog* dialog = make(name);
        RkDialogBase::showDialog(dialog, nullptr);
        return dialog;
    }
    RkGameHarness game{false};
    RkGameSceneBase* scene = nullptr;
    Recorder recorder;
    // These references keep dialogs alive after they leave the scene, which lets the tests ask a
    // closed dialog for its parent. Being declared last, the list is destroyed first, while the
    // harness still exists.
    std::vector<engine::RefPtr<RkDialogBase>> kept;
};

TEST_F(RkDialogBaseTest, LockIsHeldFromLoadUntilTheOpenEnds) {
    rktest::TestDialog* a = make("A");
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 1);
    RkDialogBase::showDialog(a, nullptr);
    EXPECT_EQ(a->parent(), scene);
    EXPECT_EQ(a->localZ(), 1000);
    const engine::Size& win = engine::Director::getInstance().winSize();
    // The fixture dialog is 300 by 200, so centring takes 150 and 100 off the middle of the
    // window.
    EXPECT_EQ(a->position(), engine::Vec2(win.width / 2 - 150.f, win.height / 2 - 100.f));
    // A dialog enters the tutorial registry when its opening has ended, not when it is shown.
    EXPECT_FALSE(RkInductionData::getRkInductionData()->existsUI("A"));
    // The open clip runs from frame 0 to 12 at 60 frames per second, which is 0.2 seconds, so half
    // a second covers it.
    game.advanceSeconds(0.5);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"opened:A"});
    EXPECT_TRUE(RkInductionData::getRkInductionData()->existsUI("A"));
    EXPECT_EQ(RkDialogBase::getCurrDialog(), a);
    RkDialogBase::close();
    game.advanceSeconds(0.5);
    EXPECT_EQ(recorder.log.back(), "closed:A");
    EXPECT_EQ(a->parent(), nullptr);
    game.assertIdle();
}

TEST_F(RkDialogBaseTest, ShowingBReplacesAAndADyingLaterKeepsBCurrent) {
    rktest::TestDialog* a = show("A");
    game.advanceSeconds(0.5);
    rktest::TestDialog* b = show("B");
    // B becomes current within the call, while A still has its closing to finish.
    EXPECT_EQ(RkDialogBase::getCurrDialog(), b);
    game.advanceSeconds(0.5);
    EXPECT_EQ(a->parent(), nullptr);
    // A is the first entry, and by now the scene has let go of it, so this drops the last
    // reference the test holds. A's destruction must not clear the current-dialog pointer, which
    // already belongs to B.
    kept.erase(kept.begin());  // A is destroyed now
    game.advanceFrames(1);
    EXPECT_EQ(RkDialogBase::getCurrDialog(), b);
    RkDialogBase::close();
    game.advanceSeconds(0.5);
    EXPECT_EQ(b->parent(), nullptr);
    game.assertIdle();
}

TEST_F(RkDialogBaseTest, ShowingBDuringAsOpenDoesNotFreezeInput) {
    show("A");
    // Two frames are too few for A's clip to end, so B arrives while A still holds the lock it
    // took when loading.
    game.advanceFrames(2);
    rktest::TestDialog* b = show("B");
    game.advanceSeconds(1.0);
    // A's opening never reaches its normal end, so its lock has to be released when B takes over.
    // A lock left behind would keep the count above zero and the event dispatcher disabled.
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    EXPECT_EQ(RkDialogBase::getCurrDialog(), b);
    RkDialogBase::close();
    game.advanceSeconds(0.5);
    game.assertIdle();
}

TEST_F(RkDialogBaseTest, OpenerLeavesTheRegistryWhileItsDialogIsOpen) {
    RkUILayout* opener = RkUILayout::create();
    opener->setUIName("Opener");
    scene->addChild(opener);
    // The opener is a bare layout that was never opened as a dialog, so the test registers it by
    // hand.
    RkInductionData::getRkInductionData()->addUI(opener);
    rktest::TestDialog* a = make("A");
    RkDialogBase::showDialog(a, opener);
    EXPECT_FALSE(RkInductionData::getRkInductionData()->existsUI("Opener"));
    EXPECT_EQ(a->getOpenFromUI(), opener);
    game.advanceSeconds(0.5);
    RkDialogBase::close();
    // The opener is back as soon as close is called, before the close clip has had time to play.
    EXPECT_TRUE(RkInductionData::getRkInductionData()->existsUI("Opener"));
    game.advanceSeconds(0.5);
    game.assertIdle();
}

TEST_F(RkDialogBaseTest, CloseWithNoCurrentDialogDoesNothing) {
    RkDialogBase::close();
    game.assertIdle();
}

TEST_F(RkDialogBaseTest, DialogWithoutClipsOpensAndClosesAtOnce) {
    rktest::TestDialog* bare = rktest::TestDialog::create("LayerTestBare.csb", "Bare");
    kept.emplace_back(bare);
    bare->loadJsonWithUI();
    // With no open clip there is no later moment at which a lock would be released, so loading
    // must not take one.
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    RkDialogBase::showDialog(bare, nullptr);
    RkDialogBase::close();
    // The dialog has left the scene although no frame ran between showing, closing and this check.
    EXPECT_EQ(bare->parent(), nullptr);
    game.advanceFrames(1);
    game.assertIdle();
}

TEST_F(RkDialogBaseTest, ConfirmOKReachesSubscribersBeforeTheDialogCloses) {
    RkDialogByConfirm* confirm = RkDialogByConfirm::create();
    confirm->title.set("T");
    confirm->content.set("C");
    confirm->contentSub.set("S");
    confirm->loadJsonWithUI();
    confirm->getOKEventSource().addEvent(&recorder, &Recorder::onOK);
    RkDialogBase::showDialog(confirm, nullptr);
    game.advanceSeconds(0.5);
    EXPECT_EQ(game.textOf("txtTitle"), "T");
    EXPECT_EQ(game.textOf("txtContent"), "C");
    EXPECT_EQ(game.textOf("txtContentSub"), "S");
    EXPECT_TRUE(RkInductionData::getRkInductionData()->existsUI("DialogConfirm"));
    EXPECT_TRUE(game.tap("btnOK"));
    EXPECT_EQ(recorder.log, std::vector<std::string>{"ok"});
    // Seen from inside the handler the dialog is still current, and right after the tap there is
    // none. Subscribers can therefore still reach the dialog while they handle OK.
    EXPECT_EQ(recorder.currentAtOK, confirm);
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
    EXPECT_EQ(game.effectsPlayed("music/button.ogg").size(), 1u);
    game.advanceSeconds(0.5);
    EXPECT_EQ(game.findNode("btnOK"), nullptr);
    game.assertIdle();
}

TEST_F(RkDialogBaseTest, ClosePromptDisablesTutorialScreensUntilItCloses) {
    RkUILayout* screen = RkUILayout::create();
    screen->setUIName("Screen");
    scene->addChild(screen);
    RkInductionData::getRkInductionData()->addUI(screen);
    int pointerClosed = 0;
    // The handler captures a local counter by reference, so it has to be taken out again before
    // this test returns.
    RkDialogByClose::setInductionPointerCloser([&] { ++pointerClosed; });
    // The first two arguments are text table keys, shown as "Notice" and "Network error". The
    // screen passed in is disabled for the tutorial while the prompt is up.
    RkDialogByClose* prompt =
        RkDialogByClose::showPromptDialog("DIALOG_TITLE", "MSG_NET_ERROR", screen, true, 3);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->localZ(), 2000);
    EXPECT_EQ(game.textOf("labTitle"), "Notice");
    EXPECT_EQ(game.textOf("labContent"), "Network error");
    EXPECT_EQ(pointerClosed, 1);
    EXPECT_FALSE(screen->getIsEnableInductionUI());
    // A second prompt replaces the first.
    RkDialogByClose* second = RkDialogByClose::openDialog("a", "b", 2);
    EXPECT_EQ(RkDialogByClose::getCurrPrompt(), second);
    EXPECT_EQ(prompt->parent(), nullptr);
    game.advanceFrames(1);
    EXPECT_TRUE(game.tap("btnClose"));
    // The screen is enabled again when the second prompt closes, although that prompt was opened
    // without being given the screen.
    EXPECT_TRUE(screen->getIsEnableInductionUI());
    EXPECT_EQ(RkDialogByClose::getCurrPrompt(), nullptr);
    RkDialogByClose::setInductionPointerCloser(nullptr);
    game.advanceFrames(1);
    game.assertIdle();
}

}  // namespace
