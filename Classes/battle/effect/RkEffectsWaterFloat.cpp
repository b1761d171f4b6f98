/*
 * Only create differs from the parent; play is inherited unchanged.
 */
#include "Classes/battle/effect/RkEffectsWaterFloat.h"

RkEffectsWaterFloat* RkEffectsWaterFloat::create() {
    return engine::createWithInit<RkEffectsWaterFloat>();
}
