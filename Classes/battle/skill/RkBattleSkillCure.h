#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// After a wait of "speed" seconds, every living unit of the squad's side
// within "att_angle" of one of its members is healed once, by "att" times
// 50 to 100 percent, never above its maximum HP; each heal counts as a hit
// of the healer and its squad.
class RkBattleSkillCure : public RkBattleSkillBase {
public:
    void doSkill() override;
    void onPlayAnimationEndEvent(engine::Ref* sender) override;

    bool ready = true;
};
