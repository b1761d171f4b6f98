#pragma once

#include "Classes/battle/skill/RkBattleSkillBuildFort.h"

// The same fixed mine as the fort builder's.
class RkBattleSkillFortifications : public RkBattleSkillBuildFort {};
