#include "Classes/battle/skill/RkBattleSkillSetTarget.h"

#include "Classes/battle/unit/RkBattleSoldier.h"

void RkBattleSkillSetTarget::doSkill() {
    RkBattleSkillBase::doSkill();
    if (!getSoldier()) return;
    setCurrSkill();
    getSoldier()->targetOrdered.set(true);
    getSoldier()->orderState.set(1);
}
