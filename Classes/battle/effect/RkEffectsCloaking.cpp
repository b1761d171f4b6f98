/*
 * Builds a buffer marked as cloaking and untimed and moves it to the squad through carryBuffer, so
 * squad must be set between create and play.
 */
#include "Classes/battle/effect/RkEffectsCloaking.h"

#include <memory>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

RkEffectsCloaking* RkEffectsCloaking::create() {
    return engine::createWithInit<RkEffectsCloaking>();
}

void RkEffectsCloaking::play() {
    auto buffer = std::make_unique<RkBufferBase>(kCloakingBuffer);
    buffer->timed = false;
    buffer->cloaking = true;
    carryBuffer(squad, std::move(buffer));
}
