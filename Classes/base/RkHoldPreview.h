#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

// The large picture a unit card shows while a touch on it is held: one image
// (tag 90001) on the running scene, reused while it stays, pulsing as it
// appears and following the finger sideways at a fixed height.
class RkHoldPreview {
public:
    static constexpr int kTag = 90001;
    static constexpr float kDelay = 0.6f;

    // Nothing for an empty picture name; only a plain asset name picks a
    // picture (the names come from the server's tables).
    static void show(const std::string& picture, float touchX);
    static void move(float touchX);
    static void remove();
};

// The touch side of such a card: a touch held kDelay calls the card's
// showAt with the x it began at, a move drags the preview, an end or a
// cancel removes it. onTouch answers true at the end of a touch, which the
// card takes as a tap.
class RkHoldTouch {
public:
    bool onTouch(engine::Node* card, engine::Ref* sender, engine::ui::TouchEventType type,
                 const std::function<void(float)>& showAt);
    // Stops a pending hold (the card's destructor calls it).
    void cancel(engine::Node* card);
    float beganX() const { return _beganX; }
    float beganY() const { return _beganY; }

private:
    float _beganX = 0.f;
    float _beganY = 0.f;
    float _movedX = 0.f;
};
