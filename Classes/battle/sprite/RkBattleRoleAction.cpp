/*
 * Animates foot soldiers by their target posture, which shifted sets and the other verbs read to
 * pick a list. moveAdvance and run hand over to each other depending on foe and suppression.
 * addWaiting adds varied filler animations to the end of several lists, so that soldiers do not
 * all idle alike.
 */
#include "Classes/battle/sprite/RkBattleRoleAction.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"

void RkBattleRoleAction::play() {
    if (!ready()) return;
    // The target posture is set along with the first animation, so later verbs start from
    // crouching.
    _sprite->setTargetPosture(kPostureCrouching);
    _sprite->run(kAnimationCrouchIdle, _member->getFacing());
}

void RkBattleRoleAction::shifted(int posture) {
    // Only records the wish; the next verb that reads the target posture shows it.
    if (ready()) _sprite->setTargetPosture(posture);
}

void RkBattleRoleAction::moveAdvance(bool toCurrent, const engine::Vec2& point) {
    if (!ready() || isZero(point)) return;
    _member->setMovePoint(point);
    // run returns here only when suppression is above 1, the opposite of this test, so the two do
    // not call each other endlessly. At level 1 with a foe the soldier runs; at level 2 it moves
    // in its posture.
    if (_member->hasFoe() && _member->getSuppressionLevel() <= 1) {
        run(point);
        return;
    }
    switch (targetPosture()) {
        case kPostureCrouching:
            _sprite->clear();
            toQueue(toCurrent, {kAnimationCrouchedMove});
            _member->setSpeed(kSpeedCrouched);
            break;
        case kPostureLying:
            _sprite->clear();
            toQueue(toCurrent, {kAnimationCrawl});
            _member->setSpeed(kSpeedCrawl);
            break;
        case kPostureStanding:
            _sprite->clear();
            toQueue(toCurrent, {kAnimationWalk});
            _member->setSpeed(kSpeedWalk);
            break;
        default:
            break;
    }
}

void RkBattleRoleAction::run(const engine::Vec2& point) {
    if (!ready() || isZero(point)) return;
    if (_member->getSuppressionLevel() > 1) {
        _member->setMovePoint(point);
        _member->findPath(point);
        // Under heavier suppression the soldier follows a path but keeps the gait of its posture
        // instead of running.
        moveAdvance(true, point);
        return;
    }
    // Set before the run, so that the soldier's next posture-based verb uses crouching.
    shifted(kPostureCrouching);
    runTo(point);
}

void RkBattleRoleAction::attack(const engine::Vec2& point) {
    if (!ready()) return;
    // A given point means closing in: the soldier moves and does not fire in this call.
    if (!isZero(point)) {
        moveAdvance(false, point);
        return;
    }
    switch (targetPosture()) {
        case kPostureCrouching:
            _sprite->clear();
            toQueue(false, {kAnimationFireCrouched, kAnimationAfterCrouchedShot});
            break;
        case kPostureLying:
            _sprite->clear();
            toQueue(false, {kAnimationFireLying, kAnimationLieIdle});
            break;
        case kPostureStanding:
            _sprite->clear();
            toQueue(false, {kAnimationFireStanding, kAnimationAfterStandingShot});
            break;
        default:
            break;
    }
}

void RkBattleRoleAction::await() {
    // Animations that do not permit waiting are left to finish, and the queues stay untouched.
    if (!ready() || !canAwait()) return;
    std::vector<int> list;
    switch (targetPosture()) {
        case kPostureCrouching:
            _sprite->clear();
            list.push_back(kAnimationCrouchIdle);
            addWaiting(list);
            break;
        case kPostureLying:
            _sprite->clear();
            list.push_back(kAnimationLieIdle);
            break;
        case kPostureStanding: {
            _sprite->clear();
            const int state = _member->getSoldierState();
            if (state != kSoldierAlert && state != kSoldierInBattle) {
                list.push_back(kAnimationStandIdle);
            } else {
                // An alert or fighting soldier gets the varied filler instead of the plain
                // standing idle.
                addWaiting(list);
            }
            break;
        }
        default:
            break;
    }
    toQueue(false, list);
}

void RkBattleRoleAction::bombRelease() {
    if (!ready()) return;
    std::vector<int> list{kAnimationThrow};
    addWaiting(list);
    toQueue(false, list);
}

void RkBattleRoleAction::retreat() {
    if (!ready()) return;
    // Directions run from 1 to 8 in a circle, so half a turn is 4: direction 3 gives 7, and 6
    // gives 10, which wraps to 2.
    int opposite = _sprite->getDirection() + 4;
    if (opposite > 8) opposite -= 8;
    shifted(kPostureStanding);
    _member->setSpeed(kSpeedRun);
    std::vector<int> list{kAnimationRun};
    addWaiting(list);
    toQueue(false, list);
    // The distance is the AI's range, so without AI it is 0. No path is searched here.
    _member->setMovePoint(RkUtility::getAlertPointByDirection(
        _member->getMapPosition(), static_cast<float>(_member->getAIRange()), opposite));
}

// The death animation follows the target posture, even if the change to it has not been shown yet.
void RkBattleRoleAction::die() {
    if (!ready()) return;
    switch (targetPosture()) {
        case kPostureCrouching:
            dieWith(kAnimationDieCrouched);
            break;
        case kPostureLying:
            dieWith(kAnimationDieLying);
            break;
        case kPostureStanding:
            dieWith(kAnimationDie);
            break;
        default:
            break;
    }
}

void RkBattleRoleAction::alert(const engine::Vec2& point) {
    alertTo(point);
}

void RkBattleRoleAction::alert() {
    if (!ready()) return;
    // A member walking off the map stays on its way: the end of a leg of
    // its walk, or its squad forming up, does not call it back.
    if (isWithdrawState(_member->getSoldierState())) return;
    _member->setSoldierState(kSoldierAlert);
    std::vector<int> list;
    addWaiting(list);
    toQueue(false, list);
}

void RkBattleRoleAction::call() {
    if (!ready()) return;
    // The call cuts off what is playing, then the soldier crouches down and idles.
    _sprite->clear();
    std::vector<int> list{kAnimationCall, kAnimationStandToCrouch, kAnimationCrouchIdle};
    addWaiting(list);
    toQueue(false, list);
}

bool RkBattleRoleAction::operation() {
    if (!ready()) return true;
    shifted(kPostureCrouching);
    // Added to the current queue rather than replacing the pending one.
    toQueue(true, {kAnimationCrouchIdle});
    return true;
}

// Appends to the caller's list and keeps what is there. Under fire, a first draw of 29 or less
// adds a single crouched idle. Otherwise a second draw n sets the length: 7 adds seven after-shot
// animations, and 2 adds one default animation. In formation state 2 the count is used as drawn,
// so 2 adds two and 0 adds nothing.
void RkBattleRoleAction::addWaiting(std::vector<int>& list) {
    if (!_member) return;
    const int r = RkUtility::random(0, 100);
    if (r <= 29 && _member->getFightState() == kFightUnderFire) {
        list.push_back(kAnimationCrouchIdle);
        return;
    }
    const int n = RkUtility::random(0, 10);
    if (n > 2 || _member->getFormationState() == 2) {
        list.insert(list.end(), static_cast<size_t>(n), kAnimationAfterCrouchedShot);
    } else {
        list.push_back(kAnimationDefault);
    }
}
