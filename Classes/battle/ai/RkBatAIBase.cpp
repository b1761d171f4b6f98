/*
 * Drives one squad member between decisions: getAction counts the timers down by the frame time
 * and answers 1 when a decision is due, and the other methods are steps a decision can take.
 * Patrol is a loop: autoMove arms a stay timer, onStayEnd starts the next leg through
 * autoMoveBegin, and autoMove arms again once the leg is over. Withdrawal runs on the member's
 * battleState, which canEvacuation takes from ordered to withdrawing to withdrawn. The methods
 * share _owner, which may be null, and the ranges copied from the row.
 */
#include "Classes/battle/ai/RkBatAIBase.h"

#include <cmath>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/ai/RkBattleOtherObjectAI.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkAIData.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkBattleItem.h"
#include "engine/Scheduler.h"

namespace {
const char* const kStayKey = "stay";
}  // namespace

RkBatAIBase::RkBatAIBase() = default;

RkBatAIBase::~RkBatAIBase() {
    // The timer's callback holds a plain pointer to this object, so a stay still pending here
    // would later run on freed memory.
    engine::Scheduler::getInstance().unschedule(this, kStayKey);
}

void RkBatAIBase::setAITemplate(RkAITemplate* row) {
    _aiTemplate = row;
    _range = row ? row->range.get() : 0;
    _followRange = row ? row->follow_range.get() : 0;
    _viewAngle = row ? row->angle.get() : 0;
    _defer = row ? row->defer.get() : 0.f;
}

// The timers run down before the check for row and member, so they pass even while no decision can
// be made.
int RkBatAIBase::getAction(float dt) {
    if (callTime.get() > 0.f) callTime.set(callTime.get() - dt);
    if (alertTime.get() > 0.f) alertTime.set(alertTime.get() - dt);
    // Zero still counts down, so the delay ends below zero, the value evacuation waits for.
    if (startDelay.get() >= 0.0) startDelay.set(startDelay.get() - dt);
    if (!_aiTemplate || !_owner) return 0;
    if (_owner->aiState.get() == kFightUnderFire && attackCooldown.get() >= 0.f) {
        attackCooldown.set(attackCooldown.get() - dt);
    }
    if (_owner->hp.get() < 0 || _owner->isWaiting()) return 0;
    // With 0.05 left and frames of 0.016, three calls leave 0.034, 0.018 and 0.002, and the fourth
    // decides. The unused part of that frame is not carried over.
    if (dt < deferTime.get()) {
        deferTime.set(deferTime.get() - dt);
        return 0;
    }
    // Real division: up to 29 percent earlier than "defer".
    const float share = static_cast<float>(RkUtility::getRandom() % 30) / 100.f;
    // A _defer of 2 and a draw of 15 give 1.7 seconds, so members with the same row drift apart in
    // time.
    deferTime.set(_defer * (1.f - share));
    return 1;
}

RkBattleSoldier* RkBatAIBase::squad() const {
    return _owner ? _owner->getBattleSoldier() : nullptr;
}

bool RkBatAIBase::isWalking(const RkBattlePlayer* member) {
    const RkSpritePlayer* sprite = member ? member->getSpritePlayer() : nullptr;
    return sprite && RkUtility::canMove(sprite->getCurrentType());
}

bool RkBatAIBase::isWalking() const {
    return isWalking(_owner);
}

bool RkBatAIBase::isWithdrawing() const {
    return _owner && _owner->isWithdrawing();
}

bool RkBatAIBase::squadRunsSkill() const {
    RkBattleSoldier* s = squad();
    return s && s->currSkillType != 0;
}

void RkBatAIBase::squadMoveTo(const engine::Vec2& point) {
    if (RkBattleSoldier* s = squad()) s->moveTo(true, point);
}

// The origin means no destination and is ignored, which also covers a caller that found no world
// to ask. Only a walk searches its path here first.
void RkBatAIBase::walkTo(const engine::Vec2& point, bool running) {
    RkBattleActionBase* action = _owner ? _owner->getBattleAction() : nullptr;
    if (!action || isZero(point)) return;
    if (running) {
        action->run(point);
        return;
    }
    _owner->findPath(point);
    action->moveAdvance(false, point);
}

void RkBatAIBase::scheduleStay(float delay) {
    engine::Scheduler::Options options;
    options.interval = delay;
    options.repeat = 0;
    engine::Scheduler::getInstance().schedule(
        this, kStayKey, [this](float dt) { onStayEnd(dt); }, options);
}

