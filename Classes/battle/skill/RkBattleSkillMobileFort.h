#pragma once

#include "Classes/battle/effect/RkEffectsMobileFort.h"
#include "Classes/battle/skill/RkBattleSkillCarrier.h"

// The mobile fort, the squad's defence rises for the row's "duration".
class RkBattleSkillMobileFort : public RkBattleSkillCarrier<RkEffectsMobileFort> {};
