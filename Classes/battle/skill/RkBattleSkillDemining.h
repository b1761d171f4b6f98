#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// After a wait of "speed" seconds, clears the other side's mines within
// "att_angle" of a member: in a battle each with a chance of "att" percent,
// in the layout editor always, each giving a mine back to the allowance.
class RkBattleSkillDemining : public RkBattleSkillBase {
public:
    void doSkill() override;
    void onPlayAnimationEndEvent(engine::Ref* sender) override;

private:
    void clearInBattle();
    void clearInEditor();
};
