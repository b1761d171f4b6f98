#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// Switches the squad's cloaking on (half-seen members) or off.
class RkBattleSkillCloaking : public RkBattleSkillBase {
public:
    static constexpr int kCloakedOpacity = 125;

    void doSkill() override;
};
