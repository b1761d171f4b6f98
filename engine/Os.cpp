/*
 * Keeps a clock and a random generator in file-level state, so the same setNow, advance and
 * srand48 calls give the same results.
 */
#include "engine/Os.h"

#include <cmath>

namespace engine {
namespace os {

namespace {
time_t g_base = std::time(nullptr);
double g_elapsed = 0.0;
uint64_t g_state = 0x1234ABCD330EULL;
constexpr uint64_t kMask = (1ULL << 48) - 1;

uint64_t next48() {
    g_state = (0x5DEECE66DULL * g_state + 0xBULL) & kMask;
    return g_state;
}
}  // namespace

time_t now() {
    // The small addition lets frame steps that sum to 0.9999999 count as a full second.
    return g_base + static_cast<time_t>(std::floor(g_elapsed + 1e-6));
}

void setNow(time_t seconds) {
    g_base = seconds;
    g_elapsed = 0.0;
}

void advance(double seconds) {
    // Zero, negative and NaN steps are ignored.
    if (seconds > 0) g_elapsed += seconds;
}

double elapsed() {
    return g_elapsed;
}

void srand48(long seed) {
    g_state = ((static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330EULL) & kMask;
}

long lrand48() {
    // Dropping 17 of 48 bits leaves 31.
    return static_cast<long>(next48() >> 17);
}

double drand48() {
    return static_cast<double>(next48()) / static_cast<double>(1ULL << 48);
}

}  // namespace os
}  // namespace engine
