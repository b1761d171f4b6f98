#pragma once

#include "Classes/battle/effect/RkEffectsPenetratingInsight.h"
#include "Classes/battle/skill/RkBattleSkillCarrier.h"

// The penetrating insight, the squad sees farther for the row's "duration".
class RkBattleSkillPenetratingInsight : public RkBattleSkillCarrier<RkEffectsPenetratingInsight> {};