// _stayScheduled blocks a second timer until the leg is over, and _stayEnded tells a stay still
// running from a leg already begun. A member with a destination is left alone.
void RkBatAIBase::autoMove() {
    if (!_owner) return;
    const bool noFinal = isZero(_owner->getFinalPoint());
    if (!_stayScheduled && noFinal) {
        // A route of fewer than two points gets a pause even with moveDelay 0. A draw of 3 makes
        // it 5 seconds.
        const bool wait = _owner->route.size() < 2 || moveDelay != 0;
        // "At once" is the next frame: the scheduler never runs a timer in
        // the frame that made it.
        scheduleStay(wait ? static_cast<float>(RkUtility::random(0, 5) + 2) : 0.f);
        _stayScheduled = true;
        _stayEnded = false;
    } else if (_stayEnded && noFinal && squad() && squad()->formationState == 1) {
        _stayScheduled = false;
    }
}

void RkBatAIBase::onStayEnd(float /*dt*/) {
    // This object must outlive the move, since _stayEnded is written after it.
    engine::RefPtr<RkBatAIBase> keep(this);
    RkBattleSoldier* s = squad();
    if (s && s->formationState == 1) {
        autoMoveBegin();
    } else {
        // In another formation no leg starts; with the flag and the destination cleared, autoMove
        // can arm a fresh stay.
        _stayScheduled = false;
        if (_owner) _owner->clearFinalPoint();
    }
    _stayEnded = true;
}

// One route point means wandering around it, two or more mean walking the route to its end and
// back.
void RkBatAIBase::autoMoveBegin() {
    if (!_owner) return;
    const std::vector<engine::Vec2>& points = _owner->route;
    // A route with no point leaves the member standing.
    if (points.empty()) return;
    if (points.size() < 2) {
        const engine::Vec2 point =
            RkUtility::getRandomPoint(points.front(), static_cast<float>(_range) * 0.3f);
        RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
        RkBattleItem* level = world ? world->getBattleItem() : nullptr;
        const bool inside = level && point.x >= 0.f && point.y >= 0.f &&
                            point.x <= static_cast<float>(level->map_width.get()) &&
                            point.y <= static_cast<float>(level->map_height.get());
        if (inside && RkUtility::canMove(kObstacleInfantry, point)) {
            squadMoveTo(point);
        } else {
            // Lets the next autoMove arm another stay, after which a new point is drawn.
            _stayScheduled = false;
        }
        return;
    }
    const int last = static_cast<int>(points.size()) - 1;
    if (routeIndex < 0 || routeIndex > last) routeIndex = 0;
    const engine::Vec2& goal = points[static_cast<size_t>(routeIndex)];
    // An interrupted leg is resumed: the index moves on only after the member has come within
    // kRoutePointReach of its point.
    if (_owner->getPosition().distance(goal) >= kRoutePointReach) {
        squadMoveTo(goal);
        return;
    }
    routeIndex += routeForward ? 1 : -1;
    // With three points, going forward from index 2 gives 3: a fleeing squad is marked withdrawn
    // and the index returns to 2, any other turns round to 1. Going back, -1 becomes 1. Both
    // exist, since the route has at least two points here.
    if (routeIndex > last) {
        if (flee()) {
            routeIndex = last;
            return;
        }
        routeIndex = last - 1;
        routeForward = 0;
    } else if (routeIndex < 0) {
        routeIndex = 1;
        routeForward = 1;
    }
    squadMoveTo(points[static_cast<size_t>(routeIndex)]);
}

RkBattlePlayer* RkBatAIBase::getAhead(RkBattlePlayer* member) {
    RkBattleSoldier* s = member->getBattleSoldier();
    if (!s) return nullptr;
    for (RkBattlePlayer* other : s->getPlayers()) {
        if (other->soldierIndex == member->soldierIndex - 1) return other;
    }
    return nullptr;
}

// Followers call this after a move, but only the tail gets past the first check, and a squad still
// occupying keeps its point.
void RkBatAIBase::releaseOccupyPoint(RkBattlePlayer* member) {
    RkBattleSoldier* s = member->getBattleSoldier();
    if (!s || member != s->getTail() || s->occupying) return;
    for (RkBattlePlayer* other : s->getPlayers()) {
        if (other->getPosition().distance(s->occupyPoint) < kOccupyRelease) return;
    }
    s->removeOccupyPoint(s->occupyPoint);
}

