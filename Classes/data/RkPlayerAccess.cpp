/*
 * Holds one unowned pointer to the player record, null until install runs.
 */
#include "Classes/data/RkPlayerAccess.h"

namespace {
RkPlayerAccess* sAccess = nullptr;
}

void RkPlayerAccess::install(RkPlayerAccess* access) {
    sAccess = access;
}

RkPlayerAccess* RkPlayerAccess::get() {
    return sAccess;
}
