#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// Passive: the auras the squad lends reach "att_angle" farther.
class RkBattleSkillCommand : public RkBattleSkillBase {
public:
    void create(RkBattlePlayer* layout) override;
    void doSkill() override {}
    void doNormalSkill() override;
};
