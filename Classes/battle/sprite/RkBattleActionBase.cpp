/*
 * Picks the animator for a weapon kind and side, and holds the shared steps from which subclasses
 * build their verbs. A step usually checks ready(), sets the move point or speed on the member and
 * queues animation types on the sprite. The verbs here are mostly empty, so a subclass overrides
 * just what its unit can do. init must come before toQueue and the posture readers, which use the
 * sprite without a check.
 */
#include "Classes/battle/sprite/RkBattleActionBase.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkBattleCHNCivilianAction.h"
#include "Classes/battle/sprite/RkBattleCHNJournalistAction.h"
#include "Classes/battle/sprite/RkBattleCHNMedicalAction.h"
#include "Classes/battle/sprite/RkBattleCHNRocketTubeAction.h"
#include "Classes/battle/sprite/RkBattleFighterAction.h"
#include "Classes/battle/sprite/RkBattleFortAction.h"
#include "Classes/battle/sprite/RkBattleMachineGunAction.h"
#include "Classes/battle/sprite/RkBattleOtherObjectAction.h"
#include "Classes/battle/sprite/RkBattleRoleAction.h"
#include "Classes/battle/sprite/RkBattleTankAction.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "engine/Node.h"

void RkBattleActionBase::moveAdvance(bool /*toCurrent*/, const engine::Vec2& /*point*/) {}
void RkBattleActionBase::run(const engine::Vec2& /*point*/) {}
void RkBattleActionBase::attack(const engine::Vec2& /*point*/) {}
void RkBattleActionBase::shifted(int /*posture*/) {}
void RkBattleActionBase::await() {}
void RkBattleActionBase::bombRelease() {}
void RkBattleActionBase::retreat() {}
void RkBattleActionBase::die() {}
void RkBattleActionBase::alert(const engine::Vec2& /*point*/) {}
void RkBattleActionBase::alert() {}
void RkBattleActionBase::call() {}
bool RkBattleActionBase::operation() {
    return true;
}
void RkBattleActionBase::play() {}

// Hides the member's node and also moves the outer node far off the map, each only if it exists.
void RkBattleActionBase::hide() {
    if (!_member) return;
    if (engine::Node* node = _member->getMemberNode()) node->setVisible(false);
    if (engine::Node* outer = _member->getOuterNode())
        outer->setPosition(engine::Vec2(999999.f, 999999.f));
}

// play() is virtual and reads both pointers, so they are stored first.
void RkBattleActionBase::init(RkSpritePlayer* sprite, RkBattleActionMember* member) {
    _sprite = sprite;
    _member = member;
    play();
}

// Works on the animation type, not on the posture: 14 and 27 allow waiting, while 15 to 20 and 24
// to 26 do not.
bool RkBattleActionBase::canAwait(int type) {
    return (type >= 2 && type <= 14) || (type >= 21 && type <= 23) || type == 27 || type == 28;
}

bool RkBattleActionBase::canAwait() const {
    return _sprite && canAwait(_sprite->getCurrentType());
}

// The order of the tests decides. Kinds 1000 and 2000 are matched before the side matters, while
// 400 to 500 need one of the three known sides. Kind 150 gives a machine gun for the own or enemy
// side but a plain object for the neutral one, and kind 3 gives a rocket tube only for the own
// side.
std::unique_ptr<RkBattleActionBase> RkBattleActionBase::create(int weaponKind, int side) {
    const bool ownSide = side == kSideOwn;
    const bool machineGun = weaponKind >= 101 && weaponKind <= 199;
    if (weaponKind >= 400 && weaponKind <= 500) {
        if (side == kSideOwn || side == kSideEnemy || side == kSideNeutral)
            return std::make_unique<RkBattleTankAction>();
        return nullptr;
    }
    if (weaponKind == 1000) return std::make_unique<RkBattleFortAction>();
    if (weaponKind == 2000) return std::make_unique<RkBattleFighterAction>();
    if (side == kSideEnemy) {
        if (machineGun) return std::make_unique<RkBattleMachineGunAction>();
        return std::make_unique<RkBattleUSASoldierAction>();
    }
    if (side == kSideNeutral) return std::make_unique<RkBattleOtherObjectAction>();
    if (!ownSide) return nullptr;
    if (machineGun) return std::make_unique<RkBattleMachineGunAction>();
    switch (weaponKind) {
        case 3:
            return std::make_unique<RkBattleCHNRocketTubeAction>();
        case 50:
            return std::make_unique<RkBattleCHNJournalistAction>();
        case 51:
            return std::make_unique<RkBattleCHNMedicalAction>();
        case 52:
            return std::make_unique<RkBattleCHNCivilianAction>();
        default:
            return std::make_unique<RkBattleCHNSoldierAction>();
    }
}

