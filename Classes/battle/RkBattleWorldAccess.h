#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

class RkBattleFighter;
class RkBattleItem;
class RkBattlePlayer;
class RkBattleSoldier;
class RkEffectsBase;
class RkMapObstacleData;

namespace engine {
namespace ui {
class ScrollView;
}
}  // namespace engine

// What the units, their AI, skills and effects ask of the battle being
// fought. The battle world implements it and registers itself while it
// lives; tests use a world of plain lists. Without a registered world every
// world-bound call does nothing.
class RkBattleWorldAccess {
public:
    // What getWorldMode() answers: a battle being fought, or the layout
    // editor.
    enum WorldMode { kModeBattle = 1, kModeEditor = 2 };

    virtual ~RkBattleWorldAccess() = default;

    // Every member on the field, in arrival order.
    virtual const std::vector<RkBattlePlayer*>& getPlayers() const = 0;
    // Every squad, in arrival order.
    virtual const std::vector<RkBattleSoldier*>& getSoldiers() const = 0;
    // Points held by squads that no formation may take.
    virtual const std::vector<engine::Vec2>& getOccupyPoints() const = 0;
    // A squad reserves its destination, and releases the first equal one.
    virtual void addOccupyPoint(const engine::Vec2& point) = 0;
    virtual void removeOccupyPoint(const engine::Vec2& point) = 0;

    virtual engine::ui::ScrollView* getMapView() const = 0;
    // Null when the level has no obstacle data.
    virtual RkMapObstacleData* getObstacleData() const = 0;
    // The level being fought; null when none.
    virtual RkBattleItem* getBattleItem() const = 0;

    virtual void onPlayEffect(RkEffectsBase* effect) = 0;
    virtual void onPlayEffectEnd(RkEffectsBase* effect) = 0;
    virtual void hitSoldier(RkEffectsBase* effect) = 0;

    // A member's map position changed (the world keeps its index of who
    // stands where).
    virtual void onPlayerMoved(RkBattlePlayer* /*player*/) {}
    // Members whose distance to point is below range, in arrival order;
    // out is cleared first. Without an index: a walk over getPlayers().
    virtual void getPlayersNear(const engine::Vec2& point, float range,
                                std::vector<RkBattlePlayer*>& out) const;
    // A crater on the map: kind 1 of a mine, kind 2 of a bomb.
    virtual void AddMapImage(int /*kind*/, const engine::Vec2& /*point*/) {}

    // Whole seconds since the battle started.
    virtual int getBattleSeconds() const = 0;
    // Fighter rows not launched yet, in level order.
    virtual const std::vector<RkBattleFighter*>& getRemainFighters() const = 0;
    virtual void removeDataFromRemainFighters(RkBattleFighter* row) = 0;
    virtual void removeDataFromCurrFighters(RkBattleFighter* row) = 0;
    // Takes an enemy plane off the field.
    virtual void removeFighter(RkBattlePlayer* plane) = 0;

    // What the unit AI asks; the battle world answers all of them, and the
    // defaults answer as an empty field does. Members leave the field only
    // in the world's step: the AI marks a member that flees or withdraws
    // (state 7) and returns, so none of these calls removes a member.
    // Neutral map objects and flags (side 30), in arrival order.
    virtual const std::vector<RkBattlePlayer*>& getOtherObjects() const { return noPlayers(); }
    // Planes in flight, in launch order.
    virtual const std::vector<RkBattlePlayer*>& getFighters() const { return noPlayers(); }
    // 1 while a charge order is in force, for the side it names.
    virtual int getChargeMode() const { return 0; }
    virtual void setChargeMode(int /*mode*/) {}
    virtual int getChargeSide() const { return -1; }
    // The side whose members start relaxed (0 for none).
    virtual int getRelaxSide() const { return 0; }
    // The member of the other side (10 against 20, anything else against
    // 10) nearest to the member; a later one at the same distance wins.
    virtual RkBattlePlayer* getEnemyForMinDistance(RkBattlePlayer* /*member*/) const {
        return nullptr;
    }
    // The nearest point on the map's border.
    virtual engine::Vec2 getMinEdgePoint(const engine::Vec2& /*point*/) const { return {}; }
    // Nothing blocks a shot from one point to the other; false without
    // obstacle data.
    virtual bool canAtt(const engine::Vec2& /*from*/, const engine::Vec2& /*to*/) const {
        return false;
    }
    // A member of side that may take the capture point stands within its
    // capture range of it (moving members count only with evenMoving).
    virtual bool getPlayerIsCanOccupyOtherObject(const engine::Vec2& /*point*/, int /*side*/,
                                                 bool /*evenMoving*/) const {
        return false;
    }
    // Capture points the player holds and escorts that arrived.
    virtual void addBattleResultPlayer(RkBattlePlayer* /*object*/) {}
    virtual void removeBattleResultPlayer(RkBattlePlayer* /*object*/) {}
    // The escort and capture tally (n may be negative).
    virtual void addNPCResultData(const std::string& /*name*/, int /*n*/) {}

    // What the skills ask of the battle. A world that leaves one out gives
    // a battle (kModeBattle) with nothing selected, no charge, no mines or
    // effects and no planes in flight.
    virtual int getWorldMode() const { return kModeBattle; }
    // Mines still to lay in the layout editor; a change is announced.
    virtual int getMineCount() const { return 0; }
    virtual void setMineCount(int /*count*/) {}
    // Sets the side that charges while the charge order is in force.
    virtual void setChargeSide(int /*side*/) {}
    // 1 gives every own squad cloaking when it is made.
    virtual void setCloakingMap(int /*value*/) {}
    // The own squad the player last tapped; null when none.
    virtual RkBattleSoldier* getSelectedSoldier() const { return nullptr; }
    // Scrolls the map view to centre the point.
    virtual void moveMap(const engine::Vec2& /*point*/) {}
    // Appends every member of the side strictly closer than range to the
    // point, in list order.
    virtual void getPlayerByPointAndRange(std::vector<RkBattlePlayer*>& out,
                                          const engine::Vec2& point, float range, int side) const;
    // Effects playing on the map, in the order they started.
    virtual const std::vector<RkEffectsBase*>& getEffects() const;
    // Fighter rows whose plane is in flight.
    virtual const std::vector<RkBattleFighter*>& getCurrFighters() const;
    // A plane the air strike sends: the world keeps its one-member squad
    // for the battle and puts the member's outer node on the map view at
    // z-order 100000. The plane takes its outer node off the map at the
    // end of its flight and leaves its squad as it goes. Without a world
    // the plane goes with its squad.
    virtual void addSkillFighter(std::unique_ptr<RkBattleSoldier> squad);

    // The live battle, or null outside a battle.
    static RkBattleWorldAccess* getCurrWorld();
    static void setCurrWorld(RkBattleWorldAccess* world);

private:
    static const std::vector<RkBattlePlayer*>& noPlayers();
};
