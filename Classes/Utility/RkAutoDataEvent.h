#pragma once

#include <utility>

#include "Classes/Utility/RkEvent.h"

// A value event: built on the stack by the raiser and gone after the raise,
// so receivers copy what they keep.
template <class T>
class RkAutoDataEvent : public RkEvent {
public:
    explicit RkAutoDataEvent(T value) : _value(std::move(value)) {}

    const T& getValue() const { return _value; }

private:
    T _value;
};
