/*
 * Opens the production view from the propaganda building on the home screen, checks three seconds
 * later that its timeline is playing in a loop, then leaves by the back button and checks that the
 * view is gone.
 */
#include <gtest/gtest.h>

#include "Classes/base/RkViewProjectProduction.h"
#include "engine/Timeline.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

using RkProductionViewTest = RkSampleHomeTest;

TEST_F(RkProductionViewTest, ThePropagandaBuildingOpensTheViewWhichLoopsItsClipOnceOpen) {
    reachHome();
    ASSERT_TRUE(game->waitUntil([this] { return menuBarOut(); }));
    openView("btnBuildPropaganda");
    engine::Node* root = game->findNode("ProjectProduction");
    ASSERT_NE(root, nullptr);
    // The named node is a child of the view, so the cast goes through its parent.
    auto* view = dynamic_cast<RkViewProjectProduction*>(root->parent());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewType.get(), 18);
    engine::Timeline* timeline = view->getTimeline();
    ASSERT_NE(timeline, nullptr);
    game->advanceSeconds(3.0);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_GE(timeline->currentFrame(), 48);
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    EXPECT_EQ(game->findNode("ProjectProduction"), nullptr);
    game->assertIdle();
}

}  // namespace