void RkBatAIBase::follow() {
    RkBattleSoldier* s = squad();
    if (!s || _owner->soldierIndex <= 0 || !_owner->following) return;
    RkBattlePlayer* ahead = getAhead(_owner);
    if (!ahead) return;
    const engine::Vec2 position = _owner->getPosition();
    const float ownDistance = position.distance(s->targetPoint);
    engine::Vec2 from = position;
    float length = 0.f;
    engine::Vec2 goal;
    bool found = false;
    // Runs through the whole trail and keeps the last step that is over kFollowStep along it and
    // nearer the squad's target than the member. With steps 40, 80 and 120 ahead in line with the
    // target, the goal is 120, and that length makes the member run.
    for (const engine::Vec2& step : ahead->getLastPoints()) {
        length += from.distance(step);
        from = step;
        if (length > kFollowStep && step.distance(s->targetPoint) < ownDistance) {
            goal = step;
            found = true;
        }
    }
    if (!found || goal == _owner->getFinalPoint()) return;
    const bool tail = _owner == s->getTail();
    // A destination still close to the member ahead will do, which avoids a new move on each call;
    // the tail skips this test.
    if (!tail && _owner->getFinalPoint().distance(ahead->getPosition()) <= kFollowStep) return;
    if (length > kFollowRun) {
        walkTo(goal, true);
    } else if (length > kFollowStep) {
        _owner->move(goal);
    }
    releaseOccupyPoint(_owner);
}

void RkBatAIBase::scanTarget() {
    if (!_owner || isWithdrawing()) return;
    RkBattlePlayer* target = _owner->getTarget();
    // A target out of range is dropped before the event, so its listeners find the member free to
    // take another.
    if (target && target->getPosition().distance(_owner->getPosition()) > _range) {
        _owner->dropTarget();
    }
    _owner->scanEvent.raiseEvent(_owner);
}

// Below attack range there is nothing to close up. Past _range the target is given up and the
// member goes back to formation, which still counts as having acted.
bool RkBatAIBase::followFoe(float distance) {
    if (!_owner || distance < static_cast<float>(_owner->getAttackRange())) return false;
    if (distance > static_cast<float>(_range)) {
        _owner->battleState.set(kSoldierAlert);
        _owner->dropTarget();
        _owner->lookAtPoint = engine::Vec2();
        _owner->inFormation = true;
        return true;
    }
    if (_followRange == 0) return false;
    const engine::Vec2 position = _owner->getPosition();
    // The look-at point works as a leash: farther than _followRange from it the member does not
    // follow. The origin means no leash.
    if (!isZero(_owner->lookAtPoint) &&
        position.distance(_owner->lookAtPoint) > static_cast<float>(_followRange)) {
        return false;
    }
    RkBattlePlayer* target = _owner->getTarget();
    if (!target) return false;
    const engine::Vec2 goal =
        RkUtility::getAlertPoint(static_cast<float>(_followRange), position, target->getPosition());
    if (RkBattleActionBase* action = _owner->getBattleAction()) action->shifted(kPostureCrouching);
    if (goal != position) walkTo(goal, false);
    return true;
}

// A yes also starts the next cooldown, so ask only when a shot follows. An att_speed of 1.5 and a
// draw of 9 give 2.4 seconds; without a weapon the draw alone counts, 0.9.
bool RkBatAIBase::getAttAction() {
    if (!_aiTemplate || attackCooldown.get() > 0.f) return false;
    const float speed = _owner && _owner->getWeapon() ? _owner->getWeapon()->att_speed.get() : 0.f;
    attackCooldown.set((speed * 10.f + static_cast<float>(RkUtility::random(3, 15))) / 10.f);
    return true;
}

void RkBatAIBase::resetAlertTime() {
    // Integer division drops the fraction, so a draw of 37 gives 3 seconds.
    alertTime.set(static_cast<float>(RkUtility::random(20, 50) / 10));
}

