/*
 * Scrolls by moving one inner container under a fixed view; children added to the view go into
 * that container. Drags, percent scrolls and resizes all end in setting the container's position,
 * held within the range that scrollMin and clamp define. A timed scroll runs from a scheduled
 * tick, and a drag or a new scroll stops it. The container is created in init, which must succeed
 * before the other methods are used.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {
namespace ui {

namespace {
const char* const kScrollKey = "engine.ui.scroll";

// Written as a negated comparison so that NaN also becomes 0.
float clampPercent(float p) {
    return !(p > 0.f) ? 0.f : (p > 100.f ? 100.f : p);
}
}  // namespace

ScrollView* ScrollView::create() {
    return createWithInit<ScrollView>();
}

ScrollView::ScrollView() {
    setTouchEnabled(true);
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    // The base version is called by name because this class's own override would try to add the
    // container to itself.
    Node::addChildInternal(_inner, 0);
    onSizeChanged();
    return true;
}

const Size& ScrollView::innerContainerSize() const {
    return _inner->contentSize();
}

Vec2 ScrollView::innerContainerPosition() const {
    return _inner->position();
}

// For a view 200 high scrolled to the bottom of 1000, aboveTop is 0 + 1000 - 200 = 800. Growing to
// 1200 gives y = 200 + 800 - 1200 = -200, so the same content stays in sight.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = contentSize();
    Size next(std::max(size.width, view.width), std::max(size.height, view.height));
    // How far the inner top stands above the view's top is kept, so growing
    // content or a resized view does not scroll.
    float aboveTop = _inner->positionY() + _inner->contentSize().height - _viewHeight;
    _viewHeight = view.height;
    // The size is set before the position because clamp reads the container's current size.
    _inner->setContentSize(next);
    _inner->setPosition(clamp(Vec2(_inner->positionX(), view.height + aboveTop - next.height)));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    _inner->setPosition(clamp(position));
}

// The lowest position on each axis: a view of 200 over 1000 gives -800, and an axis with nothing
// to scroll gives 0.
Vec2 ScrollView::scrollMin() const {
    const Size& view = contentSize();
    const Size& inner = _inner->contentSize();
    return Vec2(std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height));
}

Vec2 ScrollView::clamp(const Vec2& p) const {
    Vec2 min = scrollMin();
    float topY = contentSize().height - _inner->contentSize().height;  // top-aligned without range
    Vec2 out;
    out.x = min.x < 0.f ? std::min(0.f, std::max(min.x, p.x)) : 0.f;
    out.y = min.y < 0.f ? std::min(0.f, std::max(min.y, p.y)) : topY;
    return out;
}

void ScrollView::onSizeChanged() {
    // Size changes can arrive before init has made the container.
    if (!_inner) return;
    setInnerContainerSize(_inner->contentSize());
}

// Vertical percent counts from the top, where y is at its minimum: with a minimum of -800, 25
// percent gives -600. Horizontal percent starts at x 0.
Vec2 ScrollView::positionForPercent(const Vec2& percent) const {
    Vec2 min = scrollMin();
    return clamp(Vec2(min.x * clampPercent(percent.x) / 100.f,
                      min.y * (1.f - clampPercent(percent.y) / 100.f)));
}

Vec2 ScrollView::percentForPosition() const {
    Vec2 min = scrollMin();
    Vec2 p = _inner->position();
    // No range on an axis: 0 percent rather than a division by zero.
    return Vec2(min.x < 0.f ? 100.f * p.x / min.x : 0.f,
                min.y < 0.f ? 100.f * (1.f - p.y / min.y) : 0.f);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    Vec2 p = positionForPercent(Vec2(percent, 0.f));
    // The other axis keeps its current position as the target.
    startScroll(Vec2(p.x, _inner->positionY()), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    Vec2 p = positionForPercent(Vec2(0.f, percent));
    startScroll(Vec2(_inner->positionX(), p.y), seconds, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated) {
    startScroll(positionForPercent(percent), seconds, attenuated);
}

void ScrollView::stopAutoScroll() {
    unschedule(kScrollKey);
    _autoScrolling = false;
}

void ScrollView::startScroll(const Vec2& to, float seconds, bool attenuated) {
    stopAutoScroll();
    // Zero, negative and NaN durations all jump straight to the target.
    if (!(seconds > 0.f)) {
        _inner->setPosition(to);
        return;
    }
    _scrollFrom = _inner->position();
    _scrollTo = to;
    _scrollTime = seconds;
    _scrollElapsed = 0.0;
    _scrollEased = attenuated;
    _autoScrolling = true;
    schedule([this](float dt) { scrollTick(dt); }, kScrollKey);
}

void ScrollView::scrollTick(float dt) {
    _scrollElapsed += dt;
    float t = static_cast<float>(_scrollElapsed / _scrollTime);
    // The same tolerance as the timers: 0.5 s is exactly 30 frames.
    if (t >= 1.f - 1e-6f) t = 1.f;
    // Easing slows toward the end: at half the time, 1 - 0.5 * 0.5 = 0.75 of the way is done.
    float k = _scrollEased ? 1.f - (1.f - t) * (1.f - t) : t;
    // The last tick sets the target itself, so no rounding error is left.
    _inner->setPosition(t >= 1.f ? _scrollTo : _scrollFrom + (_scrollTo - _scrollFrom) * k);
    if (t >= 1.f) stopAutoScroll();
}

void ScrollView::dragBy(const Touch& touch) {
    // Both points are converted before subtracting, so the drag is in the view's own units: at
    // scale 2, a 20 unit move scrolls by 10.
    Vec2 delta = convertToNodeSpace(touch.location) - convertToNodeSpace(touch.previousLocation);
    if (_direction == ScrollDirection::None) return;
    if (_direction == ScrollDirection::Vertical) delta.x = 0.f;
    if (_direction == ScrollDirection::Horizontal) delta.y = 0.f;
    stopAutoScroll();
    _inner->setPosition(clamp(_inner->position() + delta));
}

// A touch claimed by the view itself drags from its first move, without the threshold used for
// touches on children.
bool ScrollView::onTouchBegan(const Touch& touch) {
    _dragging = true;
    return Layout::onTouchBegan(touch);
}

void ScrollView::onTouchMoved(const Touch& touch) {
    Layout::onTouchMoved(touch);
    dragBy(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    switch (type) {
        case TouchEventType::Began:
            _dragging = false;
            break;
        case TouchEventType::Moved:
            // Until the finger is farther than the threshold from its start, the child keeps the
            // touch. Past it the child's touch is canceled and the drag goes on, even if the
            // finger comes back.
            if (!_dragging && touch.location.distance(touch.startLocation) > kDragThreshold) {
                _dragging = true;
                sender->cancelTouchForParent();
            }
            if (_dragging) dragBy(touch);
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            _dragging = false;
            break;
    }
}

void ScrollView::addChildInternal(Node* child, int localZ) {
    _inner->addChild(child, localZ);
}

void ScrollView::removeChildInternal(Node* child, bool cleanup) {
    if (child == _inner) {
        log("scroll view '%s' keeps its inner container; removal ignored", name().c_str());
        return;
    }
    _inner->removeChild(child, cleanup);
}

// Only the container's children go; the container itself stays, as the other methods need it.
void ScrollView::removeAllChildrenInternal(bool cleanup) {
    _inner->removeAllChildren(cleanup);
}

// Lookups go to the container as well, since that is where addChild put the children.
Node* ScrollView::childByName(const std::string& name) const {
    return _inner->childByName(name);
}

Node* ScrollView::childByTag(int tag) const {
    return _inner->childByTag(tag);
}

}  // namespace ui
}  // namespace engine
