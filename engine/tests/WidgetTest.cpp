/*
 * Exercises widget hit testing, touch delivery, percent sizing, bright styles and check box
 * toggling on a live scene. Buttons built by the fixture write each touch phase into a log vector,
 * and the tests compare that log with the exact sequence expected. Input arrives through the event
 * dispatcher, through the testkit's tap helper, or by calling the widget's touch methods directly.
 * Widgets must be in the scene before input can reach them, so tests add them first and tap
 * afterwards.
 */
#include "engine/EventDispatcher.h"
#include "engine/tests/UiSceneTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::ui::TouchEventType;

// Gives the word used in the log entries; a value outside the four phases falls past the switch
// and reads "?".
const char* name(TouchEventType t) {
    switch (t) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Canceled:
            return "canceled";
    }
    return "?";
}

class WidgetTest : public UiSceneTest {
protected:
    // The button has no picture, so it keeps the 100 x 50 given here. It comes back without a
    // parent, and the listener stores the raw log pointer, so the vector must outlive the last
    // touch the button receives.
    engine::ui::Button* button(const std::string& n, const Vec2& pos,
                               std::vector<std::string>* log) {
        auto* b = engine::ui::Button::create();
        b->setName(n);
        b->setContentSize(engine::Size(100, 50));
        b->setPosition(pos);
        b->addTouchEventListener(
            [log, n](engine::Ref*, TouchEventType t) { log->push_back(n + " " + name(t)); });
        return b;
    }
    engine::EventDispatcher& input() { return engine::EventDispatcher::getInstance(); }
};

struct HitCase {
    const char* what;
    Vec2 point;
    bool hit;
};

TEST_F(WidgetTest, HitTestThroughTransformsAndStates) {
    auto* parent = engine::Node::create();
    parent->setPosition(200, 100);
    parent->setScale(2.f);
    scene->addChild(parent);
    std::vector<std::string> log;
    // The parent's offset and scale give 200 + 2 * 10 = 220 and 100 + 2 * 10 = 120; the size
    // doubles to 200 x 100.
    auto* b = button("b", Vec2(10, 10), &log);  // world rect (220,120)-(420,220)
    parent->addChild(b);
    // Both extreme corners count as hits, so the edges are inclusive; 219 and 221 lie one unit
    // beyond them.
    const HitCase cases[] = {
        {"inside", Vec2(300, 150), true},      {"edge", Vec2(220, 120), true},
        {"left of it", Vec2(219, 150), false}, {"above it", Vec2(300, 221), false},
        {"far corner", Vec2(420, 220), true},
    };
    for (const auto& c : cases) EXPECT_EQ(b->hitTest(c.point), c.hit) << c.what;

    b->setRotation(90.f);  // clockwise about its anchor (0,0): the rect now hangs below
    // Turned, the rect covers x 220 to 320 and y -80 to 120. The first point is now above it,
    // while (240, 100) lands on the button's local (10, 10).
    EXPECT_FALSE(b->hitTest(Vec2(300, 150)));
    EXPECT_TRUE(b->hitTest(Vec2(240, 100)));
    b->setRotation(0.f);

    // Each case breaks one condition that hitTest needs, then restores it.
    struct StateCase {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const StateCase states[] = {
        {"hidden ancestor", [&] { parent->setVisible(false); }, [&] { parent->setVisible(true); }},
        {"hidden", [&] { b->setVisible(false); }, [&] { b->setVisible(true); }},
        {"disabled", [&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }},
        {"touch off", [&] { b->setTouchEnabled(false); }, [&] { b->setTouchEnabled(true); }},
        {"not running",
         [&] {
             // This reference keeps the parent, and the button under it, alive while they are out
             // of the scene; false leaves out the cleanup because both come back.
             parent->retain();
             parent->removeFromParent(false);
         },
         [&] {
             // Adding comes before the release, so the scene holds the parent again when the extra
             // reference goes.
             scene->addChild(parent);
             parent->release();
         }},
    };
    // The second check proves that the state was really mended, so a miss in the next case can
    // only come from its own change.
    for (const auto& s : states) {
        s.spoil();
        EXPECT_FALSE(b->hitTest(Vec2(300, 150))) << s.what;
        s.mend();
        EXPECT_TRUE(b->hitTest(Vec2(300, 150))) << s.what;
    }
}

TEST_F(WidgetTest, ChildrenOutsideTheScrollViewportAreNotHit) {
    auto* view = engine::ui::ScrollView::create();
    view->setContentSize(engine::Size(200, 200));
    view->setInnerContainerSize(engine::Size(200, 1000));
    view->setPosition(100, 100);
    scene->addChild(view);
    std::vector<std::string> log;
    // With the inner container at -800 in a view at 100, inner y 850 is world y 150, inside the
    // view's 100 to 300.
    auto* inside = button("inside", Vec2(0, 850), &log);  // inner top: on screen
    auto* below = button("below", Vec2(0, 100), &log);    // far below the viewport
    view->addChild(inside);
    view->addChild(below);
    EXPECT_EQ(inside->parent(), view->innerContainer());
    // The inner container starts top-aligned at y = 200 - 1000.
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -800));
    EXPECT_TRUE(inside->hitTest(Vec2(150, 170)));
    // World y is 100 - 800 + 100 = -600 up to -550, so the point is on the button and only the
    // viewport rules it out.
    EXPECT_FALSE(below->hitTest(Vec2(150, -580)));  // on the button, outside the view
    // At the bottom the inner container sits at y 0: "below" moves to world y 200 to 250, and
    // "inside" to 950 to 1000.
    view->jumpToBottom();
    EXPECT_TRUE(below->hitTest(Vec2(150, 220)));
    EXPECT_FALSE(inside->hitTest(Vec2(150, 170 + 800)));
}

