/*
 * Forwards an event pointer, null included, to the subscribed member function.
 */
#include "Classes/Utility/RkEvent.h"

void RkEvent::raiseEvent(engine::Ref* event) {
    if (_target && _handler) (_target->*_handler)(event);
}
