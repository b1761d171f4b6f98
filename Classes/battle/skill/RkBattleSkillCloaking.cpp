/*
 * Toggles cloaking on each use. A squad whose buffers report cloaking loses that buffer and
 * returns to full opacity; otherwise a new effect is given the squad and row, played, and the
 * members drawn at 125 of 255.
 */
#include "Classes/battle/skill/RkBattleSkillCloaking.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/effect/RkEffectsCloaking.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

void RkBattleSkillCloaking::doSkill() {
    RkBattleSkillBase::doSkill();
    RkBattleSoldier* squad = getSoldier();
    if (!squad) return;
    forEachMember([](RkBattlePlayer* member) { member->setCascadeOpacityEnabled(true); });
    // Stays 255 if no effect could be made.
    int opacity = 255;
    if (squad->getBuffers().canCloaking()) {
        squad->getBuffers().removeBuffer(kCloakingBuffer);
    } else if (RkEffectsCloaking* effect = RkEffectsCloaking::create()) {
        effect->squad = squad;
        effect->skillRow = getEffectRow();
        effect->play();
        opacity = kCloakedOpacity;
    }
    forEachMember(
        [opacity](RkBattlePlayer* member) { member->setOpacity(static_cast<uint8_t>(opacity)); });
}
