#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// Passive: every "speed" seconds the squad's first member, while alive and
// wounded, regains "att" HP, never above its maximum, until "hp" in all.
class RkBattleSkillHealing : public RkBattleSkillBase {
public:
    void create(RkBattlePlayer* /*layout*/) override {}
    void doSkill() override {}
    void doNormalSkill() override;
    void reloadBuffer(float dt);

    int getTotalHealed() const { return _total; }

private:
    int _total = 0;
};
