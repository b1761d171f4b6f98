#pragma once

#include <vector>

#include "Classes/data/RkEventProperty.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

class RkAITemplate;
class RkBattlePlayer;
class RkBattleSoldier;
class RkBattleWorldAccess;

// The unit AI of one member: its own decision clock, patrol, column
// following, scanning, keeping fighting distance, firing bursts, withdrawal
// and seizing capture points. Each kind of unit derives a class that says
// what happens when it is time to decide. The member holds its AI in a
// counted pointer; nothing deletes an AI directly.
//
// Nothing here deletes the member or the AI that is running: a member that
// has to leave the field is marked withdrawn (state 7) and the world's
// step removes it after the call has returned.
class RkBatAIBase : public engine::Ref {
public:
    // Patrol: a route point counts as reached this close.
    static constexpr float kRoutePointReach = 60.f;
    // Column following: the goal lies beyond this much of the path.
    static constexpr float kFollowStep = 60.f;
    static constexpr float kFollowRun = 100.f;
    // The tail releases the occupy point once nobody stands this close.
    static constexpr float kOccupyRelease = 50.f;
    static constexpr double kNever = 10000000.0;

    RkBatAIBase();
    // Cancels the stay timer.
    ~RkBatAIBase() override;
    bool init() { return true; }

    // The clock, every frame: 1 when it is time to decide, 0 otherwise.
    // Subclasses act on a decision.
    virtual int getAction(float dt);
    // The battle-state machine of one decision; nothing in the base.
    virtual void newAction() {}
    // Patrol: a stay, its end, the next leg.
    virtual void autoMove();
    virtual void onStayEnd(float dt);
    virtual void autoMoveBegin();
    // Fires at point, from the member's firing frame.
    virtual void attack(const engine::Vec2& point);

    // The tuning row; its ranges and "defer" are copied once. Null gives an
    // AI that never decides.
    void setAITemplate(RkAITemplate* row);
    RkAITemplate* getAITemplate() const { return _aiTemplate; }
    // The member this AI drives; cleared when the member lets it go.
    void setOwner(RkBattlePlayer* member) { _owner = member; }
    RkBattlePlayer* getOwner() const { return _owner; }

    void follow();
    // Column following, shared with the squad AI's follow handler: the
    // member one place ahead in the column, and the tail letting the
    // squad's occupy point go once nobody stands on it.
    static RkBattlePlayer* getAhead(RkBattlePlayer* member);
    static void releaseOccupyPoint(RkBattlePlayer* member);
    // The member's sprite plays a walking animation; shared with the squad
    // AI's handlers.
    static bool isWalking(const RkBattlePlayer* member);
    void scanTarget();
    // Keeps fighting distance to the target; true when it acted.
    bool followFoe(float distance);
    bool getAttAction();
    void resetAlertTime();
    // The withdrawal steps; true while the member withdraws.
    bool canEvacuation();
    void evacuation();
    bool fearEvacuation();
    bool flee();
    bool seize();
    void alert();

    // Copied from the row when it is set.
    int getRange() const { return _range; }

    RkDataPropertyDefaultTemplate<float> deferTime;
    RkDataPropertyDefaultTemplate<float> callTime;
    RkDataPropertyDefaultTemplate<float> alertTime;
    // Seconds until the squad withdraws (never, unless a level row or a key
    // unit's loss sets it); -1 orders it at once.
    RkEventProperty<double> startDelay{kNever};
    RkDataPropertyDefaultTemplate<float> attackCooldown;
    // The level row's "flee": at the end of its route the squad leaves the
    // map.
    RkDataPropertyDefaultTemplate<bool> fleeFlag{false};
    // The member is afraid: it leaves once it reaches the map's outer band.
    RkDataPropertyDefaultTemplate<bool> showFear{false};

    // Patrol direction along the member's route (1 forward, 0 backward),
    // the row's "is_move_delay", and the route point walked to.
    int routeForward = 1;
    int moveDelay = 1;
    int routeIndex = 0;

protected:
    // The origin stands for "no point" (no destination, no look-at point).
    static bool isZero(const engine::Vec2& point) { return point == engine::Vec2(); }
    // The member's squad, or null.
    RkBattleSoldier* squad() const;
    bool isWalking() const;
    bool isWithdrawing() const;
    // The squad has a skill under way.
    bool squadRunsSkill() const;
    // A squad move to point, when the member has a squad.
    void squadMoveTo(const engine::Vec2& point);
    void scheduleStay(float delay);
    // Walks (with a path) or runs to point through the animator.
    void walkTo(const engine::Vec2& point, bool running);
    // Every member before this one in the squad's list has withdrawn.
    bool aheadAllWithdrawn() const;
    // One burst of the member's weapon toward point.
    void fireBurst(const engine::Vec2& point);
    void throwGrenade();
    // The infantry decision: withdrawal, column, the end of a walk without
    // destination, scan, the border.
    void roleDecision();
    // Kneels where cover (colour 4) stands between the member and target.
    void kneelIfCovered(RkBattlePlayer* target);
    // Kneels where there is cover, turns to the target and fires.
    void fireAt(RkBattlePlayer* target);
    // The head of the battle-state machines: false without member, world
    // or squad; a charge lifts the squad's hold, while it holds a walker
    // stops; states 1 and 2 are done here. `state` is the one it began in.
    bool beginStateStep(RkBattleWorldAccess*& world, RkBattleSoldier*& s, int& state,
                        bool inColumn);
    // Battle states 1 and 2: scan, turn alert, or relax once the alert time
    // is over (the relaxed side only); infantry also keeps its column.
    void restOrAlertStep(RkBattleWorldAccess* world, bool inColumn);
    // A squad of the charging side takes the nearest enemy.
    void chargeStep(RkBattleWorldAccess* world, RkBattleSoldier* s);
    // Enemy infantry's leader: withdraw, seize, or patrol.
    void enemyLeaderDecision();
    // Enemy machine guns and tanks: the same for the squad's first member.
    void firstMemberDecision();

    RkBattlePlayer* _owner = nullptr;
    RkAITemplate* _aiTemplate = nullptr;
    int _range = 0;
    int _followRange = 0;
    int _viewAngle = 0;
    float _defer = 0.f;
    bool _stayEnded = false;
    bool _stayScheduled = false;
};
