/*
 * Moves a timed buffer to the squad with speed and detect range from the skill row; the cast drops
 * any fraction of the detect range.
 */
#include "Classes/battle/effect/RkEffectsTeamWork.h"

#include <memory>

#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

RkEffectsTeamWork* RkEffectsTeamWork::create() {
    return engine::createWithInit<RkEffectsTeamWork>();
}

void RkEffectsTeamWork::play() {
    auto buffer = timedBuffer(11);
    if (skillRow) {
        buffer->speedOff = skillRow->speed.get();
        buffer->detectRangeOff = static_cast<int>(skillRow->detect_range.get());
    }
    carryBuffer(squad, std::move(buffer));
}