bool RkBatAIBase::canEvacuation() {
    if (!_owner) return false;
    switch (_owner->battleState.get()) {
        case kSoldierWithdrawOrdered: {
            _owner->dropTarget();
            follow();
            RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
            const engine::Vec2 edge =
                world ? world->getMinEdgePoint(_owner->getPosition()) : engine::Vec2();
            // Members that withdraw get no squad AI any more, so the walk
            // to the edge starts here, with its path.
            walkTo(edge, _owner->side != kSideOwn);
            _owner->battleState.set(kSoldierWithdrawing);
            return true;
        }
        case kSoldierWithdrawing: {
            follow();
            // The member is out only when it has no destination and those before it in the list
            // are out. One that stands still too soon goes back to ordered, and the next call
            // starts its walk again.
            if (isZero(_owner->getFinalPoint()) && aheadAllWithdrawn()) {
                _owner->battleState.set(kSoldierWithdrawn);
            } else if (!isWalking()) {
                _owner->battleState.set(kSoldierWithdrawOrdered);
            }
            return true;
        }
        case kSoldierWithdrawn:
            return true;
        default:
            return false;
    }
}

bool RkBatAIBase::aheadAllWithdrawn() const {
    RkBattleSoldier* s = squad();
    if (!s) return true;
    for (RkBattlePlayer* member : s->getPlayers()) {
        if (member == _owner) return true;
        if (member->battleState.get() != kSoldierWithdrawn) return false;
    }
    return true;
}

void RkBatAIBase::evacuation() {
    RkBattleSoldier* s = squad();
    if (!s || startDelay.get() >= 0.0 || isWithdrawing()) return;
    for (RkBattlePlayer* member : s->getPlayers()) member->battleState.set(kSoldierWithdrawOrdered);
}

bool RkBatAIBase::fearEvacuation() {
    if (!_owner || (_owner->side == kSideOwn && !showFear.get())) return false;
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkBattleItem* level = world ? world->getBattleItem() : nullptr;
    if (!level) return false;
    const engine::Vec2 p = _owner->getPosition();
    const float offX = static_cast<float>(level->off_x.get());
    const float offY = static_cast<float>(level->off_y.get());
    const float width = static_cast<float>(level->map_width.get());
    const float height = static_cast<float>(level->map_height.get());
    // With off_x 50 and map_width 1000, x below 50 or above 950 lies in the band. Own members are
    // tested only while showFear is set, other sides without it.
    if (!(p.x < offX || p.y < offY || p.x > width - offX || p.y > height - offY)) return false;
    showFear.set(false);
    _owner->showStateImg(1, false);
    // The world's step takes it off the field, after this call.
    _owner->battleState.set(kSoldierWithdrawn);
    return true;
}

// True means the squad may flee, even when there is no squad to mark; autoMoveBegin then stops the
// patrol.
bool RkBatAIBase::flee() {
    if (!fleeFlag.get()) return false;
    if (RkBattleSoldier* s = squad()) {
        // Marked, not removed: the world's step lets them go.
        const std::vector<RkBattlePlayer*> members = s->getPlayers();
        for (RkBattlePlayer* member : members) member->battleState.set(kSoldierWithdrawn);
    }
    return true;
}

bool RkBatAIBase::seize() {
    RkBattleSoldier* s = squad();
    // The squad's first member decides for all, so the squad is not sent off once per member.
    if (!s || s->getPlayers().empty() || s->getPlayers().front() != _owner) return false;
    const int state = _owner->battleState.get();
    if ((state != kSoldierRelaxed && state != kSoldierAlert) || isWalking()) return false;
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world) return false;
    const engine::Vec2 position = _owner->getPosition();
    const float captureRange =
        static_cast<float>(_owner->getAttributes()->getFindOtherObjectRange());
    const std::vector<RkBattlePlayer*> objects = world->getOtherObjects();
    for (RkBattlePlayer* object : objects) {
        auto* ai = dynamic_cast<RkBattleOtherObjectAI*>(object->getBattleAI());
        if (!ai || (ai->ownerCamp != kSideOwn && !ai->capturing)) continue;
        const float distance = position.distance(object->getPosition());
        if (distance < captureRange) return true;
        if (distance <= static_cast<float>(_range) &&
            RkUtility::canLook(position, object->getPosition(), static_cast<float>(_range),
                               _owner->getDirection(), _viewAngle)) {
            // At distance 300 with a capture range of 80 this passes 230, leaving 70, so the squad
            // stops 10 inside the range. The first object that fits is taken, not the nearest.
            const engine::Vec2 goal = RkUtility::getAlertPoint(distance - captureRange + 10.f,
                                                               position, object->getPosition());
            return s->moveTo(true, goal);
        }
    }
    return false;
}

void RkBatAIBase::alert() {
    if (RkBattleActionBase* action = _owner ? _owner->getBattleAction() : nullptr) action->alert();
}
