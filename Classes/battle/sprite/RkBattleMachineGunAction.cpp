/*
 * Animates a crew that walks standing and fires crouched, with a timed wait between the two.
 * moveAdvance and await fill the member's waiting list and start its timer; the member then feeds
 * that list to the sprite. While the timer runs, neither starts another wait.
 */
#include "Classes/battle/sprite/RkBattleMachineGunAction.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"

void RkBattleMachineGunAction::play() {
    if (ready()) _sprite->run(kAnimationStandIdle, _member->getFacing());
}

void RkBattleMachineGunAction::moveAdvance(bool toCurrent, const engine::Vec2& point) {
    if (!ready() || isZero(point)) return;
    _member->setMovePoint(point);
    // The new point is already stored, so an order given during the wait changes the goal without
    // restarting the wait.
    if (_member->isWaiting()) return;
    _member->setSpeed(kSpeedWalk);
    if (currentPosture() == kPostureStanding) {
        toQueue(toCurrent, {kAnimationWalk});
        return;
    }
    // The gun is set up: the crew stands when the wait ends, then walks.
    std::vector<int>& waiting = _member->getWaitingAnimations();
    // Appended after whatever the list already holds, with the none type closing the sequence.
    waiting.insert(waiting.end(), {kAnimationStandIdle, kAnimationWalk, kAnimationNone});
    _member->setHeldMove(toCurrent);
    _member->waitingTime(kSetUpSeconds);
}

void RkBattleMachineGunAction::run(const engine::Vec2& point) {
    pathTo(point);
}

void RkBattleMachineGunAction::attack(const engine::Vec2& /*point*/) {
    if (ready()) toQueue(false, {kAnimationFireCrouched, kAnimationCrouchIdle});
}

void RkBattleMachineGunAction::shifted(int posture) {
    if (!ready()) return;
    // Only standing and crouching have an idle below, so higher posture values are brought down to
    // crouching.
    if (posture > kPostureCrouching) posture = kPostureCrouching;
    // No change animation: the crew is shown in the posture at once.
    _sprite->setCurrentPosture(posture);
    _sprite->setTargetPosture(posture);
    if (posture == kPostureStanding) toQueue(false, {kAnimationStandIdle});
    if (posture == kPostureCrouching) toQueue(false, {kAnimationCrouchIdle});
}

void RkBattleMachineGunAction::await() {
    if (!ready() || _member->isWaiting() || currentPosture() != kPostureStanding) return;
    // The crew stands idle during the wait and shows the crouch only when it ends.
    _sprite->clear();
    toQueue(false, {kAnimationStandIdle});
    // Overwrites a held move left by an earlier moveAdvance.
    _member->setHeldMove(false);
    std::vector<int>& waiting = _member->getWaitingAnimations();
    waiting.insert(waiting.end(), {kAnimationCrouchIdle, kAnimationNone});
    _member->waitingTime(kSetUpSeconds);
}

void RkBattleMachineGunAction::die() {
    dieWith(kAnimationDieCrouched);
}

void RkBattleMachineGunAction::alert(const engine::Vec2& point) {
    alertTo(point);
}
