/*
 * Decides moods, moves and shots through small rules. A rule's init lists the situations it
 * applies to as codes, a code being the sum of formation, squad state, member state, order and
 * target; canDo looks a code up and doAI carries the rule out, answering 0 when it passes. The
 * mood rules work in pairs on aiState and squadAIState: one member's target is enough to take the
 * squad up to battle, while on the way down the squad follows only after all its members have
 * changed.
 */
#include "Classes/battle/ai/RkBattleAIItemBase.h"

#include <algorithm>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/ai/RkBatAIBase.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

namespace {
constexpr std::initializer_list<int> kAnyOrder = {kCodeNotOrdered, kCodeOrdered};
constexpr std::initializer_list<int> kAnyTarget = {kCodeTarget, kCodeNoTarget};

// Members that blow up on death (forts, bunkers) and escorts keep out of
// the squad moods.
bool keepsOwnMood(const RkBattlePlayer* member) {
    return member->explodeOnDeath || member->isNPC;
}

bool allMembersIn(const RkBattleSoldier* squad, int aiState) {
    const auto& members = squad->getPlayers();
    return std::all_of(members.begin(), members.end(),
                       [aiState](const RkBattlePlayer* m) { return m->aiState.get() == aiState; });
}
}  // namespace

bool RkBattleAIItemBase::canDo(int code) const {
    return std::find(_codes.begin(), _codes.end(), code) != _codes.end();
}

void RkBattleAIItemBase::addCodes(std::initializer_list<int> formations,
                                  std::initializer_list<int> squadStates,
                                  std::initializer_list<int> memberStates,
                                  std::initializer_list<int> orders,
                                  std::initializer_list<int> targets) {
    // Formations 1 and 2 with one squad state, one member state, kAnyOrder and one target give
    // four codes. A sum names one situation only if no other combination adds up to it, so check
    // new values against the old ones.
    for (int f : formations)
        for (int s : squadStates)
            for (int m : memberStates)
                for (int o : orders)
                    for (int t : targets) _codes.push_back(f + s + m + o + t);
}

void RkBattleAIRoleInit::init() {
    addCodes({1}, {kSquadAtRest}, {kMemberRelaxed}, {kCodeNotOrdered}, {kCodeNoTarget});
}

// After this the squad is no longer at rest, so the rule's own code stops matching.
int RkBattleAIRoleInit::doAI(RkBattlePlayer* member) {
    RkBattleSoldier* squad = member->getBattleSoldier();
    if (!squad || keepsOwnMood(member) || member->side != kSideOwn) return 0;
    // Own squads never start at rest.
    squad->squadAIState = kSquadAlert;
    member->aiState.set(kMemberAlert);
    return 1;
}

void RkBattleAISoldierStateRelax::init() {
    addCodes({1, 2}, {kSquadAlert}, {kMemberRelaxed}, kAnyOrder, {kCodeNoTarget});
}

int RkBattleAISoldierStateRelax::doAI(RkBattlePlayer* member) {
    RkBattleSoldier* squad = member->getBattleSoldier();
    if (!squad || keepsOwnMood(member) || member->side == kSideOwn) return 0;
    // One member still alert keeps the squad as it is, and the answer is 1 all the same.
    if (allMembersIn(squad, kMemberRelaxed)) squad->squadAIState = kSquadAtRest;
    return 1;
}

void RkBattleAISoldierStateAlert::init() {
    addCodes({1, 2, 4}, {kSquadBattle}, {kMemberAlert, kMemberRelaxed}, kAnyOrder, {kCodeNoTarget});
}

int RkBattleAISoldierStateAlert::doAI(RkBattlePlayer* member) {
    RkBattleSoldier* squad = member->getBattleSoldier();
    if (!squad || keepsOwnMood(member)) return 0;
    if (allMembersIn(squad, kMemberAlert)) squad->squadAIState = kSquadAlert;
    return 1;
}

void RkBattleAISoldierStateBattle::init() {
    addCodes({1, 2}, {kSquadAlert}, {kMemberAlert, kMemberRelaxed}, kAnyOrder, {kCodeTarget});
    addCodes({1, 2}, {kSquadAtRest}, {kMemberRelaxed}, kAnyOrder, {kCodeTarget});
    addCodes({4}, {kSquadAlert}, {kMemberAlert}, kAnyOrder, {kCodeTarget});
}

// One member with a target is enough, and members that keep their own mood count here too.
int RkBattleAISoldierStateBattle::doAI(RkBattlePlayer* member) {
    RkBattleSoldier* squad = member->getBattleSoldier();
    if (!squad) return 0;
    squad->squadAIState = kSquadBattle;
    return 1;
}

