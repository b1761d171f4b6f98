#pragma once

#include <ctime>
#include <functional>

// Where the game's utilities read the current time: the engine's clock,
// unless a test fixes it.
class RkTimeSource {
public:
    static time_t now();
    // An empty function goes back to the engine's clock.
    static void set(std::function<time_t()> now);
};
