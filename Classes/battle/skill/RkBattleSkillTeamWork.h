#pragma once

#include "Classes/battle/effect/RkEffectsTeamWork.h"
#include "Classes/battle/skill/RkBattleSkillCarrier.h"

// The team work, the squad moves faster and sees farther for the row's "duration".
class RkBattleSkillTeamWork : public RkBattleSkillCarrier<RkEffectsTeamWork> {};
