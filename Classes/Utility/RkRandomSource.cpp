/*
 * Passes seeding and drawing to a replaceable pair of functions held in one shared static, or to
 * the engine's generator.
 */
#include "Classes/Utility/RkRandomSource.h"

#include "Classes/Utility/RkTimeSource.h"
#include "engine/Os.h"

namespace {
struct Source {
    std::function<void(long)> seed;
    std::function<long()> next;
};
Source& source() {
    static Source s;
    return s;
}
}  // namespace

void RkRandomSource::seed(long value) {
    // The two functions fall back separately: replacing next alone leaves seeding with the engine,
    // where it no longer affects the draws.
    if (source().seed) {
        source().seed(value);
    } else {
        engine::os::srand48(value);
    }
}

void RkRandomSource::seedFromClock() {
    seed(static_cast<long>(RkTimeSource::now()));
}

long RkRandomSource::next() {
    return source().next ? source().next() : engine::os::lrand48();
}

void RkRandomSource::set(std::function<void(long)> seed, std::function<long()> next) {
    source().seed = std::move(seed);
    source().next = std::move(next);
}
