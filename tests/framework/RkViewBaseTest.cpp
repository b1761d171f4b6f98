/*
 * Drives views through their open, page-change and close clips and checks that the touch lock, the
 * tutorial registry and the close event keep step with them. openView() attaches and loads a view,
 * after which its open clip, if the layout has one, is running with input locked; a test then
 * advances time into or past a clip and reads the result. The lock count is shared by all layouts,
 * so a view has to give back exactly what it took.
 */
#include "Classes/framework/RkViewBase.h"

#include <gtest/gtest.h>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/framework/RkBuildingUpgradePage.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/EventDispatcher.h"
#include "engine/Timeline.h"
#include "tests/framework/RkFrameworkTestScreens.h"

namespace {

class CloseListener : public engine::Ref {
public:
    void onClosed(engine::Ref* event) {
        // An event of another type is recorded as "?", so a wrong payload shows up in the compared
        // names. The text is copied because the event need not outlive the call.
        auto* e = dynamic_cast<RkAutoDataEvent<RkStringStruct>*>(event);
        names.push_back(e ? e->getValue().text : "?");
    }
    std::vector<std::string> names;
};

class RkViewBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        rktest::writeFixtureLayouts(game);
        scene = rktest::runPlainScene();
        game.advanceFrames(1);
    }
    rktest::TestView* openView(const std::string& json, int type) {
        rktest::TestView* view = rktest::TestView::create(json, type);
        scene->addChild(view);
        view->loadJsonWithUI();
        view->getCloseEventSource().addEvent(&listener, &CloseListener::onClosed);
        // Kept alive past their removal so the test can read their state.
        kept.emplace_back(view);
        return view;
    }
    RkGameHarness game{false};
    RkGameSceneBase* scene = nullptr;
    CloseListener listener;
    // Declared after game, so these references are dropped before the harness is destroyed.
    std::vector<engine::RefPtr<rktest::TestView>> kept;
};

TEST_F(RkViewBaseTest, OpenLocksUntilItsClipEndsThenRegistersTheView) {
    rktest::TestView* view = openView("LayerTestView.csb", 1);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 1);
    EXPECT_FALSE(RkInductionData::getRkInductionData()->existsUI("TestView"));
    game.advanceSeconds(0.5);
    // The view enters the registry only when its open clip is over, so the tutorial cannot find it
    // while input is still locked.
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    EXPECT_EQ(RkInductionData::getRkInductionData()->getUI("TestView"), view);
    game.assertIdle();
}

TEST_F(RkViewBaseTest, FullOpenPageCloseCycleLeavesTheLockAtZero) {
    rktest::TestView* view = openView("LayerTestView.csb", 1);
    game.advanceSeconds(0.5);
    view->navPage(static_cast<RkViewBaseType>(2), false);
    // Page-out of page 1 runs with input locked.
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 1);
    // viewType holds the new page at once, so code that reads it during a page-out sees the target
    // and not the page being left.
    EXPECT_EQ(view->viewType.value, 2);
    game.advanceSeconds(0.5);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    EXPECT_EQ(view->getTimeline()->startFrame(), 37);  // "view_2_2" played
    EXPECT_TRUE(view->onCloseView());
    game.advanceSeconds(0.5);
    // Page 2 has no close clip: the view closed in the same call.
    EXPECT_TRUE(view->closed.value);
    EXPECT_EQ(listener.names, std::vector<std::string>{"TestView"});
    EXPECT_EQ(view->parent(), nullptr);
    game.assertIdle();
}

TEST_F(RkViewBaseTest, NavPageTable) {
    struct Case {
        int from, to;
        bool force;
        int lockAfterCall;  // lock count right after navPage
        int expectedStart;  // start frame of the clip playing afterwards
    } cases[] = {
        {1, 1, false, 0, 0},   // same page: only a tutorial check
        {1, 1, true, 1, 25},   // forced: page out ("view_1_3") ...
        {1, 2, false, 1, 25},  // another page: page out first
        {2, 1, false, 1, 0},   // no "view_2_3": page in at once (no "view_1_2" either)
    };
    for (const auto& c : cases) {
        rktest::TestView* view = openView("LayerTestView.csb", c.from);
        game.advanceSeconds(0.5);
        view->navPage(static_cast<RkViewBaseType>(c.to), c.force);
        EXPECT_EQ(view->viewType.value, c.to) << c.from << "->" << c.to;
        if (c.from == 2) {
            // Neither page-out nor page-in clip exists: the page is open again.
            EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
        } else {
            // Unforced 1 to 1 starts no clip, so the timeline still shows the open clip's start
            // frame 0 and the count stays 0. Forced 1 to 1 and 1 to 2 both play "view_1_3" from
            // frame 25 under one lock.
            EXPECT_EQ(RkUILayout::getLockTouchNum(), c.lockAfterCall) << c.from << "->" << c.to;
            EXPECT_EQ(view->getTimeline()->startFrame(), c.expectedStart);
        }
        game.advanceSeconds(1.0);
        EXPECT_EQ(RkUILayout::getLockTouchNum(), 0) << c.from << "->" << c.to;
        view->removeThis();
        game.advanceFrames(1);
    }
    game.assertIdle();
}

