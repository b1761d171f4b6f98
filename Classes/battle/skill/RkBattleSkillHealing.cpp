/*
 * Slowly heals the squad's first member from a repeating timer. doNormalSkill starts the timer,
 * and reloadBuffer adds HP while `_total` is below the row's limit.
 */
#include "Classes/battle/skill/RkBattleSkillHealing.h"

#include <algorithm>

#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"

namespace {
const char* const kReloadKey = "healing_reload";
}

void RkBattleSkillHealing::doNormalSkill() {
    if (!getRow()) return;
    scheduleEvery(kReloadKey, getRow()->speed.get(), [this](float dt) { reloadBuffer(dt); });
}

void RkBattleSkillHealing::reloadBuffer(float /*dt*/) {
    RkSkillTemplate* skill = getRow();
    RkBattleSoldier* squad = getSoldier();
    if (!skill || !squad || squad->getPlayers().empty()) return;
    RkBattlePlayer* member = squad->getPlayers().front();
    if (!member->getAttributes() || member->hp.get() <= 0 || member->isDying()) return;
    const int missing = member->getAttributes()->getHp() - member->hp.get();
    const int total = skill->hp.get();
    if (missing <= 0 || _total >= total) return;
    // The last portion is cut to the limit: with "hp" 100, "att" 30 and 90 already healed, it is
    // 10.
    const int amount = _total + skill->att.get() < total ? skill->att.get() : total - _total;
    const int added = std::max(0, std::min(amount, missing));
    member->hp.add(added);
    member->updateHP();
    // Counts what was really added, so a portion cut by the maximum HP uses up less of the limit.
    _total += added;
}
