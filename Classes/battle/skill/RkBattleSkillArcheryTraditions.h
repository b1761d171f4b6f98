#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// Aimed fire: the squad's shots do "speed" times their damage while armed.
// Each of the "ammos" uses arms it for "att_angle" seconds; counted aimed
// shots end it early after "hit" of them.
class RkBattleSkillArcheryTraditions : public RkBattleSkillBase {
public:
    ~RkBattleSkillArcheryTraditions() override;
    void create(RkBattlePlayer* /*layout*/) override {}
    void doNormalSkill() override;
    void doSkill() override;
    void leaveSoldier() override;
    void onAttack(engine::Ref* sender);
    // Ends the aimed fire and its timer.
    void attackCountTimer(float dt);

    int getUseCount() const { return _uses; }
    int getShotCount() const { return _shots; }

private:
    void unbind();

    RkBattleSoldier* _bound = nullptr;
    int _uses = 0;
    int _shots = 0;
};
