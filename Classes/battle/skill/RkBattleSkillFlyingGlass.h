#pragma once

#include "Classes/battle/effect/RkEffectsFlyingGlass.h"
#include "Classes/battle/skill/RkBattleSkillCarrier.h"

// Flying glass: dodge, speed and detect range for the row's "duration".
class RkBattleSkillFlyingGlass : public RkBattleSkillCarrier<RkEffectsFlyingGlass> {};
