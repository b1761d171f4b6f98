/*
 * Carries out a squad's move in two stages. moveTo settles the destination, lays out the formation
 * points and sends only the leader; beginCombatFormation later sends each member to the point of
 * its index. For player-controlled squads the destination is also reserved in the battle world's
 * list, so that squads do not pile up on one spot.
 */
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkUserHooks.h"

namespace {
// No two reserved destinations lie closer than this.
constexpr float kReservedDistance = 60.f;
// An own squad stops this short of the tapped point.
constexpr float kStopShort = 50.f;
}  // namespace

// Reversed, four members get the indexes 3, 2, 1, 0, so the last in the list becomes the leader.
// The list order itself does not change.
void RkBattleSoldier::applyColumnOrder() {
    const int n = static_cast<int>(_members.size());
    for (int i = 0; i < n; ++i) {
        _members[static_cast<size_t>(i)]->soldierIndex = _columnOrder ? i : n - 1 - i;
    }
    resetIndexes();
}

bool RkBattleSoldier::moveTo(bool /*flag*/, const engine::Vec2& point) {
    if (!_leader) return false;
    RkSpritePlayer* leaderSprite = _leader->getSpritePlayer();
    const bool leaderWalks = leaderSprite && RkUtility::canMove(leaderSprite->getCurrentType());
    // The column turns only when the leader is not walking, so repeated orders on the march keep
    // the same leader. From here on _leader may be a different member.
    if (side != kSideEnemy && !leaderWalks) {
        _columnOrder = !_columnOrder;
        applyColumnOrder();
    }
    for (RkBattlePlayer* member : _members) {
        member->moveOrder = true;
        member->clearLastPoints();
    }
    engine::Vec2 destination = point;
    const bool playerControlled = side == kSideOwn && !isAIControlled;
    if (playerControlled) {
        const engine::Vec2 previous = targetPoint;
        const bool hadReservation = occupying;
        // The squad's own reservation is lifted first; otherwise it would block any new
        // destination within 60 of the old one.
        if (hadReservation) removeOccupyPoint(previous);
        const int colour = _leader->getWeaponKind() < 400 ? kObstacleInfantry : kObstacleVehicle;
        destination = getOccupyPoint(
            RkUtility::getAlertPoint(kStopShort, point, _leader->getPosition()), colour);
        // The zero point stands for a refusal, so it cannot serve as a destination.
        if (destination == engine::Vec2()) {
            // Refused: the squad keeps the place it had reserved.
            if (hadReservation) setOccupyPoint(previous);
            RkUserHooks::showBubbleMsgOf(0, "MSG_NOT_MOVE1", true);
            return false;
        }
        setOccupyPoint(destination);
    }
    targetPoint = destination;
    // The first angle runs from occupyPoint, which still holds the place of the last arrival. With
    // four members and a start of 20 degrees the points lie at 20, 110, 200 and 290.
    setAllMovePoints(targetPoint);
    if (squadAIState == kSquadAtRest) squadAIState = kSquadAlert;
    // A first order takes state 1 to 2, and a second one given in state 2 takes a
    // player-controlled squad to 4, the forced march. Other squads stay at 2.
    if (formationState == 1) {
        formationState = 2;
    } else if (formationState == 2 && playerControlled) {
        formationState = 4;
        for (RkBattlePlayer* member : _members) {
            if (member->aiState.get() == kMemberRelaxed) member->aiState.set(kMemberAlert);
        }
    }
    resetForcedMarch();
    _leader->move(destination);
    // Reopens beginCombatFormation, which otherwise returns at once after having formed up.
    formationBegun = false;
    occupying = true;
    return true;
}

void RkBattleSoldier::beginCombatFormation(const engine::Vec2& /*point*/) {
    if (formationBegun) return;
    occupyPoint = targetPoint;
    // A lone member with no final point has no formation to take: it stops, goes on alert and
    // returns the squad to state 1.
    if (_members.size() == 1 && _leader->getFinalPoint() == engine::Vec2()) {
        _leader->moveOrder = false;
        formationState = 1;
        if (_leader->getBattleAction()) _leader->getBattleAction()->alert();
        _leader->stopMove();
        resetForcedMarch();
        return;
    }
    if (_members.empty()) return;
    // The formation points follow the members' indexes; a member without
    // one keeps its place.
    const std::vector<RkBattlePlayer*> members = _members;
    // The loop walks a copy, so a change to the squad's list during run cannot invalidate it.
    for (RkBattlePlayer* member : members) {
        member->following = false;
        member->inFormation = true;
        const size_t index = static_cast<size_t>(member->soldierIndex);
        if (index < _movePoints.size() && member->getBattleAction()) {
            member->getBattleAction()->run(_movePoints[index]);
        }
    }
    formationBegun = true;
}

bool RkBattleSoldier::canOccupyPoint(const engine::Vec2& point, int colour) const {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world) return true;
    // A distance of exactly 60 is still accepted; 59 is refused.
    for (const engine::Vec2& reserved : world->getOccupyPoints()) {
        if (reserved.distance(point) < kReservedDistance) return false;
    }
    return RkUtility::canMove(colour, point);
}

engine::Vec2 RkBattleSoldier::getOccupyPoint(const engine::Vec2& point, int colour) const {
    return canOccupyPoint(point, colour) ? point : engine::Vec2();
}

// Changes the world's list of reservations, not the occupyPoint field, which is set on arrival.
void RkBattleSoldier::setOccupyPoint(const engine::Vec2& point) {
    if (RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld())
        world->addOccupyPoint(point);
}

void RkBattleSoldier::removeOccupyPoint(const engine::Vec2& point) {
    if (RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld()) {
        world->removeOccupyPoint(point);
    }
}

void RkBattleSoldier::resetForcedMarch() {
    for (RkBattlePlayer* member : _members) member->showForcedMarch(formationState == 4);
}
