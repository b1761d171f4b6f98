#pragma once

#include <type_traits>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkEventHandlerBase.h"

// A value held in memory that raises its change on a source the owner
// attaches (and keeps alive); without a source nothing is raised.
template <class T>
class RkDataPropertyDefaultTemplate {
public:
    RkDataPropertyDefaultTemplate() : value() {}
    explicit RkDataPropertyDefaultTemplate(T initial) : value(std::move(initial)) {}

    void set(T v) {
        value = std::move(v);
        raise();
    }

    void add(T delta) {
        static_assert(std::is_same<T, int>::value || std::is_same<T, float>::value,
                      "add is for int and float values");
        value += delta;
        raise();
    }

    const T& get() const { return value; }

    RkEventHandlerBase* source = nullptr;
    T value;

private:
    void raise() {
        if (!source) return;
        RkAutoDataEvent<T> event(value);
        source->raiseEvent(&event);
    }
};
