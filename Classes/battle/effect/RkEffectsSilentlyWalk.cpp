/*
 * Moves a timed buffer to the squad with the row's dodge as its offset; squad must be set before
 * play.
 */
#include "Classes/battle/effect/RkEffectsSilentlyWalk.h"

#include <memory>

#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

RkEffectsSilentlyWalk* RkEffectsSilentlyWalk::create() {
    return engine::createWithInit<RkEffectsSilentlyWalk>();
}

void RkEffectsSilentlyWalk::play() {
    auto buffer = timedBuffer(4);
    if (skillRow) buffer->dodgeOff = skillRow->dodge.get();
    carryBuffer(squad, std::move(buffer));
}
