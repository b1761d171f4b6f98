#include "Classes/battle/effect/RkEffectsCloaking.h"

#include <memory>

#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

RkEffectsCloaking* RkEffectsCloaking::create() {
    return engine::createWithInit<RkEffectsCloaking>();
}

void RkEffectsCloaking::play() {
    auto buffer = std::make_unique<RkBufferBase>(3);
    buffer->timed = false;
    buffer->cloaking = true;
    carryBuffer(squad, std::move(buffer));
}
