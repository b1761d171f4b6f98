/*
 * Keeps the factories for what the home screen opens in one shared table and calls them on
 * request, so callers need not know the concrete classes. Registration has to come before the
 * request, since each create, start or build method looks its callable up at the moment of the
 * call. A request with no callable behind it ends in a log line and null or false, except the
 * battle report query, which answers false silently.
 */
#include "Classes/base/RkMainUIOpeners.h"

#include <map>

#include "engine/Log.h"

namespace {
// A map may lack a kind or hold an empty function for it, and the lookups treat both alike. The
// four single callables start empty.
struct Registry {
    std::map<RkMainUIViewKind, RkMainUIOpeners::ViewCreator> views;
    std::map<RkMainUIDialogKind, RkMainUIOpeners::DialogCreator> dialogs;
    RkMainUIOpeners::FightModeStarter fightModeStarter;
    RkMainUIOpeners::BattleChoiceCreator battleChoiceCreator;
    RkMainUIOpeners::BattleReportQuery battleReportQuery;
    RkMainUIOpeners::WalkerLayerBuilder walkerLayerBuilder;
};

// The table is built on the first call, so a registration made during the static initialisation of
// another source file finds it ready.
Registry& registry() {
    static Registry r;
    return r;
}

const char* dialogName(RkMainUIDialogKind kind) {
    switch (kind) {
        case RkMainUIDialogKind::Legion:
            return "legion";
        case RkMainUIDialogKind::SignIn:
            return "sign-in";
        case RkMainUIDialogKind::ActivityGift:
            return "activity gift";
        case RkMainUIDialogKind::PrivilegeGift:
            return "privilege gift";
    }
    return "unknown";
}

const char* startName(RkFightModeStart start) {
    switch (start) {
        case RkFightModeStart::Season:
            return "season";
        case RkFightModeStart::Battle:
            return "battle";
        case RkFightModeStart::Teach:
            return "teach";
    }
    return "?";
}
}  // namespace

// A second registration for a kind replaces the first, and an empty function leaves the kind as
// good as unregistered.
void RkMainUIOpeners::setViewCreator(RkMainUIViewKind kind, ViewCreator creator) {
    registry().views[kind] = std::move(creator);
}

bool RkMainUIOpeners::hasViewCreator(RkMainUIViewKind kind) {
    // find() is used because operator[] would add an empty entry for a kind that was merely asked
    // about.
    auto found = registry().views.find(kind);
    return found != registry().views.end() && found->second;
}

void RkMainUIOpeners::setDialogCreator(RkMainUIDialogKind kind, DialogCreator creator) {
    registry().dialogs[kind] = std::move(creator);
}

void RkMainUIOpeners::setFightModeStarter(FightModeStarter starter) {
    registry().fightModeStarter = std::move(starter);
}

void RkMainUIOpeners::setBattleChoiceCreator(BattleChoiceCreator creator) {
    registry().battleChoiceCreator = std::move(creator);
}

void RkMainUIOpeners::setBattleReportQuery(BattleReportQuery query) {
    registry().battleReportQuery = std::move(query);
}

void RkMainUIOpeners::setWalkerLayerBuilder(WalkerLayerBuilder builder) {
    registry().walkerLayerBuilder = std::move(builder);
}

RkViewBase* RkMainUIOpeners::createView(RkMainUIViewKind kind, bool isShop) {
    auto found = registry().views.find(kind);
    // Null has three causes here: no entry, an empty function, or a creator that returned null
    // itself. All three log the same line, and isShop goes to whichever creator is found.
    RkViewBase* view =
        found != registry().views.end() && found->second ? found->second(isShop) : nullptr;
    if (!view) engine::log("home: no %s view to open", kindName(kind).c_str());
    return view;
}

RkDialogBase* RkMainUIOpeners::createDialog(RkMainUIDialogKind kind) {
    auto found = registry().dialogs.find(kind);
    RkDialogBase* dialog =
        found != registry().dialogs.end() && found->second ? found->second() : nullptr;
    if (!dialog) engine::log("home: no %s dialog to open", dialogName(kind));
    return dialog;
}

bool RkMainUIOpeners::startFightMode(RkViewBase* page, RkFightModeStart start) {
    // Calling an empty std::function throws std::bad_function_call, so the check stands before the
    // call. A true result means only that the starter was called, since it returns nothing.
    if (!registry().fightModeStarter) {
        engine::log("home: the fight-mode page cannot start the %s mode", startName(start));
        return false;
    }
    registry().fightModeStarter(page, start);
    return true;
}

RkViewBase* RkMainUIOpeners::createBattleChoice(int battleKind, int pvpMapId) {
    RkViewBase* view = registry().battleChoiceCreator
                           ? registry().battleChoiceCreator(battleKind, pvpMapId)
                           : nullptr;
    if (!view) {
        engine::log("no battle choice view to open (battle kind %d, PVP map %d)", battleKind,
                    pvpMapId);
    }
    return view;
}

bool RkMainUIOpeners::isBattleReportOpen() {
    return registry().battleReportQuery && registry().battleReportQuery();
}

engine::Node* RkMainUIOpeners::buildWalkerLayer(
    engine::Node* map, const std::vector<engine::Vec2>& path,
    const std::vector<std::pair<engine::Vec2, int>>& walkers) {
    if (!registry().walkerLayerBuilder) {
        engine::log("home: no walker layer for the map");
        return nullptr;
    }
    return registry().walkerLayerBuilder(map, path, walkers);
}

std::string RkMainUIOpeners::kindName(RkMainUIViewKind kind) {
    switch (kind) {
        case RkMainUIViewKind::ArmyCamp:
            return "army camp";
        case RkMainUIViewKind::Super:
            return "political department";
        case RkMainUIViewKind::Skill:
            return "staff department";
        case RkMainUIViewKind::Weapon:
            return "weapons department";
        case RkMainUIViewKind::Headquarters:
            return "headquarters";
        case RkMainUIViewKind::Hostory:
            return "achievement";
        case RkMainUIViewKind::Hospital:
            return "hospital";
        case RkMainUIViewKind::Shop:
            return "shop";
        case RkMainUIViewKind::ProjectProduction:
            return "project production";
        case RkMainUIViewKind::FightMode:
            return "fight-mode";
        case RkMainUIViewKind::Legion:
            return "legion";
    }
    // Reached only by a value that matches no enumerator, such as an int cast to the type. Leaving
    // out a default label lets a compiler warn when a new kind has no case.
    return "unknown";
}

void RkMainUIOpeners::reset() {
    // This assigns into the existing static object, so references from registry() stay valid while
    // the maps and callables go back to empty.
    registry() = Registry();
}
