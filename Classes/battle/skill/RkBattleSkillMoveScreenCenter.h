#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// Centres the map view on the squad.
class RkBattleSkillMoveScreenCenter : public RkBattleSkillBase {
public:
    void doSkill() override;
};