void RkBattleAIRoleStateRelax::init() {
    addCodes({1, 2}, {kSquadAlert}, {kMemberAlert}, kAnyOrder, {kCodeNoTarget});
}

// Own members are passed over, so this rule leaves them alert.
int RkBattleAIRoleStateRelax::doAI(RkBattlePlayer* member) {
    if (keepsOwnMood(member) || member->side == kSideOwn) return 0;
    member->aiState.set(kMemberRelaxed);
    return 1;
}

void RkBattleAIRoleStateAlert::init() {
    addCodes({1, 2, 4}, {kSquadBattle}, {kMemberBattle}, kAnyOrder, {kCodeNoTarget});
}

int RkBattleAIRoleStateAlert::doAI(RkBattlePlayer* member) {
    if (keepsOwnMood(member)) return 0;
    member->aiState.set(kMemberAlert);
    return 1;
}

void RkBattleAIRoleStateBattle::init() {
    addCodes({1, 2}, {kSquadBattle}, {kMemberAlert, kMemberRelaxed}, kAnyOrder, {kCodeTarget});
    addCodes({1, 2}, {kSquadAlert}, {kMemberAlert, kMemberRelaxed}, kAnyOrder, {kCodeTarget});
    addCodes({1, 2}, {kSquadAtRest}, {kMemberRelaxed}, kAnyOrder, {kCodeTarget});
    // In formation 4 a squad at rest is not covered.
    addCodes({4}, {kSquadBattle}, {kMemberAlert, kMemberRelaxed}, kAnyOrder, {kCodeTarget});
    addCodes({4}, {kSquadAlert}, {kMemberAlert}, kAnyOrder, {kCodeTarget});
}

// Makes no exception for members that keep their own mood, unlike the relax and alert rules.
int RkBattleAIRoleStateBattle::doAI(RkBattlePlayer* member) {
    member->aiState.set(kMemberBattle);
    return 1;
}

void RkBattleAICombatFormation::init() {
    addCodes({2}, {kSquadBattle}, {kMemberBattle}, {kCodeOrdered}, {kCodeTarget});
}

int RkBattleAICombatFormation::doAI(RkBattlePlayer* member) {
    RkBattleSoldier* squad = member->getBattleSoldier();
    if (!squad || (member->side == kSideEnemy && member->isWithdrawing())) return 0;
    // The first member to get here lays out the points for the whole squad around its own
    // position; the run to them starts on later calls, once formationBegun is set.
    if (!squad->formationBegun) {
        squad->setAllMovePoints(member->getPosition());
        squad->beginCombatFormation(member->getPosition());
        return 1;
    }
    const auto& points = squad->getMovePoints();
    // A negative soldierIndex turns into a huge number here and fails the size check below.
    const size_t index = static_cast<size_t>(member->soldierIndex);
    if (!RkBatAIBase::isWalking(member) && index < points.size() && member->getBattleAction()) {
        member->getBattleAction()->run(points[index]);
    }
    return 1;
}

void RkBattleAIMoveNormal::init() {
    addCodes({4}, {kSquadAlert}, {kMemberAlert}, {kCodeOrdered}, kAnyTarget);
    addCodes({4}, {kSquadBattle}, {kMemberBattle, kMemberAlert, kMemberRelaxed}, {kCodeOrdered},
             kAnyTarget);
    addCodes({2}, {kSquadBattle}, {kMemberBattle, kMemberAlert, kMemberRelaxed}, {kCodeOrdered},
             {kCodeNoTarget});
    addCodes({2}, {kSquadAlert}, {kMemberAlert, kMemberRelaxed}, {kCodeOrdered}, {kCodeNoTarget});
    addCodes({2}, {kSquadAtRest}, {kMemberRelaxed}, {kCodeOrdered}, {kCodeNoTarget});
}

int RkBattleAIMoveNormal::doAI(RkBattlePlayer* member) {
    const engine::Vec2 destination = member->getMovePoint();
    // A destination the member already walks to (the animators keep it as
    // the move point) is not searched again: each cycle would restart the
    // path and call the column back behind the leader.
    if (destination == engine::Vec2() || destination == member->getFinalPoint()) return 0;
    member->findPath(destination);
    if (RkBattleActionBase* action = member->getBattleAction()) {
        action->moveAdvance(false, destination);
    }
    RkBattleSoldier* squad = member->getBattleSoldier();
    // Only the leader, index 0, calls the column. The others lose their own move point, so this
    // rule answers 0 for them and RkBattleAIFollow leads them behind.
    if (!squad || member->soldierIndex != 0) return 1;
    for (RkBattlePlayer* other : squad->getPlayers()) {
        if (other == member) continue;
        other->following = true;
        if (RkSpritePlayer* sprite = other->getSpritePlayer()) sprite->clear();
        other->setMovePoint(engine::Vec2());
    }
    return 1;
}

