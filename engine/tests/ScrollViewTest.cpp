/*
 * Drives scroll and list views as a game would and reads back where their content ends up. A view
 * moves its items by shifting one inner container: the container's y runs from view height minus
 * inner height, which shows the top, up to 0, which shows the bottom. The tests jump, scroll over
 * time or send touches through the shared event dispatcher, and step frames by hand at 60 to the
 * second. A node held by no parent and no retain is gone after a frame, so each test attaches or
 * retains what it keeps.
 */
#include "engine/Actions.h"
#include "engine/EventDispatcher.h"
#include "engine/tests/UiSceneTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::TouchEventType;

class ScrollViewTest : public UiSceneTest {
protected:
    // The view size goes in before the inner size because the inner size is held at no less than
    // the view. The scene becomes the owner, so the returned pointer is good only while the view
    // stays in it.
    engine::ui::ScrollView* makeView(const Size& view, const Size& inner) {
        auto* v = engine::ui::ScrollView::create();
        v->setDirection(engine::ui::ScrollDirection::Both);
        v->setContentSize(view);
        v->setInnerContainerSize(inner);
        scene->addChild(v);
        return v;
    }
};

// A percent to jump to and the container position it must give.
struct PercentCase {
    Vec2 percent;
    Vec2 position;
};

TEST_F(ScrollViewTest, PercentFromTheLeftAndFromTheTopClamped) {
    // x follows -3341 * p / 100 and y follows -670 * (1 - p / 100), so 90 % gives -3006.9 and 20 %
    // gives -536. Percents outside 0 to 100 are clamped, so 130 lands on y 0, and NaN counts as 0
    // %.
    auto* v = makeView(Size(1139, 640), Size(4480, 1310));
    // Range: x in [-3341, 0], y in [-670, 0]; y 0 % is the top (y = -670).
    const PercentCase cases[] = {
        {Vec2(0, 0), Vec2(0, -670)},          {Vec2(100, 100), Vec2(-3341, 0)},
        {Vec2(90, 20), Vec2(-3006.9f, -536)}, {Vec2(50, 50), Vec2(-1670.5f, -335)},
        {Vec2(-5, 130), Vec2(0, 0)},          {Vec2(NAN, NAN), Vec2(0, -670)},
    };
    for (const auto& c : cases) {
        v->jumpToPercentBothDirection(c.percent);
        EXPECT_NEAR(v->innerContainerPosition().x, c.position.x, 0.01) << c.percent.x;
        EXPECT_NEAR(v->innerContainerPosition().y, c.position.y, 0.01) << c.percent.y;
    }
    // The loop ends on the NaN case, so a known percent is set again before the reverse
    // calculation is checked.
    v->jumpToPercentBothDirection(Vec2(90, 20));
    EXPECT_NEAR(v->percentForPosition().x, 90, 1e-3);
    EXPECT_NEAR(v->percentForPosition().y, 20, 1e-3);
}

