/*
 * Announces the use, then gives the squad's members, living or not, the state
 * kSoldierWithdrawOrdered.
 */
#include "Classes/battle/skill/RkBattleSKillRetreat.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/unit/RkBattlePlayer.h"

void RkBattleSKillRetreat::doSkill() {
    RkBattleSkillBase::doSkill();
    forEachMember([](RkBattlePlayer* member) { member->setSoldierState(kSoldierWithdrawOrdered); });
}
