#pragma once

#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "engine/Ref.h"

// Keeps the value of every RkAutoDataEvent<T> raised on the sources it is
// subscribed to, in the order raised.
template <class T>
struct RkEventRecorder : engine::Ref {
    std::vector<T> seen;
    void onEvent(engine::Ref* e) {
        seen.push_back(dynamic_cast<RkAutoDataEvent<T>*>(e)->getValue());
    }
};
