#pragma once

#include "engine/Ref.h"

class RkEventHandlerBase;

// A subscription (a target and one of its member functions) and, at the
// same time, the base of every event object handed to such a function.
class RkEvent : public engine::Ref {
public:
    using Handler = void (engine::Ref::*)(engine::Ref*);

    RkEvent() = default;
    RkEvent(engine::Ref* target, Handler handler) : _target(target), _handler(handler) {}
    ~RkEvent() override = default;

    engine::Ref* getTarget() const { return _target; }
    // Calls the target's handler with event; nothing without a target.
    void raiseEvent(engine::Ref* event);

private:
    friend class RkEventHandlerBase;
    engine::Ref* _target = nullptr;
    Handler _handler = nullptr;
    // Cleared when the owning source drops the subscription, so a raise in
    // progress skips it even though the raise still holds a reference.
    bool _subscribed = true;
};
