/*
 * Moves the map view to the anchor member's position; without a world or an anchor the view stays
 * put.
 */
#include "Classes/battle/skill/RkBattleSkillMoveScreenCenter.h"

#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"

void RkBattleSkillMoveScreenCenter::doSkill() {
    RkBattleSkillBase::doSkill();
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkBattlePlayer* anchor = getAnchor();
    if (world && anchor) world->moveMap(anchor->getPosition());
}
