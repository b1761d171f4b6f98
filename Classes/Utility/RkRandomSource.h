#pragma once

#include <functional>

// The 48-bit generator behind the game's random draws: the engine's
// srand48/lrand48, unless a test puts its own sequence in.
class RkRandomSource {
public:
    static void seed(long value);
    // A non-negative number below 2^31.
    static long next();
    // Empty functions go back to the engine's generator.
    static void set(std::function<void(long)> seed, std::function<long()> next);
};