void RkBattleAIRoleAtt::init() {
    addCodes({1, 2, 4}, {kSquadBattle}, {kMemberBattle}, {kCodeNotOrdered}, {kCodeTarget});
    // An order together with a target means fighting only in formation 1; in 2
    // RkBattleAICombatFormation has that code, in 4 RkBattleAIMoveNormal.
    addCodes({1}, {kSquadBattle}, {kMemberBattle}, {kCodeOrdered}, {kCodeTarget});
}

int RkBattleAIRoleAtt::doAI(RkBattlePlayer* member) {
    RkBattlePlayer* target = member->getTarget();
    RkBattleSoldier* squad = member->getBattleSoldier();
    if (!target || !squad || member->isNPC || member->isWithdrawing()) return 0;
    RkBatAIBase* ai = member->getBattleAI();
    const engine::Vec2 position = member->getPosition();
    const float distance = position.distance(target->getPosition());
    // Without a tuning row there is no sight range to compare with, so the target is kept.
    if (ai && ai->getAITemplate() && distance > static_cast<float>(ai->getRange())) {
        // Out of sight: the target is let go and this turn is over.
        member->dropTarget();
        return 1;
    }
    // The weapon's "att_angle", copied onto the member (0 without weapon).
    const float reach = static_cast<float>(member->getAttackRange());
    RkBattleActionBase* action = member->getBattleAction();
    if (distance > reach && squad->holdGround) {
        // At distance 400 with a reach of 300 this passes 150, leaving 250, so the member ends 50
        // inside its reach and not on the very edge.
        const engine::Vec2 goal =
            RkUtility::getAlertPoint(distance - reach + 50.f, position, target->getPosition());
        for (RkBattlePlayer* other : squad->getPlayers()) {
            if (other != member) other->setTarget(target);
        }
        // The goal goes into the squad's list and onto the member, so both agree on where it runs.
        squad->setMovePoint(member->soldierIndex, goal);
        member->setMovePoint(goal);
        if (action) action->run(goal);
        return 1;
    }
    // getAttAction starts the cooldown when it says yes, so it is asked only here, where an attack
    // follows. While it says no the member waits.
    if (ai && ai->getAttAction()) {
        member->lookPoint(target);
        if (action) action->attack(engine::Vec2());
        for (RkBattlePlayer* other : squad->getPlayers()) {
            if (!other->getTarget()) other->setSoldierFight(target);
        }
    } else if (action) {
        action->await();
    }
    return 1;
}

void RkBattleAIFollow::init() {
    // The same codes as the normal move.
    RkBattleAIMoveNormal move;
    _codes = move.getCodes();
}

int RkBattleAIFollow::doAI(RkBattlePlayer* member) {
    RkBattleSoldier* squad = member->getBattleSoldier();
    // The leader has nobody ahead, and followers need the flag that RkBattleAIMoveNormal sets.
    if (!squad || member->soldierIndex <= 0 || !member->following) return 0;
    RkBattlePlayer* ahead = RkBatAIBase::getAhead(member);
    if (!ahead) return 0;
    const engine::Vec2 position = member->getPosition();
    const float ownDistance = position.distance(squad->targetPoint);
    engine::Vec2 from = position;
    float length = 0.f;
    engine::Vec2 goal;
    bool found = false;
    int n = 0;
    // Unlike RkBatAIBase::follow this stops at the first step that fits, so length reaches only to
    // the goal. Steps 20 apart give 20, then 40: the second is the goal and the member walks. A
    // first step 90 away makes it run.
    for (const engine::Vec2& step : ahead->getLastPoints()) {
        length += from.distance(step);
        from = step;
        ++n;
        // The fourth step fits even on a short trail; at 30 or less no move starts, but the turn
        // still counts as done.
        if ((length > 30.f || n >= 4) && step.distance(squad->targetPoint) < ownDistance) {
            goal = step;
            found = true;
            break;
        }
    }
    if (!found || goal == member->getFinalPoint()) return 0;
    const bool tail = member == squad->getTail();
    // A destination within 35 of the member ahead still serves; the tail is not tested.
    if (!tail && member->getFinalPoint().distance(ahead->getPosition()) <= 35.f) return 0;
    if (length > 80.f) {
        if (RkBattleActionBase* action = member->getBattleAction()) action->run(goal);
    } else if (length > 30.f) {
        member->move(goal);
    }
    RkBatAIBase::releaseOccupyPoint(member);
    return 1;
}
