/*
 * Returns the time from a replaceable function, or from the engine's clock while that function is
 * empty.
 */
#include "Classes/Utility/RkTimeSource.h"

#include "engine/Os.h"

namespace {
std::function<time_t()>& source() {
    static std::function<time_t()> fn;
    return fn;
}
}  // namespace

time_t RkTimeSource::now() {
    return source() ? source()() : engine::os::now();
}

void RkTimeSource::set(std::function<time_t()> now) {
    source() = std::move(now);
}