TEST_F(WidgetTest, EndedInsideCanceledOutsideAndTheHighlightFollows) {
    std::vector<std::string> log;
    auto* b = button("b", Vec2(0, 0), &log);
    scene->addChild(b);
    // The remaining steps need a claimed touch, so a failure here ends the test.
    ASSERT_TRUE(input().touchBegan(10, 10));
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->touchBeganPosition(), Vec2(10, 10));
    // Leaving the 100 x 50 area drops the highlight but not the touch: the move is still logged,
    // and coming back lights the button again.
    input().touchMoved(300, 10);
    EXPECT_FALSE(b->isHighlighted());
    input().touchMoved(20, 20);
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->touchMovePosition(), Vec2(20, 20));
    input().touchEnded(30, 30);
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->touchEndPosition(), Vec2(30, 30));
    // Two ways to end in "canceled": a release outside the button, and a cancel from the system
    // even though its point is inside.
    input().touchBegan(10, 10);
    input().touchEnded(300, 300);
    input().touchBegan(10, 10);
    input().touchCancelled(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b moved", "b moved", "b ended", "b began",
                                             "b canceled", "b began", "b canceled"}));
}

// Without the dispatcher, onTouchBegan must still do its own hit test: the outside touch is
// refused and leaves nothing in the log.
TEST_F(WidgetTest, DirectCallsAnswerLikeTheDispatcher) {
    std::vector<std::string> log;
    auto* b = button("b", Vec2(0, 0), &log);
    scene->addChild(b);
    engine::Touch outside{Vec2(500, 500), Vec2(500, 500), Vec2(500, 500)};
    engine::Touch inside{Vec2(5, 5), Vec2(5, 5), Vec2(5, 5)};
    EXPECT_FALSE(b->onTouchBegan(outside));
    EXPECT_TRUE(b->onTouchBegan(inside));
    b->onTouchEnded(inside);
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b ended"}));
}

