/*
 * Shows the progress circle for the row's "speed" seconds, then gives the members posture 1 and
 * calls layMine where the squad's first living member stands.
 */
#include "Classes/battle/skill/RkBattleSkillBuildFort.h"

#include "Classes/battle/skill/RkBattleSkillMines.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/data/RkSkillData.h"

void RkBattleSkillBuildFort::doSkill() {
    if (!getRow() || !getAnchor()) return;
    RkBattleSkillBase::doSkill();
    onPlayWaiting(getRow()->speed.get());
    operateAll();
}

void RkBattleSkillBuildFort::onPlayAnimationEndEvent(engine::Ref* /*sender*/) {
    shiftAll(1);
    // Looked up again, since the member that showed the circle may have died.
    if (RkBattlePlayer* anchor = getAnchor())
        RkBattleSkillMines::layMine(getSoldier(), anchor->getPosition(), kTrigger, kDamage, kRadius,
                                    nullptr);
}
