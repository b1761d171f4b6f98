#pragma once

#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

enum class ScrollDirection { None, Vertical, Horizontal, Both };

// A viewport (its content size) onto a larger inner container. Children
// added to the view go into the inner container; points outside the
// viewport do not reach them.
//
// Percent conventions: x percent from the left, y percent from the top,
// clamped to 0..100; an inner container no larger than the view stays with
// its top-left at the view's top-left. "Scroll" moves over time with a
// quadratic ease-out when attenuated, "jump" moves at once.
//
// Dragging: a touch on the view moves the inner container along the
// scroll direction. A child's touch that moves more than 10 units from
// where it began is taken over: the child gets "canceled" and the drag
// scrolls the view.
class ScrollView : public Layout {
public:
    static constexpr float kDragThreshold = 10.f;

    static ScrollView* create();
    ScrollView();
    bool init() override;

    Layout* innerContainer() const { return _inner; }
    // Never smaller than the view; the top edge stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& innerContainerSize() const;
    Vec2 innerContainerPosition() const;
    // Clamped to the scrollable range.
    void setInnerContainerPosition(const Vec2& position);

    void setDirection(ScrollDirection direction) { _direction = direction; }
    ScrollDirection direction() const { return _direction; }
    // Recorded only.
    void setBounceEnabled(bool on) { _bounce = on; }
    bool isBounceEnabled() const { return _bounce; }
    void setBackgroundScale9Enabled(bool on) { _scale9 = on; }
    bool isBackgroundScale9Enabled() const { return _scale9; }

    // A jump is a scroll that takes no time.
    void jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0.f, false); }
    void jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0.f, false); }
    void jumpToPercentBothDirection(const Vec2& percent) {
        scrollToPercentBothDirection(percent, 0.f, false);
    }
    void jumpToTop() { jumpToPercentVertical(0.f); }
    void jumpToBottom() { jumpToPercentVertical(100.f); }
    void jumpToLeft() { jumpToPercentHorizontal(0.f); }
    void jumpToRight() { jumpToPercentHorizontal(100.f); }
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);
    void scrollToTop(float seconds, bool attenuated) {
        scrollToPercentVertical(0.f, seconds, attenuated);
    }
    void scrollToBottom(float seconds, bool attenuated) {
        scrollToPercentVertical(100.f, seconds, attenuated);
    }
    bool isAutoScrolling() const { return _autoScrolling; }
    // The inner position for percentages (x from the left, y from the top).
    Vec2 positionForPercent(const Vec2& percent) const;
    // The percentages of the current position (0 on an axis without range).
    Vec2 percentForPosition() const;

    // The view's children live in the inner container: adding, removing and
    // looking up by name or tag reach it, also through a plain Node*.
    // children() holds the inner container, so walks over the stored tree
    // (searches, hit tests, the dump) go through it to the items.
    Node* childByName(const std::string& name) const override;
    Node* childByTag(int tag) const override;

    bool clipsChildren() const override { return true; }
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

protected:
    void onSizeChanged() override;
    void addChildInternal(Node* child, int localZ) override;
    // The inner container itself stays (logged).
    void removeChildInternal(Node* child, bool cleanup) override;
    void removeAllChildrenInternal(bool cleanup) override;

private:
    void dragBy(const Touch& touch);
    void startScroll(const Vec2& to, float seconds, bool attenuated);
    void stopAutoScroll();
    void scrollTick(float dt);
    Vec2 clamp(const Vec2& position) const;
    // The lowest inner position on each axis (0 where there is no range).
    Vec2 scrollMin() const;

    Layout* _inner = nullptr;  // the one stored child
    float _viewHeight = 0.f;
    ScrollDirection _direction = ScrollDirection::Vertical;
    bool _bounce = false;
    bool _scale9 = false;
    bool _dragging = false;
    bool _autoScrolling = false;
    Vec2 _scrollFrom;
    Vec2 _scrollTo;
    float _scrollTime = 0.f;
    double _scrollElapsed = 0.0;
    bool _scrollEased = false;
};

}  // namespace ui
}  // namespace engine