// Page changes that come while the open or a page-in clip still runs (the
// battle choice view opens straight onto a page) must leave the lock as
// balanced as finished animations do.
TEST_F(RkViewBaseTest, PageChangeDuringAnOpeningKeepsTheLockBalanced) {
    // Frames count from the previous step, not from the opening: {3, 2}, {16, 1} asks for page 2
    // at frame 3 and for page 1 at frame 19. With 0 frames, as in {0, 1}, both changes fall into
    // the same frame.
    struct Step {
        int frames;  // frames advanced before the page change
        int page;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"during the open, with a page-out clip", {{3, 2}}},
        {"during the page-in, without a page-out clip", {{3, 2}, {16, 1}}},
        {"during the page-out, then again", {{30, 2}, {3, 1}}},
        {"twice in one frame during the open", {{3, 2}, {0, 1}}},
    };
    for (const Case& c : cases) {
        rktest::TestView* view = openView("LayerTestView.csb", 1);
        for (const Step& step : c.steps) {
            game.advanceFrames(step.frames);
            view->navPage(static_cast<RkViewBaseType>(step.page), false);
        }
        game.advanceSeconds(2.0);
        EXPECT_EQ(RkUILayout::getLockTouchNum(), 0) << c.name;
        EXPECT_FALSE(view->isAnimating()) << c.name;
        EXPECT_EQ(RkInductionData::getRkInductionData()->getUI("TestView"), view) << c.name;
        view->removeThis();
        game.advanceFrames(1);
        // The count is not clamped, so a removal that released a lock already given back would
        // show here as -1.
        EXPECT_EQ(RkUILayout::getLockTouchNum(), 0) << c.name;
    }
    game.assertIdle();
}

TEST_F(RkViewBaseTest, ViewWithoutAnyClipOpensAndClosesAtOnce) {
    rktest::TestView* view = openView("LayerTestBare.csb", 1);
    // With no clip to wait for, the opening has finished inside openView(), before another frame
    // has passed.
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    EXPECT_TRUE(RkInductionData::getRkInductionData()->existsUI("TestView"));
    view->onCloseView();
    EXPECT_TRUE(view->closed.value);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(listener.names.size(), 1u);
    game.advanceFrames(2);
    game.assertIdle();
}

TEST_F(RkViewBaseTest, CloseDuringTheOpenReleasesTheOpenLock) {
    rktest::TestView* view = openView("LayerTestView.csb", 1);
    game.advanceFrames(3);
    view->onCloseView();
    // Still 1 and not 2: the close holds its own lock and the one of the interrupted open has been
    // given back.
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 1);
    game.advanceSeconds(0.5);
    EXPECT_TRUE(view->closed.value);
    game.assertIdle();
}

TEST_F(RkViewBaseTest, ViewDestroyedMidAnimationReleasesItsLock) {
    rktest::TestView* view = openView("LayerTestView.csb", 1);
    game.advanceFrames(2);
    // kept still holds a reference, so the destructor does not run here; the lock has to be
    // released when the view leaves the scene.
    view->removeThis();
    game.advanceFrames(2);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    EXPECT_FALSE(RkInductionData::getRkInductionData()->existsUI("TestView"));
}

TEST_F(RkViewBaseTest, NonBuildingViewHasNoUpgradePage) {
    rktest::TestView* view = openView("LayerTestView.csb", 1);
    EXPECT_EQ(view->loadBuildUpgradeUI(), nullptr);
    EXPECT_EQ(view->getBuildUpgradePage(), nullptr);
    EXPECT_EQ(view->getActionName(3), "view_1_3");
}

// A building-upgrade page that closes after one frame of "animation".
class FakeUpgradePage : public RkBuildingUpgradePage {
public:
    void setBuildingKey(const std::string& key) override { buildingKey = key; }
    void open() override { ++opens; }
    void close() override {
        // A delay of 0 still puts the work into a later update, so close() returns before the
        // event is raised and the view has to wait for it.
        scheduleOnce(
            [this](float) {
                // The event carries the value page has at this moment, which navPage() has set to
                // the target, 2 in the test below. It lives on the stack and is valid only during
                // raiseEvent().
                RkAutoDataEvent<RkViewBaseType> event(page.value);
                getCloseEventSource().raiseEvent(&event);
            },
            0.f, "close");
    }
    std::string buildingKey;
    int opens = 0;
};

TEST_F(RkViewBaseTest, LeavingTheUpgradePageWaitsForItsCloseEvent) {
    FakeUpgradePage* made = nullptr;
    RkBuildingUpgradePage::setCreator([&] {
        made = engine::createWithInit<FakeUpgradePage>();
        return made;
    });
    rktest::TestView* view = rktest::TestView::create("LayerTestView.csb", 1);
    // Has to be set before the load, because loading creates the page and passes it the key.
    // openView() loads at once, so the view is built by hand here.
    view->buildingType.value = 7;
    scene->addChild(view);
    view->loadJsonWithUI();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->buildingKey, "BUILDING_HOSPITAL");
    EXPECT_EQ(made->parent(), view);
    EXPECT_EQ(view->loadBuildUpgradeUI(), made);  // made once
    game.advanceSeconds(0.5);

    view->navPage(RkViewBaseTypeBuildingUpgrade, false);
    game.advanceSeconds(0.5);  // page out of page 1, then the page opens
    EXPECT_EQ(made->opens, 1);
    EXPECT_EQ(made->page.value, RkViewBaseTypeBuildingUpgrade);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);

    view->navPage(static_cast<RkViewBaseType>(2), false);
    EXPECT_EQ(made->page.value, 2);
    EXPECT_EQ(view->viewType.value, RkViewBaseTypeBuildingUpgrade);  // not yet
    game.advanceFrames(2);
    EXPECT_EQ(view->viewType.value, 2);
    EXPECT_EQ(view->getTimeline()->startFrame(), 37);  // "view_2_2"
    game.advanceSeconds(0.5);
    // The creator outlives this test and refers to the local variable made, so it must be taken
    // out before made goes out of scope.
    RkBuildingUpgradePage::setCreator(nullptr);
    game.assertIdle();
}

}  // namespace
