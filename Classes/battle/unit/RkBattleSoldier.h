#pragma once

#include <vector>

#include "Classes/battle/unit/RkBufferManager.h"
#include "engine/Geometry.h"

class RkBattlePlayer;
class RkMeritSuppress;

// Departments of a squad.
enum RkBattleDeptType {
    kDeptHero = 0,
    kDeptSoldier = 1,
    kDeptTank = 2,
    kDeptFort = 3,
};

// One squad on the battle map: its members in column order with leader and
// tail, formation points, status buffers, suppression and tallies. Members
// are nodes the map owns; the squad only lists them. A squad without
// members is valid: it has no leader, no tail and no formation points.
class RkBattleSoldier {
public:
    static constexpr float kFormationDistance = 30.f;

    RkBattleSoldier();
    virtual ~RkBattleSoldier();
    RkBattleSoldier(const RkBattleSoldier&) = delete;
    RkBattleSoldier& operator=(const RkBattleSoldier&) = delete;

    // Appends a member: the next index, its squad, and leader and tail.
    void addPlayer(RkBattlePlayer* member);
    // Those behind move up one place, leader and tail follow, and the
    // member's AI is let go; the last one out leaves neither.
    void removePlayer(RkBattlePlayer* member);
    const std::vector<RkBattlePlayer*>& getPlayers() const { return _members; }
    RkBattlePlayer* getLeader() const { return _leader; }
    RkBattlePlayer* getTail() const { return _tail; }

    // One point per member, `kFormationDistance` round the centre, the
    // first at the angle from `occupyPoint` to the centre.
    void setAllMovePoints(const engine::Vec2& center);
    const std::vector<engine::Vec2>& getMovePoints() const { return _movePoints; }
    // The formation points of n members round a centre, from an angle.
    static std::vector<engine::Vec2> formationPoints(const engine::Vec2& center, int startAngle,
                                                     int n);
    // The member nearest to the point in whole units; of equal whole
    // distances the first in the list; null without members.
    RkBattlePlayer* getTarget(const engine::Vec2& point) const;

    RkBufferManager& getBuffers() { return _buffers; }
    bool isCloaking() const { return _buffers.canCloaking(); }
    // The merit row for the squad's current suppression; null when none.
    void resetSuppress();
    RkMeritSuppress* getSuppressRow() const { return _suppressRow; }
    int getSuppressLevel() const { return _suppressLevel; }
    // The percentage of a walking step the squad's suppression leaves: 100
    // without a row.
    int getSuppressSpeed() const;

    void addHit() { ++hitCount; }
    void addKill() { ++killCount; }

    int side = 10;
    int dept = kDeptSoldier;
    int formationState = 1;
    int squadAIState = 32;
    bool formationBegun = false;
    int hitCount = 0;
    int killCount = 0;
    engine::Vec2 occupyPoint;
    engine::Vec2 targetPoint;
    engine::Vec2 lookPoint;

private:
    void resetIndexes();

    std::vector<RkBattlePlayer*> _members;
    RkBattlePlayer* _leader = nullptr;
    RkBattlePlayer* _tail = nullptr;
    std::vector<engine::Vec2> _movePoints;
    RkBufferManager _buffers;
    RkMeritSuppress* _suppressRow = nullptr;
    int _suppressLevel = 0;
};
