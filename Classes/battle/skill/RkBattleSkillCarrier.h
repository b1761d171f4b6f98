#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

// The skills whose effect does the work: each use makes the effect, gives
// it the squad and the skill's figures, and plays it.
template <class Effect>
class RkBattleSkillCarrier : public RkBattleSkillBase {
public:
    void doSkill() override {
        RkBattleSkillBase::doSkill();
        if (!getSoldier()) return;
        Effect* effect = Effect::create();
        if (!effect) return;
        effect->squad = getSoldier();
        effect->skillRow = getEffectRow();
        effect->play();
    }
};
