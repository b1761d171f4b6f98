#pragma once

#include <string>

#include "engine/Geometry.h"

class RkBattlePlayer;
class RkBattleSoldier;

// What the units, squads and the world ask of the battle's HUD widgets: the
// squad's side-panel entry, the mini map, the wave announcement and the edge
// markers. The HUD registers its link while it lives. Callers go through
// get(), which answers with a link that does nothing (and counts 0) while no
// HUD is registered, so a unit never needs to check for one: the layout
// editor, forts, bunkers and escorts have no HUD parts at all.
class RkBattleHudLink {
public:
    virtual ~RkBattleHudLink() = default;

    // Side panel: the squad's entry shows HP as a percentage of the squad's
    // max HP; the panel redraws the selected squad; the entry shows the
    // shooter's level stars; the entry goes with its squad.
    virtual bool hasPlayedItem(RkBattleSoldier* /*squad*/) const { return false; }
    virtual void setPlayedItemHP(RkBattleSoldier* /*squad*/, float /*percent*/) {}
    virtual void resetCurrSoldierUI(RkBattleSoldier* /*squad*/) {}
    virtual void showShooterLevel(RkBattleSoldier* /*squad*/, int /*level*/) {}
    virtual void removePlayedItem(RkBattleSoldier* /*squad*/) {}
    // The short info line of the side panel (the barrage's count-down);
    // empty text hides it.
    virtual void setCurrSimpleInfo(const std::string& /*text*/) {}
    // Drops every subscription the HUD holds on the squad's events.
    virtual void releaseSoldierEvents(RkBattleSoldier* /*squad*/) {}
    // Own units still listed on the side panel.
    virtual int getCurrSoldierCount() const { return 0; }

    // Mini map: one marker per member (a flag marker for capture points),
    // moved when a step ends and removed when the member leaves; the
    // visible part of the map, every frame.
    virtual void loadSoldier(RkBattlePlayer* /*member*/) {}
    virtual void loadFlag(RkBattlePlayer* /*member*/) {}
    virtual void setMarkerPoint(RkBattlePlayer* /*member*/, const engine::Vec2& /*point*/) {}
    virtual void removeMarker(RkBattlePlayer* /*member*/) {}
    virtual void moveMinMap(const engine::Rect& /*visible*/) {}

    // The wave announcement; false when nothing was shown (unique and the
    // same text as the last one).
    virtual bool show(const std::string& /*text*/, bool /*unique*/) { return false; }

    // Edge markers for enemies outside the visible part of the map.
    virtual void addEnemyMark(RkBattlePlayer* /*member*/) {}
    virtual void removeEnemyMark(RkBattlePlayer* /*member*/) {}
    // Whether the objective arrow may show; a capture under way hides it.
    virtual void setShowObjective(bool /*show*/) {}

    // The registered link, or null.
    static RkBattleHudLink* getCurrLink();
    static void setCurrLink(RkBattleHudLink* link);
    // The registered link, or one that does nothing.
    static RkBattleHudLink& get();
};
