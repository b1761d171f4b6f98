/*
 * Turns a decision of the shared unit AI into infantry behaviour, and holds RkBatAIBase steps that
 * the tank AI uses as well. Each getAction() asks the base first and goes further when the answer
 * is 1: infantry runs roleDecision(), enemy infantry adds enemyLeaderDecision(), and rocket tubes
 * run the state machine in newAction(). That machine starts with beginStateStep(), which fills in
 * world, squad and state, and calls chargeStep() after the state's own work. The steps share the
 * owner's battle state, target and final point.
 */
#include "Classes/battle/ai/RkBattleRoleAI.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/ai/RkBattleAIManager.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

namespace {
constexpr int kSetTargetSkill = 14;
constexpr float kRegroupDistance = 60.f;
}  // namespace

int RkBattleRoleAI::getAction(float dt) {
    const int answer = RkBatAIBase::getAction(dt);
    if (answer == 1) roleDecision();
    return answer;
}

void RkBatAIBase::roleDecision() {
    if (!_owner || canEvacuation()) return;
    if (_owner->following) RkBattleAIManager::doFollow(_owner);
    if (isWalking() && isZero(_owner->getFinalPoint())) {
        if (!squadRunsSkill()) alert();
        // The order flag is cleared before the manager is told, so onMoveEnd() sees a member
        // without a move order.
        _owner->moveOrder = false;
        if (RkBattleAIManager* manager = RkBattleAIManager::getManager()) {
            manager->onMoveEnd(_owner);
        }
    }
    scanTarget();
    fearEvacuation();
}

void RkBattleRoleAI::newAction() {
    RkBattleWorldAccess* world = nullptr;
    RkBattleSoldier* s = nullptr;
    int state = 0;
    // The state handed back is the one held before the rest-or-alert step inside this call. A
    // member which that step moves into battle falls to the default branch now and fights from the
    // next call on.
    if (!beginStateStep(world, s, state, true)) return;
    switch (state) {
        case kSoldierInBattle:
            battleStep(world, s);
            break;
        case kSoldierForcedMarch: {
            follow();
            RkBattlePlayer* leader = s->getLeader();
            const bool leaderStops = leader && isZero(leader->getFinalPoint());
            // Index 0 ends the march on its own zero final point; 1 and 2 also need the leader's
            // to be zero. Index 3 and up do not leave the march here, nor do 1 and 2 without a
            // leader.
            const int index = _owner->soldierIndex;
            if (isZero(_owner->getFinalPoint()) &&
                (index == 0 || ((index == 1 || index == 2) && leaderStops))) {
                _owner->battleState.set(kSoldierAlert);
                alert();
                fearEvacuation();
            }
            if (!isWalking()) walkTo(_owner->getFinalPoint(), false);
            break;
        }
        default:
            break;
    }
    chargeStep(world, s);
    if (!_owner) return;
    RkSpritePlayer* sprite = _owner->getSpritePlayer();
    // Both queues must be empty, so an animation still waiting is not cut off by alert().
    if (sprite && sprite->getCurrentQueue().empty() && sprite->getPendingQueue().empty() &&
        sprite->getCurrentType() == kAnimationAfterCrouchedShot) {
        alert();
    }
    if (isZero(_owner->getFinalPoint()) && isWalking()) {
        _owner->stopMove();
        alert();
    }
}

void RkBattleRoleAI::battleStep(RkBattleWorldAccess* world, RkBattleSoldier* s) {
    if (isWalking()) return;
    const engine::Vec2 position = _owner->getPosition();
    RkBattlePlayer* leader = s->getLeader();
    // Regrouping comes before firing: more than 60 units from the leader, the member heads for its
    // move point and the step ends, even if it has a target. At exactly 60 it goes on to the
    // target.
    if (leader && leader != _owner && leader->getPosition().distance(position) > kRegroupDistance) {
        const auto& members = s->getPlayers();
        const auto& points = s->getMovePoints();
        // An index outside the move points is replaced by the member's place in the squad list:
        // index 5 with 4 points becomes 2 for the third member.
        if (_owner->soldierIndex < 0 || _owner->soldierIndex >= static_cast<int>(points.size())) {
            for (size_t i = 0; i < members.size(); ++i) {
                if (members[i] == _owner) _owner->soldierIndex = static_cast<int>(i);
            }
        }
        // The index can still be too high when there are fewer points than members. A negative one
        // turns into a huge size_t, so the single comparison below rejects both.
        const size_t index = static_cast<size_t>(_owner->soldierIndex);
        if (index < points.size()) walkTo(points[index], true);
        return;
    }
    RkBattlePlayer* target = _owner->getTarget();
    if (!target) {
        scanTarget();
        // The step returns either way, so a target found by this scan is fired at in a later step
        // at the earliest.
        if (!_owner->getTarget()) {
            _owner->battleState.set(kSoldierAlert);
            resetAlertTime();
            alert();
        }
        return;
    }
    if (s->currSkillType != kSetTargetSkill) {
        s->targetOrdered = false;
        s->orderState = 0;
    }
    if (!world->canAtt(position, target->getPosition())) {
        _owner->dropTarget();
        _owner->battleState.set(kSoldierAlert);
        alert();
        return;
    }
    if (followFoe(position.distance(target->getPosition()))) return;
    // Walking was ruled out on entry, so a walk seen here began during this step.
    if (isWalking()) {
        _owner->battleState.set(kSoldierAlert);
        _owner->dropTarget();
        alert();
    } else if (getAttAction()) {
        fireAt(target);
    }
}

