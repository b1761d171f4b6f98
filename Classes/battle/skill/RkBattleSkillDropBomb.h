#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// The grenade: the tap chooses the target; the first member walks to
// within "detect_range" of it and throws, up to "ammos" grenades a battle.
// The throw itself (its release frame) belongs to the member's AI, which
// also counts it and ends the skill.
class RkBattleSkillDropBomb : public RkBattleSkillBase {
public:
    void doSkill() override;
    bool moveToPoint(const engine::Vec2& point) override;
    // Starts the throw once, when the thrower has a target and reached it:
    // the other members' move ends change nothing.
    void playAction() override;

private:
    bool _aimed = false;
};
