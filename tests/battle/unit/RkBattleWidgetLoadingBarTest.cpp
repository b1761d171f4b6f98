/*
 * Drives a countdown bar with fixed frames and checks when it appears, what share it shows and
 * that it ends once. addBar() sets up a hidden bar under tag 1000 and links its end event to a
 * counter, so the tests follow the bar by its tag, its visibility and the number of ends. Sixty
 * fixed frames make one second, and the expected times are worked out from that.
 */
#include <gtest/gtest.h>

#include "Classes/battle/unit/RkBattleWidgetLoadingBar.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/ui/LoadingBar.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

struct EndCounter : engine::Ref {
    int ends = 0;
    // Set to take the bar away from inside the handler, as a member does.
    engine::Node* removeFrom = nullptr;
    void onEnd(engine::Ref*) {
        ++ends;
        // The count is raised before the removal, so an end is recorded even though the bar is
        // taken off the scene while its own event is still running.
        if (removeFrom) removeFrom->removeChildByTag(1000);
    }
};

class BattleWidgetLoadingBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testkit::resetEngine();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testkit::advanceFrames(1);
    }
    void TearDown() override { engine::testkit::resetEngine(); }

    // A bar over `seconds`, added hidden at tag 1000 as a member adds it.
    RkBattleWidgetLoadingBar* addBar(float seconds) {
        RkBattleWidgetLoadingBar* bar = RkBattleWidgetLoadingBar::create();
        bar->setTimeSpan(seconds);
        bar->loadJsonWithUI();
        bar->setVisible(false);
        // Tag 1000 is how the handler and the tests find the bar; a null lookup means that it has
        // gone.
        scene->addChild(bar, 0, 1000);
        bar->getEndEvent().addEvent(&counter, &EndCounter::onEnd);
        return bar;
    }

    RkTestAssetRoot assets{"loading-bar", RK_RES_DIR};
    engine::Scene* scene = nullptr;
    EndCounter counter;
};

TEST_F(BattleWidgetLoadingBarTest, StaysHiddenForASecondThenCountsDownAndGoes) {
    RkBattleWidgetLoadingBar* bar = addBar(5.f);
    ASSERT_NE(bar->getBar(), nullptr);
    // The width goes to both the widget and its inner bar, while the inner height stays at 8.
    bar->setWidth(40.f);
    EXPECT_FLOAT_EQ(bar->contentSize().width, 40.f);
    EXPECT_FLOAT_EQ(bar->getBar()->contentSize().width, 40.f);
    EXPECT_FLOAT_EQ(bar->getBar()->contentSize().height, 8.f);

    engine::testkit::stepFixedFrames(59);
    EXPECT_FALSE(bar->isVisible()) << "hidden for the first second";
    // Now 61 frames have passed, just over a second. About 3.98 of 5 seconds remain, close to 80
    // percent.
    engine::testkit::stepFixedFrames(2);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_NEAR(bar->getBar()->percent(), 80.f, 0.5f);
    EXPECT_NEAR(bar->getRemainingTime().get(), 4.f, 0.02f);
    EXPECT_FLOAT_EQ(bar->getTotalTime(), 5.f);

    // This brings the total to 298 frames, two short of five seconds, so the bar must still be
    // there. The next three frames cross the end.
    engine::testkit::stepFixedFrames(60 * 4 - 3);
    EXPECT_EQ(counter.ends, 0);
    EXPECT_EQ(scene->childByTag(1000), bar);
    engine::testkit::stepFixedFrames(3);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(scene->childByTag(1000), nullptr);
    engine::testkit::stepFixedFrames(60);
    EXPECT_EQ(counter.ends, 1);
}

TEST_F(BattleWidgetLoadingBarTest, AHandlerThatRemovesTheBarEndsItOnce) {
    // The handler removes the bar that is just ending. The bar's own removal must cope with that
    // and not raise the event again.
    counter.removeFrom = scene;
    addBar(2.f);
    engine::testkit::stepFixedFrames(60 * 3);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(scene->childByTag(1000), nullptr);
}

TEST_F(BattleWidgetLoadingBarTest, ShortOrEmptySpansEndWithoutShowingAShare) {
    for (float seconds : {0.f, 0.5f}) {
        // Both spans share the fixture's counter, so it is cleared for each.
        counter.ends = 0;
        RkBattleWidgetLoadingBar* bar = addBar(seconds);
        engine::testkit::stepFixedFrames(30);
        // The bar is read here, so even a span of zero must still be on the scene after half a
        // second. By 122 frames, just over two seconds, both spans have ended.
        EXPECT_FALSE(bar->isVisible()) << seconds;
        engine::testkit::stepFixedFrames(60 + 32);
        EXPECT_EQ(counter.ends, 1) << seconds;
        EXPECT_EQ(scene->childByTag(1000), nullptr) << seconds;
    }
}

}  // namespace
