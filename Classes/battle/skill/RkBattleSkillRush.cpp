/*
 * Puts the battle into charge mode for the squad's side, switches the cloaking map off and
 * uncovers the players the world lists. The sound plays even when there is no world or squad to
 * act on.
 */
#include "Classes/battle/skill/RkBattleSkillRush.h"

#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

void RkBattleSkillRush::doSkill() {
    RkBattleSkillBase::doSkill();
    RkUtility::playEffect("rush");
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world || !getSoldier()) return;
    world->setChargeMode(1);
    world->setChargeSide(getSoldier()->side);
    world->setCloakingMap(0);
    // The loop walks its own list, so changes to the world's list cannot disturb it.
    const std::vector<RkBattlePlayer*> everyone = world->getPlayers();
    for (RkBattlePlayer* member : everyone) {
        if (RkBattleSoldier* squad = member->getBattleSoldier())
            squad->getBuffers().removeBuffer(kCloakingBuffer);
        member->setOpacity(255);
    }
}
