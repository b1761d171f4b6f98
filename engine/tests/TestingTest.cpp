/*
 * Drives buttons and a scroll view through the testkit's press, drag, tap and frame helpers, and
 * checks both the events that arrive and the engine time that passes. Each tile's listener appends
 * its name, the event and the clock to one trace, which the tests then read by position. Tests
 * that need the scrolling map call makeMap() before they place tiles on it, since view and map are
 * null until then.
 */
#include "engine/Director.h"
#include "engine/Os.h"
#include "engine/tests/UiSceneTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::TouchEventType;

// The touch helpers through the real dispatcher and widgets, on a map
// bigger than its scroll view as the battle screens have.
class TestingTest : public UiSceneTest {
protected:
    engine::ui::Button* tile(engine::Node* parent, const Vec2& at, const std::string& name) {
        auto* b = engine::ui::Button::create();
        b->setName(name);
        b->setContentSize(Size(40, 40));
        // Centred on its position, so a touch aimed at that point lands 20 units from each edge.
        b->setAnchorPoint(Vec2(0.5f, 0.5f));
        b->setPosition(at);
        b->addTouchEventListener([this, name](engine::Ref*, TouchEventType type) {
            // Indexed by the enum's value, so the order here must match that of TouchEventType.
            static const char* const kNames[] = {"began", "moved", "ended", "canceled"};
            // The time is cut to four characters, not rounded: 0.616667 becomes "0.61".
            trace.push_back(name + " " + kNames[static_cast<int>(type)] + " at " +
                            std::to_string(engine::os::elapsed()).substr(0, 4));
        });
        parent->addChild(b);
        return b;
    }
    // A 400 x 300 view at (100, 100) on a 2000 x 1500 map.
    void makeMap() {
        view = engine::ui::ScrollView::create();
        view->setDirection(engine::ui::ScrollDirection::Both);
        view->setContentSize(Size(400, 300));
        view->setPosition(100, 100);
        view->setInnerContainerSize(Size(2000, 1500));
        scene->addChild(view);
        map = engine::Node::create();
        map->setContentSize(Size(2000, 1500));
        view->addChild(map);
    }
    std::vector<std::string> trace;
    engine::ui::ScrollView* view = nullptr;
    engine::Node* map = nullptr;
};

TEST_F(TestingTest, LongPressHoldsTheTouchForTheGivenTime) {
    auto* b = tile(scene, Vec2(200, 200), "card");
    engine::testkit::advanceFrames(1);
    const double start = engine::os::elapsed();
    EXPECT_TRUE(engine::testkit::longPress(b, 0.6));
    EXPECT_NEAR(engine::os::elapsed() - start, 0.6, 1e-6);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].substr(0, 11), "card began ");
    // The expected time is cut in the same way as the traced one, so the two strings can be
    // compared directly.
    EXPECT_EQ(trace[1], "card ended at " + std::to_string(start + 0.6).substr(0, 4));
    // With no button, or with a point where no target lies, the helper reports failure instead of
    // pressing. The card covers 180 to 220 on both axes, far from (1000, 600).
    EXPECT_FALSE(engine::testkit::longPress(nullptr, 0.6));
    EXPECT_FALSE(engine::testkit::longPressAt(Vec2(1000, 600), 0.1));
}

TEST_F(TestingTest, DragOnTheMapCancelsTheTilesTapAndScrolls) {
    makeMap();
    tile(map, Vec2(200, 1400), "tile");
    view->jumpToTop();
    engine::testkit::advanceFrames(1);
    const Vec2 before = view->innerContainerPosition();
    const Vec2 from = map->convertToWorldSpace(Vec2(200, 1400));
    const double start = engine::os::elapsed();
    // The drag moves 150 units left, well past the tile's half width of 20, and takes ten frames,
    // or about 0.167 s.
    EXPECT_TRUE(engine::testkit::drag(from, from + Vec2(-150, 0), 10));
    EXPECT_NEAR(engine::os::elapsed() - start, 10 / 60.0, 1e-6);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.front().substr(0, 10), "tile began");
    EXPECT_EQ(trace.back().substr(0, 13), "tile canceled");
    // A cancelled tap must not also count as a click, so "ended" may not appear at any point in
    // the trace.
    for (const auto& line : trace) EXPECT_EQ(line.find("ended"), std::string::npos) << line;
    EXPECT_LT(view->innerContainerPosition().x, before.x - 100);
}

TEST_F(TestingTest, TapAtAMapPointBringsItIntoTheViewFirst) {
    makeMap();
    tile(map, Vec2(1500, 1200), "far");
    tile(map, Vec2(1980, 20), "corner");
    engine::testkit::advanceFrames(1);
    EXPECT_TRUE(engine::testkit::tapAtMapPoint(view, map, Vec2(1500, 1200)));
    // Centred means x = 200 in a view 400 wide.
    EXPECT_NEAR(view->convertToNodeSpace(map->convertToWorldSpace(Vec2(1500, 1200))).x, 200, 0.01);
    // At the map's corner the scroll range stops short of centring.
    EXPECT_TRUE(engine::testkit::tapAtMapPoint(view, map, Vec2(1980, 20)));
    // Two taps give a "began" and an "ended" each, which puts the ends at indices 1 and 3.
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[1].substr(0, 9), "far ended");
    EXPECT_EQ(trace[3].substr(0, 12), "corner ended");

    trace.clear();
    engine::LogCapture::clear();
    // Even at the full scroll of 1600, x = 2600 would sit at 1000 in a view 400 wide, so the
    // helper must give up without touching anything.
    EXPECT_FALSE(engine::testkit::tapAtMapPoint(view, map, Vec2(2600, 700)));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(engine::LogCapture::contains("lies outside the view"));
}

TEST_F(TestingTest, FixedFramesStayAtOneSixtiethWhateverTheFrameTime) {
    engine::Director& director = engine::Director::getInstance();
    director.setFrameTime(0.05f);
    const double start = engine::os::elapsed();
    // Sixty fixed steps give one second; at the director's 0.05 s they would give three.
    engine::testkit::stepFixedFrames(60);
    EXPECT_NEAR(engine::os::elapsed() - start, 1.0, 1e-4);
    // Twenty steps of 0.05 s add one more second, which shows that the fixed steps left the
    // director's own frame time in place.
    engine::testkit::advanceFrames(20);
    EXPECT_NEAR(engine::os::elapsed() - start, 2.0, 1e-4);
    // The director is shared by the whole process, so the usual frame time is put back by hand.
    director.setFrameTime(1.f / 60.f);
}

}  // namespace