// The blocker is added after the button and covers it, so it is asked first. Of three taps only
// the first and third reach the button, which gives two began/ended pairs.
TEST_F(WidgetTest, TopMostClaimsAndSwallowsUnlessTold) {
    std::vector<std::string> log;
    auto* under = button("under", Vec2(0, 0), &log);
    auto* blocker = engine::ui::Layout::create(engine::Size(400, 400));
    blocker->setName("blocker");
    scene->addChild(under);
    scene->addChild(blocker);
    // A panel without touch lets the tap through.
    engine::testkit::tapAt(Vec2(10, 10));
    // A touch-enabled panel blocks it even without a handler.
    blocker->setTouchEnabled(true);
    engine::testkit::tapAt(Vec2(10, 10));
    // Not swallowing: both take the touch.
    blocker->setSwallowTouches(false);
    engine::testkit::tapAt(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"under began", "under ended", "under began",
                                             "under ended"}));
}

TEST_F(WidgetTest, HandlerMayRemoveItsOwnWidget) {
    std::vector<std::string> log;
    auto* b = button("b", Vec2(0, 0), &log);
    // This listener replaces the logging one set by button(); otherwise "b began" would show up in
    // the log too.
    b->addTouchEventListener([&log](engine::Ref* sender, TouchEventType t) {
        if (t != TouchEventType::Ended) return;
        log.push_back("removing");
        static_cast<engine::Node*>(sender)->removeFromParent();
    });
    scene->addChild(b);
    EXPECT_TRUE(engine::testkit::tapAt(Vec2(5, 5)));
    EXPECT_EQ(scene->childCount(), 0u);
    // Running a frame after the removal checks that nothing deferred touches the widget or adds a
    // second entry.
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"removing"}));
}

// The percentage is kept and applied again on each parent resize: a quarter of 100 is 25, and
// after the resize a quarter of 40 is 10.
TEST_F(WidgetTest, PercentSizeFollowsTheParent) {
    auto* panel = engine::ui::Layout::create(engine::Size(200, 100));
    auto* bar = engine::ui::Layout::create();
    panel->addChild(bar);
    bar->setSizePercent(Vec2(1.0f, 0.25f));
    EXPECT_EQ(bar->contentSize(), engine::Size(200, 25));
    panel->setContentSize(engine::Size(400, 40));
    EXPECT_EQ(bar->contentSize(), engine::Size(400, 10));
    EXPECT_EQ(bar->widgetSize(), engine::Size(400, 10));
}

TEST_F(WidgetTest, BrightStyleAndDimLook) {
    auto* b = engine::ui::Button::create();
    EXPECT_EQ(b->brightStyle(), engine::ui::BrightStyle::Normal);
    b->setHighlighted(true);
    EXPECT_EQ(b->brightStyle(), engine::ui::BrightStyle::Highlight);
    // Not bright overrides the highlight without clearing it, which is why turning bright back on
    // returns to Highlight and not Normal.
    b->setBright(false);
    EXPECT_EQ(b->brightStyle(), engine::ui::BrightStyle::None);
    EXPECT_FALSE(b->isBright());
    b->setBright(true);
    EXPECT_EQ(b->brightStyle(), engine::ui::BrightStyle::Highlight);
}

TEST_F(WidgetTest, CheckBoxTapTogglesThenRaises) {
    auto* box = engine::ui::CheckBox::create();
    box->setContentSize(engine::Size(40, 40));
    scene->addChild(box);
    std::vector<std::string> events;
    // The handler reads isSelected() itself, so "/on" or "/off" shows that the state had changed
    // before the event was raised.
    box->addEventListener([&](engine::Ref*, engine::ui::CheckBoxEventType t) {
        events.push_back(
            std::string(t == engine::ui::CheckBoxEventType::Selected ? "selected" : "unselected") +
            (box->isSelected() ? "/on" : "/off"));
    });
    engine::testkit::tapAt(Vec2(20, 20));
    engine::testkit::tapAt(Vec2(20, 20));
    box->setSelected(true);  // from code: no event
    // The box is 40 x 40, so a release at (100, 100) is no tap and the selection made from code
    // stays.
    input().touchBegan(20, 20);
    input().touchEnded(100, 100);  // released outside: no toggle
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(events, (std::vector<std::string>{"selected/on", "unselected/off"}));
}

}  // namespace
