#pragma once

#include <type_traits>
#include <vector>

#include "Classes/Utility/RkEvent.h"
#include "Classes/Utility/RkString.h"

// A named event source that owns its subscriptions. It cannot be copied:
// two copies would both own, and so both delete, the same subscriptions.
class RkEventHandlerBase : public engine::Ref {
public:
    RkEventHandlerBase() = default;
    RkEventHandlerBase(const RkEventHandlerBase&) = delete;
    RkEventHandlerBase& operator=(const RkEventHandlerBase&) = delete;
    ~RkEventHandlerBase() override;

    virtual const RkString& getEventHanderlName() const { return _name; }
    virtual void setEventHanderlName(const RkString& name) { _name = name; }

    // The returned subscription is the subscriber's handle for removeEvent.
    RkEvent* addEvent(engine::Ref* target, RkEvent::Handler handler);
    template <class T>
    RkEvent* addEvent(T* target, void (T::*handler)(engine::Ref*)) {
        static_assert(std::is_base_of<engine::Ref, T>::value, "subscribers are engine objects");
        return addEvent(static_cast<engine::Ref*>(target), static_cast<RkEvent::Handler>(handler));
    }
    void removeEvent(RkEvent* handle);
    void releaseEvent(engine::Ref* target);
    // Drops every subscription. Named apart from the engine's release(),
    // which keeps its meaning, so a source held through a counted pointer
    // is given back like any other engine object.
    void releaseAllEvents();

    // Calls the subscriptions present when the raise starts, in order. One
    // dropped during the raise is not called after that; the source itself
    // may be destroyed by a handler.
    void raiseEvent(engine::Ref* event);

    int getEventFunctionCount() const { return static_cast<int>(_events.size()); }

private:
    static void drop(RkEvent* event);

    RkString _name;
    std::vector<RkEvent*> _events;
};
