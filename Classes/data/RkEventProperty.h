/*
 * Pairs an in-memory value with an event object of its own by pointing the inherited source at
 * that member.
 */
#pragma once

#include <utility>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"

// An in-memory value that carries its own change event source.
template <class T>
class RkEventProperty : public RkDataPropertyDefaultTemplate<T> {
public:
    RkEventProperty() { this->source = &event; }
    explicit RkEventProperty(T initial) : RkDataPropertyDefaultTemplate<T>(std::move(initial)) {
        this->source = &event;
    }
    // A copied source pointer would still refer to the other object's event, so copying is
    // disabled.
    RkEventProperty(const RkEventProperty&) = delete;
    RkEventProperty& operator=(const RkEventProperty&) = delete;

    RkEventHandlerBase event;
};