bool RkBatAIBase::beginStateStep(RkBattleWorldAccess*& world, RkBattleSoldier*& s, int& state,
                                 bool inColumn) {
    world = RkBattleWorldAccess::getCurrWorld();
    s = squad();
    if (!_owner || !world || !s) return false;
    // Lifting the hold has to come first, or the next line would stop members walking in a charge.
    if (world->getChargeMode() == 1) s->holdGround = false;
    if (s->holdGround && isWalking()) _owner->stopMove();
    // One decision acts on the state it began in.
    state = _owner->battleState.get();
    if (state == kSoldierRelaxed || state == kSoldierAlert) restOrAlertStep(world, inColumn);
    return true;
}

void RkBatAIBase::restOrAlertStep(RkBattleWorldAccess* world, bool inColumn) {
    if (inColumn) follow();
    if (_owner->battleState.get() == kSoldierRelaxed) {
        scanTarget();
        if (_owner->side != world->getRelaxSide()) {
            _owner->battleState.set(kSoldierAlert);
            alert();
        }
        return;
    }
    // A member whose side is the own one stays alert here even with its alert time at 0.
    if (alertTime.get() <= 0.f && _owner->side == world->getRelaxSide() &&
        _owner->side != kSideOwn) {
        _owner->battleState.set(kSoldierRelaxed);
        if (RkBattleActionBase* action = _owner->getBattleAction()) {
            action->shifted(kPostureStanding);
        }
        _owner->lookAtPoint = engine::Vec2();
    }
    if (!squadRunsSkill()) scanTarget();
}

void RkBatAIBase::fireAt(RkBattlePlayer* target) {
    kneelIfCovered(target);
    _owner->lookPoint(target);
    if (RkBattleActionBase* action = _owner->getBattleAction()) action->attack(engine::Vec2());
}

void RkBatAIBase::chargeStep(RkBattleWorldAccess* world, RkBattleSoldier* s) {
    if (!_owner || _owner->getTarget() || world->getChargeMode() != 1 ||
        world->getChargeSide() != s->side) {
        return;
    }
    RkBattlePlayer* enemy = world->getEnemyForMinDistance(_owner);
    if (!enemy) {
        // This ends the charge for the whole world, so members that decide later skip this step
        // too.
        world->setChargeMode(0);
        return;
    }
    _owner->setSoldierFight(enemy);
    s->orderState = 1;
}

int RkBattleUSARoleAI::getAction(float dt) {
    // Calling the base directly, not RkBattleRoleAI::getAction(), keeps roleDecision() to one run
    // per decision.
    const int answer = RkBatAIBase::getAction(dt);
    if (answer != 1) return answer;
    roleDecision();
    enemyLeaderDecision();
    return answer;
}

void RkBatAIBase::enemyLeaderDecision() {
    RkBattleSoldier* s = squad();
    if (!_owner || !s || _owner->soldierIndex != 0) return;
    // roleDecision() has made its fearEvacuation() call by now, so a withdrawal that begins here
    // needs the second call below to be handled in the same decision.
    evacuation();
    if (isWithdrawing()) {
        fearEvacuation();
        return;
    }
    if (seize()) return;
    if (isZero(_owner->getFinalPoint()) && s->squadAIState != 8 &&
        _owner->aiState.get() != kFightUnderFire) {
        autoMove();
    }
}

void RkBatAIBase::firstMemberDecision() {
    RkBattleSoldier* s = squad();
    // The acting member is chosen by its place in the list, not by soldierIndex, so the next one
    // takes over when the front member leaves it. The empty test must stay ahead of front().
    if (!_owner || !s || s->getPlayers().empty() || s->getPlayers().front() != _owner) return;
    evacuation();
    if (isWithdrawing() || seize()) return;
    const int state = _owner->battleState.get();
    if (state == kSoldierRelaxed || state == kSoldierAlert) autoMove();
}

int RkBattleCHNRocketTubeAI::getAction(float dt) {
    const int answer = RkBatAIBase::getAction(dt);
    if (answer == 1 && _owner && !canEvacuation()) newAction();
    return answer;
}
