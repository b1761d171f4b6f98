#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"

class RkDialogBase;
class RkViewBase;
namespace engine {
class Node;
}

// The views the home screen opens, by kind; the value is the view type it
// gives the view.
enum class RkMainUIViewKind : int {
    ArmyCamp = 6,
    Super = 7,
    Skill = 8,
    Weapon = 9,
    Headquarters = 12,
    Hostory = 13,
    Hospital = 16,
    Shop = 17,
    ProjectProduction = 18,
    FightMode = 19,
    Legion = 20,
};

enum class RkMainUIDialogKind { Legion, SignIn, ActivityGift, PrivilegeGift };

// The fight mode the fight-mode page starts in on the return from a battle.
enum class RkFightModeStart { Season, Battle, Teach };

// Where the classes of the views, dialogs and walkers that the home screen
// opens plug themselves in. Each view class registers a creator that makes
// its view (created, not loaded; the shop sets its isShop flag there); the
// home screen gives it its view type, adds it under its view node and
// loads it. Until a kind is registered, asking for it logs a line and
// gives null, and the home screen then changes nothing.
class RkMainUIOpeners {
public:
    using ViewCreator = std::function<RkViewBase*(bool isShop)>;
    using DialogCreator = std::function<RkDialogBase*()>;
    // Starts a mode on the loaded fight-mode page.
    using FightModeStarter = std::function<void(RkViewBase* page, RkFightModeStart start)>;
    // Makes the battle choice view (created, not loaded) for a battle kind
    // (1 campaign battles, 2 instances; a PVP fight is kind 1) with the PVP
    // map it starts on (0 for none).
    using BattleChoiceCreator = std::function<RkViewBase*(int battleKind, int pvpMapId)>;
    // Whether the battle report panel is open.
    using BattleReportQuery = std::function<bool()>;
    // Builds the walker layer on the map: adds it to map, loads it and
    // gives it the walk path and the walkers (start point, index of the
    // first path point each walks to). Returns the layer.
    using WalkerLayerBuilder =
        std::function<engine::Node*(engine::Node* map, const std::vector<engine::Vec2>& path,
                                    const std::vector<std::pair<engine::Vec2, int>>& walkers)>;

    static void setViewCreator(RkMainUIViewKind kind, ViewCreator creator);
    static bool hasViewCreator(RkMainUIViewKind kind);
    static void setDialogCreator(RkMainUIDialogKind kind, DialogCreator creator);
    static void setFightModeStarter(FightModeStarter starter);
    static void setBattleChoiceCreator(BattleChoiceCreator creator);
    static void setBattleReportQuery(BattleReportQuery query);
    static void setWalkerLayerBuilder(WalkerLayerBuilder builder);

    static RkViewBase* createView(RkMainUIViewKind kind, bool isShop = false);
    static RkDialogBase* createDialog(RkMainUIDialogKind kind);
    // False (logged) when no starter is registered.
    static bool startFightMode(RkViewBase* page, RkFightModeStart start);
    // Null (logged) when no battle choice view is registered.
    static RkViewBase* createBattleChoice(int battleKind, int pvpMapId);
    // No query registered: no report panel exists.
    static bool isBattleReportOpen();
    static engine::Node* buildWalkerLayer(engine::Node* map, const std::vector<engine::Vec2>& path,
                                          const std::vector<std::pair<engine::Vec2, int>>& walkers);

    static std::string kindName(RkMainUIViewKind kind);
    // Drops every registration (tests).
    static void reset();
};
