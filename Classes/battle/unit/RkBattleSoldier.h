#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/battle/unit/RkBufferManager.h"
#include "Classes/data/RkEventProperty.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

class RkArmamentBase;
class RkBattleOpponent;
class RkBattlePlayer;
class RkBattleSkillBase;
class RkMeritSuppress;
class RkPVPSoldier;
class RkPVPSuper;
class RkSkillLevelTemplate;
class RkSkillTemplate;
class RkSoldierBase;
class RkUserSoldier;
class RkUserSoldierBase;
class RkUserSuper;
class RkUserTank;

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

    static constexpr int kInfantryNearRange = 15;
    static constexpr int kVehicleNearRange = 50;
    static constexpr int kFortNearRange = 90;

    RkBattleSoldier();
    virtual ~RkBattleSoldier();

    // Squads of the player's army, of a level's rows and the layout
    // editor's fort. A missing template gives a squad without those
    // members; the world places the members on the map as it adds the
    // squad, in the same frame.
    static std::unique_ptr<RkBattleSoldier> create(RkUserSuper* hero);
    static std::unique_ptr<RkBattleSoldier> create(RkUserSoldier* owned);
    static std::unique_ptr<RkBattleSoldier> create(RkUserTank* tank);
    // An opponent's defenders: enemy side, each member's route the one
    // point of the record's "x,y" position.
    static std::unique_ptr<RkBattleSoldier> create(RkPVPSuper* hero);
    static std::unique_ptr<RkBattleSoldier> create(RkPVPSoldier* defenders);
    static std::unique_ptr<RkBattleSoldier> create(RkBattleOpponent* row);
    // An escort of the player's side.
    static std::unique_ptr<RkBattleSoldier> createNPC(RkBattleOpponent* row);
    static std::unique_ptr<RkBattleSoldier> createFort(int side, int direction);
    // One vehicle member of the armament's row on the squad's side.
    void create(RkArmamentBase* armament);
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

    // The player's move order (and the AI's): the column may turn, an own
    // squad reserves its destination (refused, with the notice
    // "MSG_NOT_MOVE1", within 60 of another reservation or where it cannot
    // stand, keeping the reservation it had), the formation is laid out and
    // the leader is sent. False when refused or without a leader.
    virtual bool moveTo(bool flag, const engine::Vec2& point);
    // Arrival: the members take their formation points.
    void beginCombatFormation(const engine::Vec2& point);
    bool canOccupyPoint(const engine::Vec2& point, int colour) const;
    // The point when the squad may take it, else the zero point.
    engine::Vec2 getOccupyPoint(const engine::Vec2& point, int colour) const;
    void setOccupyPoint(const engine::Vec2& point);
    void removeOccupyPoint(const engine::Vec2& point);
    // Each member's forced-march icon shows exactly in formation state 4.
    void resetForcedMarch();
    bool getColumnOrder() const { return _columnOrder; }

    // One point per member, `kFormationDistance` round the centre, the
    // first at the angle from `occupyPoint` to the centre.
    void setAllMovePoints(const engine::Vec2& center);
    const std::vector<engine::Vec2>& getMovePoints() const { return _movePoints; }
    // Moves one member's formation point; an index without one is ignored.
    void setMovePoint(int index, const engine::Vec2& point) {
        if (index >= 0 && index < static_cast<int>(_movePoints.size()))
            _movePoints[static_cast<size_t>(index)] = point;
    }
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

    // The skill types the squad carries (its skills add theirs).
    bool hasSkill(int type) const;
    std::vector<int> skillTypes;

    void addHit() { ++hitCount; }
    void addKill() { ++killCount; }

    // Skills, owned here. The skill of the row's type for the first member,
    // with its level and row, appended and started (doNormalSkill); null
    // without a row or for a type that has no skill.
    RkBattleSkillBase* createSkill(RkSkillTemplate* row, int level);
    const std::vector<engine::RefPtr<RkBattleSkillBase>>& getSkills() const { return _skills; }
    // Lets every skill go, while the squads it lends to still exist; the
    // world does this for every squad before deleting any.
    void releaseSkills();
    // The skill waiting for a map tap or running its circle (not owned);
    // setting it also sets the type and row the AI reads.
    RkBattleSkillBase* getCurrSkill() const { return _currSkill; }
    void setCurrSkill(RkBattleSkillBase* skill);
    // Where the current skill was aimed.
    RkEventProperty<engine::Vec2> skillPoint;
    // The aimed shots the archery skill counts.
    RkEventHandlerBase aimedShotEvent;
    // Added to the range of the auras the squad lends.
    RkEventProperty<int> auraRangeBonus{0};
    // The deployment id of the owned unit; 0 until the squad is placed.
    int tempId = 0;

    // Moves of a weapon of "type" 2 hold their ground. Changed through
    // setHoldGround, which raises holdGroundEvent.
    bool holdGround = false;
    void setHoldGround(bool hold);
    RkEventHandlerBase holdGroundEvent;
    bool isAIControlled = false;
    bool isSuper = false;
    int unitId = 0;
    int memberCount = 0;
    std::string soldierName;
    int side = 10;
    int dept = kDeptSoldier;
    int formationState = 1;
    int squadAIState = 32;
    bool formationBegun = false;
    bool occupying = false;
    int hitCount = 0;
    int killCount = 0;
    // Withdrawals: how many, the HP of the last and the highest level.
    int fledCount = 0;
    int fledHP = 0;
    int maxLevel = 0;
    engine::Vec2 occupyPoint;
    engine::Vec2 targetPoint;
    engine::Vec2 lookPoint;

    // What the skills set and the AI reads: 1 while the squad attacks under
    // an order; the player ordered it onto a target; an armed aimed shot and
    // its damage factor; the grenade target and the grenades thrown (the
    // grenade skill ends on the count's change); the type of the skill under
    // way (0 for none) and its level row.
    int orderState = 0;
    bool targetOrdered = false;
    bool aimedShot = false;
    float aimedShotFactor = 1.f;
    engine::Vec2 throwPoint;
    RkEventProperty<int> throwCount;
    int currSkillType = 0;
    RkSkillLevelTemplate* currSkillRow = nullptr;

