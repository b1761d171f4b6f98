/*
 * Sets the squad's aura range bonus; it is set, not added, so a repeat does not stack.
 */
#include "Classes/battle/skill/RkBattleSkillCommand.h"

#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"

void RkBattleSkillCommand::create(RkBattlePlayer* /*layout*/) {}

void RkBattleSkillCommand::doNormalSkill() {
    if (getSoldier() && getRow()) getSoldier()->auraRangeBonus.set(getRow()->att_angle.get());
}
