#pragma once

#include "engine/Geometry.h"

namespace engine {

class Node;

// One finger (the engine tracks one touch at a time). Positions are in
// world (scene) coordinates.
struct Touch {
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A node that takes part in touch dispatch itself (the widget base). The
// dispatcher offers a new touch to targets top-most first (reverse draw
// order, global z ahead of tree order) among running, visible subtrees:
//   hitTest(world)       whether the touch point belongs to this target;
//   onTouchBegan(touch)  called when it does; true claims the touch;
//   a claimer gets the moves and the end (or cancel) of that touch;
//   a claimer that swallows stops the offer from going further down.
class TouchTarget {
public:
    virtual ~TouchTarget() = default;
    virtual Node* touchNode() = 0;
    virtual bool hitTest(const Vec2& world) const = 0;
    virtual bool onTouchBegan(const Touch& touch) = 0;
    virtual void onTouchMoved(const Touch& touch) = 0;
    virtual void onTouchEnded(const Touch& touch) = 0;
    virtual void onTouchCancelled(const Touch& touch) = 0;
    virtual bool swallowsTouches() const { return true; }
};

}  // namespace engine
