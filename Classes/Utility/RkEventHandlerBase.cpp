/*
 * Owns an ordered list of counted subscriptions and calls them on a raise. Removals take entries
 * off the list before drop() clears their flag and releases them, so a raise in progress can skip
 * them.
 */
#include "Classes/Utility/RkEventHandlerBase.h"

#include <algorithm>

RkEventHandlerBase::~RkEventHandlerBase() {
    releaseAllEvents();
}

void RkEventHandlerBase::drop(RkEvent* event) {
    event->_subscribed = false;
    event->release();
}

RkEvent* RkEventHandlerBase::addEvent(engine::Ref* target, RkEvent::Handler handler) {
    // The reference from new belongs to the list and is given back in drop().
    RkEvent* event = new RkEvent(target, handler);
    _events.push_back(event);
    return event;
}

void RkEventHandlerBase::removeEvent(RkEvent* handle) {
    // The handle is only compared by address until it is found, so null or another source's handle
    // does nothing.
    auto found = std::find(_events.begin(), _events.end(), handle);
    if (found == _events.end()) return;
    _events.erase(found);
    drop(handle);
}

void RkEventHandlerBase::releaseEvent(engine::Ref* target) {
    std::vector<RkEvent*> kept;
    std::vector<RkEvent*> dropped;
    for (RkEvent* event : _events) (event->getTarget() == target ? dropped : kept).push_back(event);
    _events.swap(kept);
    for (RkEvent* event : dropped) drop(event);
}

void RkEventHandlerBase::releaseAllEvents() {
    std::vector<RkEvent*> dropped;
    dropped.swap(_events);
    for (RkEvent* event : dropped) drop(event);
}

void RkEventHandlerBase::raiseEvent(engine::Ref* event) {
    if (_events.empty()) return;
    // The raise works on its own retained copy of the list and never touches
    // the source again, so handlers may subscribe, unsubscribe or destroy it.
    std::vector<engine::RefPtr<RkEvent>> current(_events.begin(), _events.end());
    // With A, B and C subscribed, if A drops B then C is still called; one added by A waits for
    // the next raise.
    for (auto& subscription : current) {
        if (subscription->_subscribed) subscription->raiseEvent(event);
    }
}
