#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// The charge: the whole battle charges with the squad's side, and nobody
// stays hidden.
class RkBattleSkillRush : public RkBattleSkillBase {
public:
    void doSkill() override;
};