void RkBattleActionBase::toQueue(bool toCurrent, const std::vector<int>& list) {
    _sprite->addAnimation(toCurrent, list);
}

int RkBattleActionBase::targetPosture() const {
    return _sprite->getTargetPosture();
}

// Derived from the animation now showing, so it can differ from the target posture while a change
// is still to come.
int RkBattleActionBase::currentPosture() const {
    return RkUtility::getPosture(_sprite->getCurrentType());
}

void RkBattleActionBase::alertTo(const engine::Vec2& point) {
    // A state above alert is left as it is, so a member further along is not pulled back to alert.
    if (!ready() || _member->getSoldierState() > kSoldierAlert) return;
    _member->setSoldierState(kSoldierAlert);
    _member->resetAlertTime();
    _member->raiseAlertEvent();
    // Goes through the virtual moveAdvance, so each unit approaches in its own way.
    if (!isZero(point) && !_member->hasFoe()) moveAdvance(false, point);
}

void RkBattleActionBase::dieWith(int type) {
    if (!ready()) return;
    // Emptied first so that no earlier animation plays before the death.
    _sprite->clear();
    _sprite->appendCurrent(type);
}

void RkBattleActionBase::walkTo(bool toCurrent, const engine::Vec2& point, bool standUpFirst) {
    if (!ready() || isZero(point)) return;
    _member->setMovePoint(point);
    _member->setSpeed(kSpeedWalk);
    // Any posture other than standing gets the stand-up animation first; without the flag the walk
    // starts directly.
    if (standUpFirst && currentPosture() != kPostureStanding) {
        toQueue(toCurrent, {kAnimationCrouchToStand, kAnimationWalk});
    } else {
        toQueue(toCurrent, {kAnimationWalk});
    }
}

void RkBattleActionBase::runTo(const engine::Vec2& point) {
    if (!ready() || isZero(point)) return;
    _member->setSpeed(kSpeedRun);
    // The queue is emptied before the run is added, so the run does not wait behind older
    // animations.
    _sprite->clear();
    toQueue(true, {kAnimationRun});
    _member->setMovePoint(point);
    _member->findPath(point);
}

void RkBattleActionBase::pathTo(const engine::Vec2& point) {
    if (!ready() || isZero(point)) return;
    _member->setMovePoint(point);
    _member->findPath(point);
    // The move uses the subclass's own gait, so for units that only walk a run ends up as a walk.
    moveAdvance(false, point);
}

// Only the two changes between standing and crouching have animations. For any other pair the list
// stays empty and is still sent to the pending queue; clearAlways then decides whether the current
// queue is emptied too.
void RkBattleActionBase::shiftStandOrCrouch(int posture, bool clearAlways) {
    if (!ready()) return;
    // Read before the clear below, while the current type still tells where the change starts.
    const int from = currentPosture();
    std::vector<int> list;
    if (from == kPostureStanding && posture == kPostureCrouching) {
        list = {kAnimationStandToCrouch, kAnimationCrouchIdle};
    } else if (from == kPostureCrouching && posture == kPostureStanding) {
        list = {kAnimationCrouchToStand, kAnimationStandIdle};
    }
    if (clearAlways || !list.empty()) _sprite->clear();
    toQueue(false, list);
}

// A posture other than standing or crouching has no idle here, so the queue is cleared and nothing
// is added.
void RkBattleActionBase::awaitInPosture() {
    if (!ready()) return;
    _sprite->clear();
    switch (currentPosture()) {
        case kPostureStanding:
            toQueue(false, {kAnimationStandIdle});
            break;
        case kPostureCrouching:
            toQueue(false, {kAnimationCrouchIdle});
            break;
        default:
            break;
    }
}
