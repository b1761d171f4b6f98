#pragma once

#include <cstdint>
#include <ctime>

namespace engine {
namespace os {

// Wall time in whole seconds as the game sees it. It starts at the real
// time read once at start-up (or a value set by a test) and then follows
// the director's virtual clock, so a run is repeatable.
time_t now();
void setNow(time_t seconds);
// Moves the game's clock forward; the director calls it every frame.
void advance(double seconds);
// Seconds since the clock was set, with the fraction the frames carried.
double elapsed();

// The 48-bit linear congruential generator of POSIX (srand48/lrand48),
// in our own state so that tests can seed it and nothing else touches it.
void srand48(long seed);
long lrand48();    // [0, 2^31)
double drand48();  // [0, 1)

}  // namespace os
}  // namespace engine
