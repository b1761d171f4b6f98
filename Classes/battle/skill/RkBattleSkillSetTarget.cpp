/*
 * Makes this skill current and flags the squad for ordering, but only when it has one.
 */
#include "Classes/battle/skill/RkBattleSkillSetTarget.h"

#include "Classes/battle/unit/RkBattleSoldier.h"

void RkBattleSkillSetTarget::doSkill() {
    RkBattleSkillBase::doSkill();
    if (!getSoldier()) return;
    setCurrSkill();
    getSoldier()->targetOrdered = true;
    getSoldier()->orderState = 1;
}
