#pragma once

#include "Classes/battle/effect/RkEffectsWaterFloat.h"
#include "Classes/battle/skill/RkBattleSkillCarrier.h"

// Water float, which nothing makes: team work's buffer for the row's "duration".
class RkBattleSkillWaterFloat : public RkBattleSkillCarrier<RkEffectsWaterFloat> {};
