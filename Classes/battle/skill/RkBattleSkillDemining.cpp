/*
 * Clears mines in two stages. doSkill starts the wait and puts the squad to work; at its end
 * onPlayAnimationEndEvent picks the battle or the editor rule by the world's mode. Both rules
 * gather the mines first, test each against the members' positions at that moment and remove it
 * through takeOff.
 */
#include "Classes/battle/skill/RkBattleSkillDemining.h"

#include <algorithm>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/effect/RkEffectsMines.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"

namespace {

// Builds a separate list, so the callers can take mines off while looping without depending on the
// world's own list of effects.
std::vector<RkEffectsMines*> minesOnMap(RkBattleWorldAccess* world) {
    std::vector<RkEffectsMines*> mines;
    for (RkEffectsBase* effect : world->getEffects()) {
        if (auto* mine = dynamic_cast<RkEffectsMines*>(effect)) mines.push_back(mine);
    }
    return mines;
}

// Some sapper stands within reach of the mine.
bool withinReach(const std::vector<RkBattlePlayer*>& sappers, RkEffectsMines* mine, float reach) {
    return std::any_of(sappers.begin(), sappers.end(), [&](RkBattlePlayer* sapper) {
        return sapper->getPosition().distance(mine->position()) <= reach;
    });
}

void takeOff(RkBattleWorldAccess* world, RkEffectsMines* mine) {
    // Marked as finished before the world is told of the end.
    mine->finished = true;
    world->onPlayEffectEnd(mine);
}

}  // namespace

void RkBattleSkillDemining::doSkill() {
    // A second tap while the circle runs would clear twice.
    if (isWaiting() || !getRow() || !getAnchor()) return;
    RkBattleSkillBase::doSkill();
    onPlayWaiting(getRow()->speed.get());
    stopFightingAndOperate();
    setCurrSkill();
}

void RkBattleSkillDemining::onPlayAnimationEndEvent(engine::Ref* /*sender*/) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (world && getRow() && getSoldier()) {
        if (world->getWorldMode() == RkBattleWorldAccess::kModeEditor)
            clearInEditor();
        else
            clearInBattle();
    }
    // Runs even when nothing could be cleared, so the squad does not stay at work with the skill
    // still chosen.
    shiftAll(1);
    removeSelfSkillBySoldier();
}

void RkBattleSkillDemining::clearInBattle() {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    const float reach = static_cast<float>(getRow()->att_angle.get());
    const int chance = getRow()->att.get();
    const int otherSide = getSoldier()->side == kSideOwn ? kSideEnemy : kSideOwn;
    const std::vector<RkBattlePlayer*> sappers = members();
    for (RkEffectsMines* mine : minesOnMap(world)) {
        if (mine->side != otherSide) continue;
        // One roll for each mine, however many sappers are near, and none for a mine out of reach.
        // With "att" 30, rolls of 1 to 30 clear it; 0 never does and 100 always does.
        if (withinReach(sappers, mine, reach) && RkUtility::random(1, 100) <= chance)
            takeOff(world, mine);
    }
}

// Unlike the battle rule, this has no side test and no roll.
void RkBattleSkillDemining::clearInEditor() {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    const float reach = static_cast<float>(getRow()->att_angle.get());
    const std::vector<RkBattlePlayer*> sappers = members();
    for (RkEffectsMines* mine : minesOnMap(world)) {
        if (!withinReach(sappers, mine, reach)) continue;
        takeOff(world, mine);
        // The counterpart of the mine skill, which takes one off this count when it lays a mine in
        // the editor.
        world->setMineCount(world->getMineCount() + 1);
    }
}
