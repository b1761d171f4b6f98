/*
 * Taps through the home screen and checks that each action gives back the touch lock it took, so
 * that input is never left off. Tests that open views put in the test openers first, then reach
 * home, tap with tapAndSettle and compare the lock count, the bars, the current view and the log
 * in opened. Further tests leave the scene in the middle of its opening, tap with no openers at
 * all, tap twice in a row, and follow the names given to the tutorial and the analytics calls.
 */
#include <sstream>

#include "Classes/base/RkHomeScene.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/EventDispatcher.h"
#include "tests/base/RkHomeTest.h"

namespace {

using RkHomeTouchLockTest = RkHomeTest;

// One row of the table below. The lock is checked after each tap, but the four expected values
// describe the screen only after the last one.
struct LockCase {
    const char* name;
    // Nodes tapped in order, each followed by the screen settling.
    std::vector<const char*> taps;
    bool viewOpen;
    bool menuOut;
    bool backOut;
    // Counts the views made over the whole sequence, closed ones included, so it can be 1 while
    // viewOpen is false.
    size_t viewsMade;
};

std::string joined(const std::vector<const char*>& taps) {
    std::ostringstream out;
    for (const char* t : taps) out << t << " ";
    return out.str();
}

// After every step of every sequence the lock count is back at 0 and input
// is on; the end state of the bars and views is the one listed.
TEST_F(RkHomeTouchLockTest, EverySequenceLeavesTheLockAtZero) {
    // The rows also fix what a tap must not do. The three add buttons for ammo, oil and medal make
    // no view, and a second building tapped over an open view makes none either, hence 1 and not
    // 2. With nothing open, back leaves the menu as it is: the menu tap after it brings the bar
    // out, just as in "menu in and out".
    const LockCase cases[] = {
        {"opening only", {}, false, true, false, 0},
        {"building then back", {"btnHeadquarters", "btnBack"}, false, true, false, 1},
        {"menu toggled twice, then building and back",
         {"btnMenu", "btnMenu", "btnBuildArmament", "btnBack"},
         false,
         true,
         false,
         1},
        {"menu in, then building and back",
         {"btnMenu", "btnBuildSoldier", "btnBack"},
         false,
         true,
         false,
         1},
        {"menu in and out", {"btnMenu", "btnMenu"}, false, true, false, 0},
        {"+ammo, then a building", {"btnAddAmmos", "btnHeadquarters"}, true, false, true, 1},
        {"+ammo, +oil, +medal",
         {"btnAddAmmos", "btnAddOil", "btnAddExploit"},
         false,
         true,
         false,
         0},
        {"+ammo, then a building and back",
         {"btnAddAmmos", "btnBuildHostory", "btnBack"},
         false,
         true,
         false,
         1},
        {"+money opens the shop; back", {"btnAddDiamond", "btnBack"}, false, true, false, 1},
        {"a second building while a view is open",
         {"btnHeadquarters", "btnBuildArmament", "btnBack"},
         false,
         true,
         false,
         1},
        {"back with nothing open", {"btnMenu", "btnBack", "btnMenu"}, false, true, false, 0},
        {"the fight-mode page, then back", {"btnBattle", "btnBack"}, false, true, false, 1},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already set up the first case and will tear down the last one; in
        // between, each case gets a fresh game by hand. Comparing addresses works because c refers
        // to the array element itself.
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
            // The fixture object lives on through all cases and SetUp does not empty this list, so
            // views of the last case would be counted again.
            opened.clear();
        }
        registerTestOpeners();
        reachHome();
        // For the row without taps this is the only check of the lock.
        EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
        for (const char* node : c.taps) {
            tapAndSettle(node);
            EXPECT_EQ(RkUILayout::getLockTouchNum(), 0) << "after " << node;
            EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled()) << "after " << node;
        }
        EXPECT_EQ(home()->getCurrView() != nullptr, c.viewOpen) << joined(c.taps);
        EXPECT_EQ(menuBarOut(), c.menuOut) << joined(c.taps);
        EXPECT_EQ(backBarOut(), c.backOut) << joined(c.taps);
        EXPECT_EQ(opened.size(), c.viewsMade) << joined(c.taps);
        game->assertIdle();
    }
}

// The home screen reached first has settled, so a second home scene is started to catch the
// opening while it still holds its lock.
TEST_F(RkHomeTouchLockTest, LeavingDuringTheOpeningTakesTheOpeningLockAlong) {
    reachHome();
    RkGameSceneBase::changeScene(RkHomeScene::create());
    // One frame lets the opening begin but not finish. The check after it proves that there is a
    // lock to take along; without it the test could pass on a scene that had not locked yet.
    game->advanceFrames(1);
    EXPECT_GT(RkUILayout::getLockTouchNum(), 0);
    RkGameSceneBase::changeScene(engine::createWithInit<RkGameSceneBase>());
    // The current main UI turns null once the home screen is gone. The second that follows gives
    // late callbacks of the old scene time to show themselves.
    ASSERT_TRUE(game->waitUntil([] { return RkMainUI::getCurrMainUI() == nullptr; }));
    game->advanceSeconds(1.0);
    game->assertIdle();
}