private:
    static std::unique_ptr<RkBattleSoldier> createHero(RkUserSuper* hero, int side);
    static std::unique_ptr<RkBattleSoldier> createSquad(RkUserSoldier* owned, int side);
    void setRoute(const std::vector<engine::Vec2>& route);
    void resetIndexes();
    // Indexes 0, 1, 2 ... in list order, or from the end of the list.
    void applyColumnOrder();
    // A member of the unit on `layout`, with its AI, weapon and row ranges;
    // its attributes are left to the caller.
    RkBattlePlayer* makeMember(RkSoldierBase* unit, const std::string& layout,
                               const std::string& name, int unitType, const std::string& weapon,
                               bool npc);
    // Attributes hooked to the squad's buffers, full HP, infantry range.
    void finishMember(RkBattlePlayer* member, RkSoldierBase* unit);
    // The learned skills of a hero or an owned squad.
    void createSkills(RkUserSoldierBase* owned);
    // Members per render layout of a hero or an owned squad.
    void addOwnedMembers(RkUserSoldierBase* owned, RkSoldierBase* unit, int count, bool machineGun);

    std::vector<RkBattlePlayer*> _members;
    RkBattlePlayer* _leader = nullptr;
    RkBattlePlayer* _tail = nullptr;
    bool _columnOrder = true;
    std::vector<engine::Vec2> _movePoints;
    RkBufferManager _buffers;
    std::vector<engine::RefPtr<RkBattleSkillBase>> _skills;
    RkBattleSkillBase* _currSkill = nullptr;
    RkMeritSuppress* _suppressRow = nullptr;
    int _suppressLevel = 0;
};
