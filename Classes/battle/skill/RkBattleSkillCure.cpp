/*
 * Heals in two stages. doSkill starts the wait, and onPlayAnimationEndEvent does the healing at
 * its end and frees the squad. `ready` is false in between, so a tap during the wait is ignored.
 */
#include "Classes/battle/skill/RkBattleSkillCure.h"

#include <algorithm>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"

void RkBattleSkillCure::doSkill() {
    if (!ready || !getRow() || !getAnchor()) return;
    ready = false;
    RkBattleSkillBase::doSkill();
    onPlayWaiting(getRow()->speed.get());
    stopFightingAndOperate();
    setCurrSkill();
}

void RkBattleSkillCure::onPlayAnimationEndEvent(engine::Ref* /*sender*/) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkBattleSoldier* squad = getSoldier();
    RkSkillTemplate* skill = getRow();
    const std::vector<RkBattlePlayer*> healers = members();
    if (world && squad && skill) {
        const int reach = skill->att_angle.get();
        // A copy, so the loop holds even if the world's list changes meanwhile.
        const std::vector<RkBattlePlayer*> everyone = world->getPlayers();
        for (RkBattlePlayer* unit : everyone) {
            if (unit->hp.get() <= 0 || unit->side != squad->side || !unit->getAttributes())
                continue;
            // Takes the first member in list order within reach, not the nearest, and stops there,
            // so several healers never add up on one unit. The distance is cut to a whole number:
            // 100.9 still counts as 100.
            auto healer = std::find_if(healers.begin(), healers.end(), [&](RkBattlePlayer* m) {
                return static_cast<int>(m->getPosition().distance(unit->getPosition())) <= reach;
            });
            if (healer == healers.end()) continue;
            // Whole-number arithmetic: "att" 30 with a roll of 75 gives 2250 / 100 = 22.
            int amount = skill->att.get() * RkUtility::random(50, 100) / 100;
            // HP above the maximum (an aura's HP taken back) is left as it
            // is: a cure never lowers it.
            amount = std::max(0, std::min(amount, unit->getAttributes()->getHp() - unit->hp.get()));
            unit->hp.add(amount);
            unit->updateHP();
            if ((*healer)->getAttributes()) (*healer)->getAttributes()->hitCount.add(1);
            squad->addHit();
        }
    }
    for (RkBattlePlayer* member : healers) {
        std::vector<RkBattlePlayer*> enemies;
        if (world)
            world->getPlayerByPointAndRange(enemies, member->getPosition(),
                                            static_cast<float>(member->getAIRange()), kSideEnemy);
        // Members go on with action 2 if an enemy is in their AI range, otherwise with 1.
        if (member->getBattleAction()) member->getBattleAction()->shifted(enemies.empty() ? 1 : 2);
    }
    removeSelfSkillBySoldier();
    ready = true;
}
