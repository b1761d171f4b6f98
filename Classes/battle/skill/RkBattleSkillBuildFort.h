#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// Lays a fixed mine (trigger 100, damage 30, radius 200) where the squad
// stands after a wait of "speed" seconds, on every tap.
class RkBattleSkillBuildFort : public RkBattleSkillBase {
public:
    static constexpr float kTrigger = 100.f;
    static constexpr int kDamage = 30;
    static constexpr float kRadius = 200.f;

    void doSkill() override;
    void onPlayAnimationEndEvent(engine::Ref* sender) override;
};
