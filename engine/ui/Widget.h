#pragma once

#include "engine/Node.h"
#include "engine/Touch.h"

#include <functional>

namespace engine {
namespace ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };
enum class BrightStyle { None = -1, Normal = 0, Highlight = 1 };
enum class SizeType { Absolute, Percent };

// The base of every widget: a node that takes part in touch dispatch.
//
// A widget is hit when it is running, visible up its whole ancestor chain,
// enabled and touch-enabled, the point lies in its content rectangle
// (through the world transform), and the point lies inside the viewport of
// every scroll or list view it sits in. A hit widget claims the touch and,
// by default, swallows it; it is highlighted while the touch stays inside,
// and the end of the touch is "ended" inside and "canceled" outside.
// With propagation on (the default) the touch is also shown to the
// enclosing widgets, so a scroll view sees its children's drags and may
// take the touch over (the child then gets "canceled").
class Widget : public Node, public TouchTarget {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    Widget() = default;

    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    // World positions of the current or last touch.
    const Vec2& touchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& touchMovePosition() const { return _touchMovePosition; }
    const Vec2& touchEndPosition() const { return _touchEndPosition; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Not bright is the dim look; style None (-1) is neither look.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style) { _brightStyle = style; }
    BrightStyle brightStyle() const { return _brightStyle; }
    void setPropagateTouchEvents(bool propagate) { _propagate = propagate; }
    bool isPropagateTouchEvents() const { return _propagate; }
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    // Recorded only: the zoom of a pressed widget is not simulated.
    void setPressedActionEnabled(bool enabled) { _pressedAction = enabled; }
    bool isPressedActionEnabled() const { return _pressedAction; }

    // The size given to the widget (layout file or code); the content size
    // follows it unless the widget adapts to its picture or text.
    void setContentSize(const Size& size) override;
    const Size& widgetSize() const { return _customSize; }
    void setAdaptToContent(bool adapt);
    bool isAdaptToContent() const { return _adapt; }
    // Percent of the parent's content size, recomputed when the percent
    // changes, when the widget enters, and when a parent widget resizes.
    void setSizeType(SizeType type);
    SizeType sizeType() const { return _sizeType; }
    void setSizePercent(const Vec2& percent);
    const Vec2& sizePercent() const { return _sizePercent; }

    TouchTarget* touchTarget() override { return _touchEnabled ? this : nullptr; }
    Node* touchNode() override { return this; }
    bool hitTest(const Vec2& world) const override;
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    bool swallowsTouches() const override { return _swallow; }
    // Whether the point lies inside every clipping ancestor's viewport.
    bool isClippedAway(const Vec2& world) const;
    // A touch of a descendant shown to this widget; the base passes it on
    // up when propagation is on. Scroll views override it.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);
    // An enclosing scroll view took the touch over: the widget is no longer
    // highlighted, gets "canceled", and forwards the rest of the touch only.
    void cancelTouchForParent();
    // Scroll and list views clip their children to their viewport.
    virtual bool clipsChildren() const { return false; }

    void onEnter() override;

protected:
    // The picture or text size of widgets that have one.
    virtual bool rendererSize(Size& out) const;
    // Called after the content size changed.
    virtual void onSizeChanged() {}
    // Re-applies the content size after the renderer size changed.
    void refreshContentSize();
    // Subclasses react to a finished tap (check boxes toggle).
    virtual void onTapped() {}
    void raise(TouchEventType type);
    // Shows `sender`'s touch to the nearest enclosing widget, when this
    // widget propagates.
    void propagate(TouchEventType type, Widget* sender, const Touch& touch);

private:
    void applyPercentSize();

    TouchCallback _touchCallback;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    Size _customSize;
    Vec2 _sizePercent;
    SizeType _sizeType = SizeType::Absolute;
    BrightStyle _brightStyle = BrightStyle::Normal;
    bool _touchEnabled = false;
    bool _highlighted = false;
    bool _enabled = true;
    bool _bright = true;
    bool _propagate = true;
    bool _swallow = true;
    bool _pressedAction = false;
    bool _adapt = false;
    bool _cancelledByParent = false;
};

}  // namespace ui
}  // namespace engine