TEST_F(ScrollViewTest, NoRangeStaysTopLeftAndReadsZeroPercent) {
    auto* v = makeView(Size(300, 300), Size(100, 100));
    EXPECT_EQ(v->innerContainerSize(), Size(300, 300));  // never smaller than the view
    // With the inner size raised to 300 by 300 the range is zero on both axes. Every percent must
    // then give position 0, and the way back must give 0 and not the NaN of dividing by that
    // range.
    v->jumpToPercentBothDirection(Vec2(70, 70));
    EXPECT_EQ(v->innerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(v->percentForPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ScrollOverTimeEasesOutAndEndsExactly) {
    auto* v = makeView(Size(100, 100), Size(1100, 100));
    // The target is 100 - 1100 = -1000, reached in half a second or 30 frames, with easing on.
    v->scrollToPercentHorizontal(100, 0.5f, true);
    EXPECT_TRUE(v->isAutoScrolling());
    engine::testkit::advanceFrames(1);  // scheduled this frame, first tick next frame
    engine::testkit::advanceFrames(15);
    // t = 0.5 at most one frame late: quadratic out gives 0.75 of the way or a bit more.
    float x = v->innerContainerPosition().x;
    EXPECT_LE(x, -750.f);
    // The furthest allowed point is 16 of 30 frames: 1 - (14 / 30)^2 is about 0.782, so about
    // -782, with half a unit to spare for rounding.
    EXPECT_GE(x, -1000.f * (1.f - std::pow(1.f - 16.f / 30.f, 2.f)) - 0.5f);
    engine::testkit::advanceFrames(30);
    // Compared exactly, since the last step has to set the target itself and not a rounded value
    // near it.
    EXPECT_EQ(v->innerContainerPosition(), Vec2(-1000, 0));
    EXPECT_FALSE(v->isAutoScrolling());
    // Linear, and a jump cancels a running scroll.
    v->scrollToPercentHorizontal(0, 1.f, false);
    engine::testkit::advanceFrames(31);
    // One frame to start and 30 of 60 to run leave the scroll halfway. A linear frame covers 1000
    // / 60, about 16.7 units, so 17 allows for one frame either way.
    EXPECT_NEAR(v->innerContainerPosition().x, -500.f, 17.f);
    v->jumpToLeft();
    engine::testkit::advanceFrames(40);
    EXPECT_EQ(v->innerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AddAndRemoveAllGoThroughTheInnerContainer) {
    auto* v = makeView(Size(100, 100), Size(100, 400));
    auto* a = engine::Node::create();
    a->setName("Image_1");
    v->addChild(a, 0);
    v->addChild(engine::Node::create(), 1, 7);
    EXPECT_EQ(v->innerContainer()->childCount(), 2u);
    EXPECT_EQ(v->childByName("Image_1"), a);
    EXPECT_NE(v->childByTag(7), nullptr);
    // Called on the view but meant for the items. Clearing the view's own child list would throw
    // away the container that later adds need.
    v->removeAllChildren();
    EXPECT_EQ(v->innerContainer()->childCount(), 0u);
    EXPECT_EQ(v->childCount(), 1u);  // the inner container itself stays
}

// dragY is the whole upward drag, sent as two equal moves; events is what the button hears, and
// innerY is where the container stands afterwards.
struct DragCase {
    const char* what;
    float dragY;
    std::vector<std::string> events;
    float innerY;
};

TEST_F(ScrollViewTest, DragPastTenUnitsCancelsTheChildAndScrolls) {
    // The container starts at 200 - 500 = -300. A drag of 10 moves 5 and then 10 from the start,
    // which does not pass the limit. A drag of 40 passes it on the first move of 20, and both
    // moves count, so it ends at -260.
    const DragCase cases[] = {
        {"short drag taps", 10.f, {"began", "moved", "moved", "ended"}, -300.f},
        // The move that crosses the threshold is still the child's, then it
        // is canceled and that move and the next scroll the view.
        {"long drag scrolls", 40.f, {"began", "moved", "canceled"}, -260.f},
    };
    for (const auto& c : cases) {
        // Without this the view of the case before would still be in the scene and could take the
        // touch.
        scene->removeAllChildren();
        auto* v = makeView(Size(200, 200), Size(200, 500));
        v->setDirection(engine::ui::ScrollDirection::Vertical);
        auto* b = engine::ui::Button::create();
        b->setContentSize(Size(200, 100));
        b->setPosition(0, 350);  // on screen at world y 50..150
        std::vector<std::string> events;
        b->addTouchEventListener([&](engine::Ref*, TouchEventType t) {
            // Indexed by the enum's number, so the order here must match the order of
            // TouchEventType.
            static const char* names[] = {"began", "moved", "ended", "canceled"};
            events.push_back(names[static_cast<int>(t)]);
        });
        v->addChild(b);
        auto& in = engine::EventDispatcher::getInstance();
        ASSERT_TRUE(in.touchBegan(100, 60)) << c.what;
        in.touchMoved(100, 60 + c.dragY / 2);
        in.touchMoved(100, 60 + c.dragY);
        // Ends where the last move was, so the end adds no distance, and no touch is left open in
        // the shared dispatcher for the next case.
        in.touchEnded(100, 60 + c.dragY);
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_FLOAT_EQ(v->innerContainerPosition().y, c.innerY) << c.what;
    }
}

TEST_F(ScrollViewTest, ChildThatDoesNotPropagateKeepsItsTouch) {
    auto* v = makeView(Size(200, 200), Size(200, 500));
    auto* b = engine::ui::Button::create();
    b->setContentSize(Size(200, 100));
    b->setPosition(0, 350);
    // This is what stops the view from taking over: the move below covers 30 units, well past the
    // limit of ten, yet the button still gets its end and the container stays at -300.
    b->setPropagateTouchEvents(false);
    int ended = 0;
    b->addTouchEventListener(
        [&](engine::Ref*, TouchEventType t) { ended += t == TouchEventType::Ended; });
    v->addChild(b);
    auto& in = engine::EventDispatcher::getInstance();
    in.touchBegan(100, 60);
    in.touchMoved(100, 90);
    in.touchEnded(100, 90);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(v->innerContainerPosition().y, -300.f);
}

// The button sits inside a panel, so the view can take the touch only if the panel passes it on
// too. When it does, the drag of 20 moves the container from -300 to -280; when it does not, the
// button keeps the touch.
TEST_F(ScrollViewTest, TakeoverReachesThroughPanelsThatPropagate) {
    struct Case {
        bool panelPropagates;
        const char* last;
        float innerY;
    };
    const Case cases[] = {{true, "canceled", -280.f}, {false, "ended", -300.f}};
    for (const auto& c : cases) {
        scene->removeAllChildren();
        auto* v = makeView(Size(200, 200), Size(200, 500));
        auto* card = engine::ui::Layout::create(Size(200, 100));
        card->setPosition(0, 350);
        card->setPropagateTouchEvents(c.panelPropagates);
        auto* b = engine::ui::Button::create();
        b->setContentSize(Size(50, 50));
        // Overwritten by each event, so after the touch it holds the final one.
        std::string last;
        b->addTouchEventListener([&](engine::Ref*, TouchEventType t) {
            last = t == TouchEventType::Canceled ? "canceled"
                                                 : (t == TouchEventType::Ended ? "ended" : "other");
        });
        card->addChild(b);
        v->addChild(card);
        auto& in = engine::EventDispatcher::getInstance();
        ASSERT_TRUE(in.touchBegan(10, 60));
        in.touchMoved(10, 80);
        in.touchEnded(10, 80);
        EXPECT_EQ(last, c.last) << c.panelPropagates;
        EXPECT_FLOAT_EQ(v->innerContainerPosition().y, c.innerY) << c.panelPropagates;
    }
}

class ListViewTest : public UiSceneTest {
protected:
    // The item has no parent yet, so it must go into a list or be retained before the next frame.
    engine::ui::Widget* item(const std::string& name, float w, float h) {
        auto* i = engine::ui::Widget::create();
        i->setName(name);
        i->setContentSize(Size(w, h));
        return i;
    }
};

TEST_F(ListViewTest, VerticalItemsFromTheTopWithMargin) {
    auto* list = engine::ui::ListView::create();
    list->setContentSize(Size(300, 200));
    list->setItemsMargin(4);
    list->setGravity(engine::ui::ListGravity::Left);
    scene->addChild(list);
    list->pushBackCustomItem(item("a", 100, 50));
    list->pushBackCustomItem(item("b", 100, 80));
    auto* c = item("c", 100, 100);
    c->setAnchorPoint(Vec2(0.5f, 0.5f));
    list->pushBackCustomItem(c);
    // 50 + 4 + 80 + 4 + 100 = 238 high, taller than the 200 view.
    EXPECT_EQ(list->innerContainerSize(), Size(300, 238));
    // Items are placed downwards from the inner top: 238 - 50 = 188, then 188 - 4 - 80 = 104, then
    // 104 - 4 - 100 = 0. The last one has a centred anchor, so its position is the middle of its
    // box, (50, 50).
    EXPECT_EQ(list->item(0)->position(), Vec2(0, 188));
    EXPECT_EQ(list->item(1)->position(), Vec2(0, 104));
    EXPECT_EQ(list->item(2)->position(), Vec2(50, 50));
    EXPECT_EQ(list->innerContainerPosition(), Vec2(0, -38));  // top shown first
    // The top item is hit where it shows, the bottom one only once scrolled in.
    list->item(0)->setTouchEnabled(true);
    list->item(2)->setTouchEnabled(true);
    EXPECT_TRUE(list->item(0)->hitTest(Vec2(50, 190)));
    // With the container at -38 the last item covers y -38 to 62, so this point is inside the item
    // but below the view, and the view's edge must cut it off.
    EXPECT_FALSE(list->item(2)->hitTest(Vec2(50, -30)));
    list->jumpToBottom();
    EXPECT_EQ(list->innerContainerPosition(), Vec2(0, 0));
    EXPECT_TRUE(list->item(2)->hitTest(Vec2(50, 10)));
}

TEST_F(ListViewTest, HorizontalItemsFromTheLeftCentred) {
    auto* list = engine::ui::ListView::create();
    list->setDirection(engine::ui::ScrollDirection::Horizontal);
    list->setContentSize(Size(300, 100));
    list->setItemsMargin(10);
    list->setGravity(engine::ui::ListGravity::CenterVertical);
    list->pushBackCustomItem(item("a", 40, 20));
    list->pushBackCustomItem(item("b", 60, 100));
    // x adds up widths and margins, 40 + 10 = 50, and y centres each item, (100 - 20) / 2 = 40. No
    // frame is stepped here, so the layout must be right without one. The items need only 110
    // units, so the inner width stays at the view's 300.
    EXPECT_EQ(list->item(0)->position(), Vec2(0, 40));
    EXPECT_EQ(list->item(1)->position(), Vec2(50, 0));
    EXPECT_EQ(list->innerContainerSize(), Size(300, 100));
}

TEST_F(ListViewTest, InsertRemoveIndexAndAMovedItemStaysAlive) {
    auto* list = engine::ui::ListView::create();
    list->setContentSize(Size(100, 100));
    scene->addChild(list);
    for (const char* n : {"a", "b", "c"}) list->pushBackCustomItem(item(n, 100, 10));
    engine::testkit::advanceFrames(1);  // the creators' references are gone now

    engine::ui::Widget* b = list->item(1);
    // Once out of the list nothing else holds the item, and a frame passes before it goes back.
    // The reference is given up only after the list has it again.
    b->retain();
    list->removeItem(1);
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(list->indexOf(b), -1);
    list->insertCustomItem(b, 0);
    b->release();
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(list->indexOf(b), 0);
    EXPECT_EQ(list->itemCount(), 3u);
    EXPECT_EQ(list->item(1)->name(), "a");
    // Three items of 10 do not fill the view, so the inner height stays 100 and the top item sits
    // at 100 - 10.
    EXPECT_EQ(list->item(0)->positionY(), 90.f);

    list->removeChild(item("stranger", 1, 1));  // not an item: nothing happens
    EXPECT_EQ(list->itemCount(), 3u);
    EXPECT_EQ(list->item(7), nullptr);
    EXPECT_EQ(list->item(-1), nullptr);

    // An item the game removes by itself stops being an item.
    list->item(2)->removeFromParent();
    EXPECT_EQ(list->itemCount(), 2u);
    list->insertCustomItem(item("z", 100, 10), 99);  // clamped to the end
    EXPECT_EQ(list->item(2)->name(), "z");
    list->removeLastItem();
    EXPECT_EQ(list->itemCount(), 2u);
    list->removeAllItems();
    EXPECT_EQ(list->itemCount(), 0u);
    EXPECT_EQ(list->innerContainer()->childCount(), 0u);
}

TEST_F(ListViewTest, ItemMovedWithinAFrameKeepsItsActionsAndTimers) {
    auto* list = engine::ui::ListView::create();
    list->setContentSize(Size(100, 100));
    scene->addChild(list);
    for (const char* n : {"a", "b", "c"}) list->pushBackCustomItem(item(n, 100, 10));
    engine::testkit::advanceFrames(1);

    engine::ui::Widget* a = list->item(0);
    int ticks = 0;
    a->schedule([&ticks](float) { ++ticks; }, "count");
    a->runAction(engine::ForeverAction::create(engine::WaitAction::create(1.f)));
    engine::testkit::advanceFrames(2);
    // Later ticks are counted from here, so the check does not depend on which frame the first
    // tick came in.
    const int before = ticks;
    ASSERT_GT(before, 0);

    // Reordered the way a screen does it, with no reference of its own.
    list->removeItem(0);
    list->insertCustomItem(a, 2);
    engine::testkit::advanceFrames(2);
    EXPECT_EQ(list->indexOf(a), 2);
    EXPECT_EQ(a->numberOfRunningActions(), 1u);
    EXPECT_EQ(ticks, before + 2);
}

}  // namespace
