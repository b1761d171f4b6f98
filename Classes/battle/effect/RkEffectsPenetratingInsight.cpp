/*
 * Moves a timed buffer to the squad; the row's detect_range goes in as a percentage here, not as
 * the detect range offset.
 */
#include "Classes/battle/effect/RkEffectsPenetratingInsight.h"

#include <memory>

#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

RkEffectsPenetratingInsight* RkEffectsPenetratingInsight::create() {
    return engine::createWithInit<RkEffectsPenetratingInsight>();
}

void RkEffectsPenetratingInsight::play() {
    auto buffer = timedBuffer(5);
    if (skillRow) buffer->findRangePercent = skillRow->detect_range.get();
    carryBuffer(squad, std::move(buffer));
}
