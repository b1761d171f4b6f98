#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// The grenade: the tap chooses the target; the first member walks to
// within "detect_range" of it and throws, up to "ammos" grenades a battle.
// The throw itself (its release frame) belongs to the member's AI, which
// also counts it and ends the skill.
class RkBattleSkillDropBomb : public RkBattleSkillBase {
public:
    ~RkBattleSkillDropBomb() override;
    // Listens for the squad's throws.
    void doNormalSkill() override;
    void leaveSoldier() override;
    void doSkill() override;
    bool moveToPoint(const engine::Vec2& point) override;
    // Starts the throw once, when the thrower has a target and reached it:
    // the other members' move ends change nothing.
    void playAction() override;

private:
    void onThrown(engine::Ref* sender);
    void unbind();

    RkBattleSoldier* _bound = nullptr;
    bool _aimed = false;
};
