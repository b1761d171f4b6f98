#pragma once

#include <functional>

// The 48-bit generator behind the game's random draws: the engine's
// srand48/lrand48, unless a test puts its own sequence in. It is seeded
// once from the clock when the application launches, and again with a
// fixed number wherever a run must repeat (a battle seeds it with its own
// seed); drawing never reseeds it, so a seed fixes every draw after it.
class RkRandomSource {
public:
    static void seed(long value);
    // Seeds with the current time of the game's clock.
    static void seedFromClock();
    // A non-negative number below 2^31.
    static long next();
    // Empty functions go back to the engine's generator.
    static void set(std::function<void(long)> seed, std::function<long()> next);
};
