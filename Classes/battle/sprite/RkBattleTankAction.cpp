/*
 * Puts a vehicle's orders into its sprite's animation queue through toQueue(). Moving, firing and
 * dying first empty the current queue, so the old order's animations do not hold up the new one;
 * await() leaves it in place. None of the orders acts while ready() is false.
 */
#include "Classes/battle/sprite/RkBattleTankAction.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"

void RkBattleTankAction::play() {
    if (ready()) _sprite->run(kAnimationDefault, _member->getFacing());
}

void RkBattleTankAction::moveAdvance(bool toCurrent, const engine::Vec2& point) {
    if (!ready() || isZero(point)) return;
    _member->setMovePoint(point);
    _sprite->clear();
    toQueue(toCurrent, {kAnimationWalk});
    _member->setSpeed(kSpeedWalk);
}

void RkBattleTankAction::attack(const engine::Vec2& /*point*/) {
    if (!ready()) return;
    _sprite->clear();
    toQueue(false, {kAnimationFireStanding, kAnimationDefault});
}

void RkBattleTankAction::await() {
    if (ready()) toQueue(false, {kAnimationDefault});
}

void RkBattleTankAction::die() {
    if (!ready()) return;
    _sprite->clear();
    toQueue(true, {kAnimationDie});
}
