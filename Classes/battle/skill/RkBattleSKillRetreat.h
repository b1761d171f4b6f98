#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// The whole squad is ordered off the field; its AI walks it out.
class RkBattleSKillRetreat : public RkBattleSkillBase {
public:
    void doSkill() override;
};
