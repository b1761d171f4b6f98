/*
 * Checks the life of the wooden box that RkMainUIWoodenBox::play() puts over the home screen. The
 * tests reach home, start the box, then move game time forward and look for it among the scene's
 * direct children. They cover a layout with the "play" clip and one without it.
 */
#include <string>

#include "Classes/base/RkMainUIWoodenBox.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "tests/base/RkHomeTest.h"

namespace {

class RkMainUIWoodenBoxTest : public RkHomeTest {
protected:
    // Null means no scene or no box. The scan goes on after a match, so a second box fails the
    // test instead of staying hidden behind the first.
    static RkMainUIWoodenBox* box() {
        RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
        if (!scene) return nullptr;
        RkMainUIWoodenBox* found = nullptr;
        for (engine::Node* child : scene->children()) {
            if (auto* b = dynamic_cast<RkMainUIWoodenBox*>(child)) {
                EXPECT_EQ(found, nullptr) << "two boxes on the scene";
                found = b;
            }
        }
        return found;
    }
};

TEST_F(RkMainUIWoodenBoxTest, StandsCentredOverTheHomeScreenUntilItsClipEnds) {
    reachHome();
    engine::LogCapture::clear();
    RkMainUIWoodenBox::play();
    RkMainUIWoodenBox* shown = box();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->localZ(), 1000);
    const engine::Size& win = engine::Director::getInstance().winSize();
    const engine::Size& size = shown->contentSize();
    EXPECT_GT(size.width, 0.f);
    EXPECT_FLOAT_EQ(shown->position().x, win.width / 2 - size.width / 2);
    EXPECT_FLOAT_EQ(shown->position().y, win.height / 2 - size.height / 2);
    ASSERT_NE(shown->getTimeline(), nullptr);
    EXPECT_TRUE(shown->getTimeline()->isPlaying());
    EXPECT_FALSE(engine::LogCapture::contains("don't find"));

    const float seconds = shown->getTimeline()->clipDuration("play");
    EXPECT_GT(seconds, 0.f);
    // Stops one sixtieth of a second short of the clip's end, so the box must still be there. The
    // two frames after it cross the end and must take it away.
    game->advanceSeconds(seconds - 1.0 / 60);
    EXPECT_EQ(box(), shown) << "the box stays while its clip plays";
    game->advanceFrames(2);
    EXPECT_EQ(box(), nullptr);
    game->assertIdle();
}

TEST_F(RkMainUIWoodenBoxTest, WithoutItsClipTheBoxGoesAtOnce) {
    // A layout with the node but no clip, put in place before the home screen is reached.
    game->writeAsset("layouts/LayerWoodenBox.xml",
                     "<layout fps=\"60\"><node kind=\"panel\" name=\"WoodenBox\" "
                     "size=\"240,240\"/></layout>");
    reachHome();
    engine::LogCapture::clear();
    RkMainUIWoodenBox::play();
    game->advanceFrames(1);
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("LayerWoodenBox.csb has no clip \"play\""));
    game->assertIdle();
}

}  // namespace
