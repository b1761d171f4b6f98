/*
 * Fills a timed buffer from the skill row and moves it to the squad; squad and skillRow are read
 * in play, and without a row the offsets stay untouched.
 */
#include "Classes/battle/effect/RkEffectsFlyingGlass.h"

#include <memory>

#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

RkEffectsFlyingGlass* RkEffectsFlyingGlass::create() {
    return engine::createWithInit<RkEffectsFlyingGlass>();
}

void RkEffectsFlyingGlass::play() {
    auto buffer = timedBuffer(7);
    if (skillRow) {
        buffer->dodgeOff = skillRow->dodge.get();
        buffer->speedOff = skillRow->speed.get();
        buffer->detectRangeOff = static_cast<int>(skillRow->detect_range.get());
    }
    carryBuffer(squad, std::move(buffer));
}
