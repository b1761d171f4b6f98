/*
 * Moves a timed buffer to the squad with the skill row's defence as its offset; without a row the
 * offset stays untouched.
 */
#include "Classes/battle/effect/RkEffectsMobileFort.h"

#include <memory>

#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

RkEffectsMobileFort* RkEffectsMobileFort::create() {
    return engine::createWithInit<RkEffectsMobileFort>();
}

void RkEffectsMobileFort::play() {
    auto buffer = timedBuffer(6);
    if (skillRow) buffer->defOff = skillRow->def.get();
    carryBuffer(squad, std::move(buffer));
}
