/*
 * Lays a mine at the end of a wait. doSkill checks the allowance and starts the wait, and
 * onPlayAnimationEndEvent lays the mine through layMine and frees the squad. `ready` is false
 * between the two, which blocks a second start.
 */
#include "Classes/battle/skill/RkBattleSkillMines.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/effect/RkEffectsMines.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"

void RkBattleSkillMines::doSkill() {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    // The allowance limits the layout editor only; in other modes the count is not looked at.
    if (world && world->getWorldMode() == RkBattleWorldAccess::kModeEditor &&
        world->getMineCount() < 1) {
        showNotice("PVP_MINE_COUNT_LACK");
        return;
    }
    if (!ready || isSkillDoing() || !getRow() || !getAnchor()) return;
    // Whatever the squad was doing ends before this skill becomes the current one.
    stopSkill();
    stopMove();
    setCurrSkill();
    ready = false;
    onPlayWaiting(getRow()->speed.get());
    // Starting to lay a mine ends the squad's cloaking.
    getSoldier()->getBuffers().removeBuffer(kCloakingBuffer);
    operateAll();
}

void RkBattleSkillMines::onPlayAnimationEndEvent(engine::Ref* /*sender*/) {
    ready = true;
    // The base step runs here, once the wait is over, not at the tap.
    RkBattleSkillBase::doSkill();
    shiftAll(2);
    RkBattlePlayer* anchor = getAnchor();
    RkSkillTemplate* skill = getRow();
    if (anchor && skill) {
        // Uses the anchor's position at the end of the wait.
        layMine(getSoldier(), anchor->getPosition(), static_cast<float>(skill->hit.get()),
                skill->att.get(), static_cast<float>(skill->att_angle.get()), getEffectRow());
        RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
        if (world && world->getWorldMode() == RkBattleWorldAccess::kModeEditor)
            world->setMineCount(world->getMineCount() - 1);
    }
    removeSelfSkillBySoldier();
}

RkEffectsMines* RkBattleSkillMines::layMine(RkBattleSoldier* squad, const engine::Vec2& point,
                                            float trigger, int damage, float radius,
                                            RkSkillLevelTemplate* row) {
    if (!squad) return nullptr;
    RkEffectsMines* mine = RkEffectsMines::create(kMinePicture);
    if (!mine) return nullptr;
    // All figures and the position are set before the mine is loaded.
    mine->skillRow = row;
    mine->side = squad->side;
    mine->triggerRange = trigger;
    mine->attack = damage;
    mine->blastRadius = radius;
    mine->setPosition(point);
    mine->loadJsonWithUI();
    return mine;
}
