/*
 * Decides which touches a widget claims, reports them to its callback and then shows them to the
 * enclosing widgets; it also derives the content size from a given size, a renderer size or a
 * percent of the parent. A touch runs from onTouchBegan through moves to an end or a cancel. An
 * ancestor may call cancelTouchForParent in between, and _cancelledByParent then silences the
 * widget's own callback until the touch finishes. Size changes go through refreshContentSize,
 * which carries them down to percent-sized child widgets.
 */
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

namespace {
// Holds a reference across a callback and hands it to the release pool
// afterwards, so a widget that removes itself dies at the end of the frame.
struct KeepAlive {
    explicit KeepAlive(Ref* ref) : ref(ref) { ref->retain(); }
    ~KeepAlive() { ref->autorelease(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    Ref* ref;
};

// Whether a world point lies in the node's content rectangle.
bool containsWorldPoint(const Node* node, const Vec2& world) {
    const Size& s = node->contentSize();
    return Rect(0.f, 0.f, s.width, s.height).containsPoint(node->convertToNodeSpace(world));
}
}  // namespace

Widget* Widget::create() {
    return createWithInit<Widget>();
}

void Widget::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    // While the widget is not bright the style is left alone; the flag is still stored, so
    // setBright(true) picks the matching look.
    if (_bright) _brightStyle = highlighted ? BrightStyle::Highlight : BrightStyle::Normal;
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
}

void Widget::setBright(bool bright) {
    _bright = bright;
    _brightStyle =
        bright ? (_highlighted ? BrightStyle::Highlight : BrightStyle::Normal) : BrightStyle::None;
}

void Widget::setContentSize(const Size& size) {
    _customSize = size;
    refreshContentSize();
}

void Widget::setAdaptToContent(bool adapt) {
    _adapt = adapt;
    refreshContentSize();
}

bool Widget::rendererSize(Size&) const {
    return false;
}

void Widget::refreshContentSize() {
    Size renderer;
    Size next = (_adapt && rendererSize(renderer)) ? renderer : _customSize;
    // The new size must be in place before the loop below, as the children compute their percent
    // from it. A percent child resizes through its own setContentSize, so the change descends
    // level by level.
    Node::setContentSize(next);
    onSizeChanged();
    for (Node* child : children()) {
        if (auto* w = dynamic_cast<Widget*>(child)) w->applyPercentSize();
    }
}

void Widget::setSizeType(SizeType type) {
    _sizeType = type;
    applyPercentSize();
}

void Widget::setSizePercent(const Vec2& percent) {
    _sizePercent = percent;
    _sizeType = SizeType::Percent;
    applyPercentSize();
}

void Widget::applyPercentSize() {
    // Without a parent the percent waits for onEnter. The values are fractions: 0.5 of a parent
    // 200 wide gives 100.
    if (_sizeType != SizeType::Percent || !parent()) return;
    const Size& p = parent()->contentSize();
    setContentSize(Size(p.width * _sizePercent.x, p.height * _sizePercent.y));
}

void Widget::onEnter() {
    Node::onEnter();
    applyPercentSize();
}

bool Widget::isClippedAway(const Vec2& world) const {
    for (const Node* n = parent(); n; n = n->parent()) {
        const auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->clipsChildren() && !containsWorldPoint(w, world)) return true;
    }
    return false;
}

bool Widget::hitTest(const Vec2& world) const {
    if (!isRunning() || !_enabled || !_touchEnabled || !isVisibleInTree()) return false;
    return containsWorldPoint(this, world) && !isClippedAway(world);
}

void Widget::raise(TouchEventType type) {
    // A copy: the handler may replace itself or remove this widget (the
    // dispatcher keeps the widget alive until the call returns).
    TouchCallback callback = _touchCallback;
    if (callback) callback(this, type);
}

void Widget::propagate(TouchEventType type, Widget* sender, const Touch& touch) {
    if (!_propagate) return;
    for (Node* n = parent(); n; n = n->parent()) {
        // Only the nearest widget is told; its interceptTouchEvent decides whether the touch
        // climbs further, with the sender unchanged.
        if (auto* w = dynamic_cast<Widget*>(n)) {
            w->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    propagate(type, sender, touch);
}

bool Widget::onTouchBegan(const Touch& touch) {
    // Callers that forward touches by hand (an overlay passing them to its
    // target) get the same answer as the dispatcher.
    if (!hitTest(touch.location)) return false;
    _cancelledByParent = false;
    _touchBeganPosition = touch.location;
    setHighlighted(true);
    KeepAlive self(this);
    raise(TouchEventType::Began);
    propagate(TouchEventType::Began, this, touch);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    _touchMovePosition = touch.location;
    KeepAlive self(this);
    // After a takeover the widget's own callback and highlight stay quiet, but the move is still
    // propagated below, since that is how the ancestor receives the rest of the drag.
    if (!_cancelledByParent) {
        setHighlighted(hitTest(touch.location));
        raise(TouchEventType::Moved);
    }
    propagate(TouchEventType::Moved, this, touch);
}

void Widget::onTouchEnded(const Touch& touch) {
    _touchEndPosition = touch.location;
    KeepAlive self(this);
    if (!_cancelledByParent) {
        // Tested before any handler runs, because onTapped or the callback could move or disable
        // the widget. On a release outside, the callback gets Canceled while the enclosing widgets
        // are still shown Ended.
        bool inside = hitTest(touch.location);
        setHighlighted(false);
        if (inside) onTapped();
        raise(inside ? TouchEventType::Ended : TouchEventType::Canceled);
    }
    _cancelledByParent = false;
    propagate(TouchEventType::Ended, this, touch);
}

void Widget::onTouchCancelled(const Touch& touch) {
    _touchEndPosition = touch.location;
    KeepAlive self(this);
    if (!_cancelledByParent) {
        setHighlighted(false);
        raise(TouchEventType::Canceled);
    }
    _cancelledByParent = false;
    propagate(TouchEventType::Canceled, this, touch);
}

void Widget::cancelTouchForParent() {
    if (_cancelledByParent) return;
    // Set before the callback runs, so a nested call returns at the check above and the takeover
    // raises a single Canceled.
    _cancelledByParent = true;
    setHighlighted(false);
    KeepAlive self(this);
    raise(TouchEventType::Canceled);
}

}  // namespace ui
}  // namespace engine
