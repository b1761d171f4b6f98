/*
 * Runs a grenade throw from tap to release. doSkill makes this the current skill while throws
 * remain, moveToPoint stores the target and throws or walks, and playAction starts the release.
 * The squad's throw count then calls onThrown, which ends the skill.
 */
#include "Classes/battle/skill/RkBattleSkillDropBomb.h"

#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/skill/RkBattleSkillApproach.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"

RkBattleSkillDropBomb::~RkBattleSkillDropBomb() {
    unbind();
}

void RkBattleSkillDropBomb::doNormalSkill() {
    if (!getSoldier() || _bound) return;
    // Remembered so that unbind releases the listener from the same squad it was added to; it also
    // stops a second call from listening twice.
    _bound = getSoldier();
    _bound->throwCount.event.addEvent(this, &RkBattleSkillDropBomb::onThrown);
}

void RkBattleSkillDropBomb::leaveSoldier() {
    unbind();
    RkBattleSkillBase::leaveSoldier();
}

void RkBattleSkillDropBomb::unbind() {
    if (_bound) _bound->throwCount.event.releaseEvent(this);
    _bound = nullptr;
}

void RkBattleSkillDropBomb::onThrown(engine::Ref* /*sender*/) {
    _aimed = false;
    removeSelfSkillBySoldier();
}

void RkBattleSkillDropBomb::doSkill() {
    RkBattleSkillBase::doSkill();
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkBattleSoldier* selected = world ? world->getSelectedSoldier() : nullptr;
    if (selected && selected->getCurrSkill() == this) return;
    // With "ammos" 3, counts of 0, 1 and 2 let the skill start and 3 does not.
    if (getSoldier() && getRow() && getSoldier()->throwCount.get() < getRow()->ammos.get())
        setCurrSkill();
}

bool RkBattleSkillDropBomb::moveToPoint(const engine::Vec2& point) {
    RkBattlePlayer* thrower = getAnchor();
    if (!thrower || !getRow()) return false;
    RkBattleSkillBase::moveToPoint(point);
    thrower->throwPoint = point;
    getSoldier()->throwPoint = point;
    // Must be set before playAction, which does nothing without it.
    _aimed = true;
    RkBattleSkillApproach::Step step =
        RkBattleSkillApproach::toward(thrower->getPosition(), point, getRow()->detect_range.get());
    if (step.inRange) {
        thrower->lookPoint(point);
        playAction();
    } else {
        getSoldier()->moveTo(true, step.standPoint);
    }
    return true;
}

void RkBattleSkillDropBomb::playAction() {
    RkBattlePlayer* thrower = getAnchor();
    if (!_aimed || !thrower) return;
    // Cleared before the release, so another member's arrival cannot start a second throw.
    _aimed = false;
    if (thrower->getBattleAction()) thrower->getBattleAction()->bombRelease();
}
