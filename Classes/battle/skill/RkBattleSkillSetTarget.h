#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// Marks the squad for the target the player taps next; the unit AI clears
// the mark once this skill is no longer current.
class RkBattleSkillSetTarget : public RkBattleSkillBase {
public:
    void doSkill() override;
};
