#pragma once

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

    // The live battle, or null outside a battle.
    static RkBattleWorldAccess* getCurrWorld();
    static void setCurrWorld(RkBattleWorldAccess* world);
};
