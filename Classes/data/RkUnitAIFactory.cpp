/*
 * Holds the one installed AI factory, null until install is called, without owning it.
 */
#include "Classes/data/RkUnitAIFactory.h"

namespace {
RkUnitAIFactory* sFactory = nullptr;
}

void RkUnitAIFactory::install(RkUnitAIFactory* factory) {
    sFactory = factory;
}

RkUnitAIFactory* RkUnitAIFactory::get() {
    return sFactory;
}