TEST_F(RkHomeTouchLockTest, WithNoViewRegisteredATapChangesNothing) {
    reachHome();
    // The launch registers the shop view; here no kind has a view.
    RkMainUIOpeners::reset();
    for (const char* node : {"btnHeadquarters", "btnBuildSuper", "btnAddDiamond", "btnShopping",
                             "btnBattle", "btnBuildPropaganda", "btnSign"}) {
        // The tap itself is still accepted; it is the opening that comes to nothing. If the bars
        // moved before a creator was found, the menu would be in and the checks below would fail.
        // The sign-in button covers the dialogs in the same way.
        tapAndSettle(node);
        EXPECT_EQ(home()->getCurrView(), nullptr) << node;
        EXPECT_TRUE(menuBarOut()) << node;
        EXPECT_FALSE(backBarOut()) << node;
        EXPECT_EQ(RkUILayout::getLockTouchNum(), 0) << node;
    }
    game->assertIdle();
}

TEST_F(RkHomeTouchLockTest, TwoQuickTapsOnABuildingMakeOneView) {
    registerTestOpeners();
    reachHome();
    EXPECT_TRUE(game->tap("btnBuildArmament"));
    EXPECT_FALSE(game->tap("btnBuildArmament"));  // input is held while the bars move
    ASSERT_TRUE(waitForInput());
    RkViewBase* first = home()->getCurrView();
    ASSERT_NE(first, nullptr);
    // This third tap comes after the view has settled, so input is on and only the open view can
    // keep a new one from being made.
    tapAndSettle("btnBuildArmament");
    EXPECT_EQ(home()->getCurrView(), first);
    // The log would show a second view even if it had been thrown away at once, which comparing
    // pointers alone would miss.
    EXPECT_EQ(opened, (std::vector<std::string>{"weapons department"}));
    // Type 9 selects the clips view_9_0 and view_9_1 of the test layout.
    EXPECT_EQ(first->viewType.get(), static_cast<RkViewBaseType>(9));
    EXPECT_EQ(first->parent(), home()->getViewNode());
    tapAndSettle("btnBack");
    game->assertIdle();
}

TEST_F(RkHomeTouchLockTest, TheScreenIsRegisteredForTheTutorialUnderItsCurrentNameOnly) {
    registerTestOpeners();
    reachHome();
    RkInductionData* tutorial = RkInductionData::getRkInductionData();
    EXPECT_TRUE(tutorial->existsUI("MainUI"));
    // The old name has to go when the new one comes, so both are checked after each change.
    tapAndSettle("btnHeadquarters");
    EXPECT_TRUE(tutorial->existsUI("MainUI_Back"));
    EXPECT_FALSE(tutorial->existsUI("MainUI"));
    tapAndSettle("btnBack");
    EXPECT_TRUE(tutorial->existsUI("MainUI"));
    EXPECT_FALSE(tutorial->existsUI("MainUI_Back"));
    // The name follows the bars, not the views: putting the menu in gives MainUI_Back although no
    // view is open.
    tapAndSettle("btnMenu");
    EXPECT_TRUE(tutorial->existsUI("MainUI_Back"));
    EXPECT_FALSE(tutorial->existsUI("MainUI"));
}

TEST_F(RkHomeTouchLockTest, ShopAndBuildingTapsReportTheirAnalytics) {
    registerTestOpeners();
    reachHome();
    tapAndSettle("btnShopping");
    EXPECT_EQ(opened, (std::vector<std::string>{"shop (goods)"}));
    auto* shop = dynamic_cast<RkHomeTestView*>(home()->getCurrView());
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isShop);
    tapAndSettle("btnBack");
    tapAndSettle("btnBuildSoldier");
    tapAndSettle("btnBack");
    tapAndSettle("btnSign");
    EXPECT_NE(RkDialogBase::getCurrDialog(), nullptr);
    // The dialog is closed by the static call and not by a tap, so the wait for input has to
    // follow by hand.
    RkDialogBase::close();
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(opened, (std::vector<std::string>{"shop (goods)", "army camp", "sign-in dialog"}));
    std::vector<std::string> ids;
    // Goes through every call recorded since the boot, so registration, nickname and the back taps
    // must add none of their own.
    for (const auto& call : game->analytics()) {
        ASSERT_EQ(call.args.size(), 2u);
        EXPECT_EQ(call.args[1], "click:1");
        ids.push_back(call.args[0]);
    }
    // Three ids for the shop, soldier and sign-in taps, in the order they were tapped.
    EXPECT_EQ(ids, (std::vector<std::string>{"button_100031", "button_100004", "button_100024"}));
    game->assertIdle();
}

}  // namespace
