#pragma once

#include "Classes/battle/effect/RkEffectsSilentlyWalk.h"
#include "Classes/battle/skill/RkBattleSkillCarrier.h"

// The silent walk, the squad dodges more for the row's "duration".
class RkBattleSkillSilentlyWalk : public RkBattleSkillCarrier<RkEffectsSilentlyWalk> {};
