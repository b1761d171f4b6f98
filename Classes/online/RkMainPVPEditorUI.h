#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

class RkBattlePlayer;
class RkBattleSoldier;
class RkBattleWorld;
class RkPVPBattleItem;
class RkSkillLevelTemplate;
class RkUserSoldierBase;
class RkUserTank;
class RkWidgetEditorMapSoldier;
class RkWidgetMapEditorItem;
class RkWidgetSoldierPlayedItem;
struct RkEditorData;

namespace engine {
class Timeline;
}  // namespace engine

// The defensive-layout editor's screen on the PVP map the player state
// names (pvpMapName). It runs its own battle world in editor mode on that
// map ("svMap" as the map view), stepped every 0.001 s (at most once a
// frame) unless a story dialog is open. When it opens it asks for the
// player's saved layout of that map (230002); "btnBack" asks, through
// RkDialogPVPEditorConfirm, whether to save or to leave without saving.
//
// The palette "lstSoldier" offers the heroes at full HP, the squads with
// men (medics left out) and the tanks not in production (shown as
// "TANK_NAME_FORMAT" with their number in words), each entry
// "widgetSoldier_<name>", then the fort and flag entries ("widgetFort",
// "widgetFlag") with the map's "fort_count" and "flag_count". A tap on an
// entry chooses it and shows "panMask"; a tap on the chosen one drops the
// choice. With an entry chosen, a map tap outside the colour-1 obstacles
// places it: a hero or squad joins the world at the map's rally point
// nearest to the tap and walks there; a tank becomes a marker
// (RkWidgetEditorMapSoldier) that is no battle unit and is not saved; a
// fort (createFort(10, 1)) or a flag stands at the tap. A used-up entry is
// disabled and goes behind the entries still to place; a squad that leaves
// the map gives its entry back. A save needs exactly "flag_count" flags and
// sends the layout (230001) with the heroes of this login's saves that are
// now left out ("remove_supers"); a good save goes home.
//
// The saved layout's heroes, squads, forts, flags and mines are placed again
// when it opens: units by exact name (heroes by id too), skipping those the
// player no longer owns and any named twice; a hero below full HP has no
// entry and is still placed; each saved mine lowers the world's
// remaining-mine count.
//
// A tap on a placed squad, fort, flag or tank marker selects it and slides
// in a side panel ("open_nav_<n>"): 1 for a flag or marker ("btnRemove"),
// 2 for a fort (the facing buttons "1" to "4" and "btnRemove"), 3 for a
// squad or hero (its mine and demining skills and the "SKILL_998" button,
// which orders it off the map and out of the layout, in "lstSkill").
// "btnRemove" gives a fort or flag back to its palette entry; "btnCancel"
// drops the selection and slides the panel out ("close_nav_<n>").
class RkMainPVPEditorUI : public RkUILayout {
public:
    static constexpr int kSaveType = 230001;
    static constexpr int kGetType = 230002;

    static RkMainPVPEditorUI* create();
    RkMainPVPEditorUI();
    ~RkMainPVPEditorUI() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickBackEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onSaveEvent(engine::Ref* event);
    virtual void onBackEvent(engine::Ref* event);
    virtual void onUpdateAI(float dt);
    virtual void loadSoldiers();
    virtual void onClickMap(engine::Ref* event);
    virtual void onClickNormalItemEvent(engine::Ref* event);
    virtual void addNormalItemToMap(RkWidgetMapEditorItem* item, const engine::Vec2& point);
    virtual void unSelectItem();
    virtual void netSaveData();
    virtual void onNetCallSaveDataEvent(const rapidjson::Value& value);
    virtual void onNetCallGetPrevDataEvent(const rapidjson::Value& value);
    virtual void netGetData();
    virtual void onNetCallEvent(engine::Ref* event);

    // The map row the editor works on; null when pvpMapName names none.
    RkPVPBattleItem* getMap() const { return _map; }
    RkBattleWorld* getWorld() const { return _world.get(); }
    int placedFlagCount() const { return static_cast<int>(_flags.size()); }
    RkWidgetMapEditorItem* getChosenItem() const { return _chosen; }
    // The JSON text of the save request, in its key order.
    std::string saveText() const;

    // Selecting what was placed and the side panels.
    virtual void onClickWidget(engine::Ref* event);
    virtual void onClickWidgetFlag(engine::Ref* event);
    virtual void selectBattleSoldier(RkBattleSoldier* squad);
    // The marker's side panel; the marker itself is chosen by
    // onClickMapSoldierItemEvent.
    virtual void selectMapSoldier(RkWidgetEditorMapSoldier* marker);
    virtual void loadSkills(RkBattleSoldier* squad);
    virtual void onDoSkillEvent(engine::Ref* event);
    virtual void openNav(int panel);
    virtual void closeNav();
    virtual void onOpenNavEndEvent();
    virtual void onCloseNavEndEvent();
    virtual void onClickBtnCancelEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickBtnDirectionEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickBtnRemoveEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    // 0 with no side panel open.
    int getOpenNav() const { return _openNav; }
    RkBattleSoldier* getSelectedSoldier() const { return _selectedSoldier; }
    RkBattlePlayer* getSelectedFlag() const { return _selectedFlag; }
    int placedFortCount() const { return static_cast<int>(_forts.size()); }
    engine::Timeline* getTimeline() const { return _timeline; }

private:
    engine::Timeline* _timeline = nullptr;
    void loadWorld();

    RkScreenReply _reply;
    engine::RefPtr<RkBattleWorld> _world;
    // Moves a palette entry to just after the entries still to place (the
    // boundary), before it is enabled again or once it is disabled.
    void moveAfterEnabled(engine::ui::Widget* item);
    // Places a fort (with that facing) or a flag of the entry; false when
    // nothing was placed.
    bool placeNormalItem(RkWidgetMapEditorItem* item, const engine::Vec2& point, int facing);

    RkPVPBattleItem* _map = nullptr;
    RkWidgetMapEditorItem* _chosen = nullptr;
    // In the palette, which owns them.
    RkWidgetMapEditorItem* _fortItem = nullptr;
    RkWidgetMapEditorItem* _flagItem = nullptr;
    // Placed in this order; the world owns them.
    std::vector<RkBattleSoldier*> _forts;
    std::vector<RkBattlePlayer*> _flags;

    // Heroes, squads and tanks: their palette entries, placing them and
    // their part of the saved layout.
public:
    virtual void onClickSoliderItemEvent(engine::Ref* event);
    virtual void onClickMapSoldierItemEvent(engine::Ref* event);
    virtual void addSoldierToMap(RkWidgetSoldierPlayedItem* item, const engine::Vec2& point);
    virtual void addTankToMap(RkWidgetSoldierPlayedItem* item, const engine::Vec2& point);
    virtual void resetSelectData();
    virtual void onRetreatEvent(engine::Ref* event);
    RkUserSoldierBase* getSelectedUnit() const { return _selectedUnit; }
    RkUserTank* getSelectedTank() const { return _selectedTank; }
    RkWidgetSoldierPlayedItem* getChosenUnitItem() const { return _chosenUnit; }
    // Heroes and squads on the map, in placing order; the world owns them.
    const std::vector<RkBattleSoldier*>& getPlacedSoldiers() const { return _placed; }
    const std::vector<RkWidgetEditorMapSoldier*>& getMarkers() const { return _markers; }

private:
    void addUnitItems();
    RkWidgetSoldierPlayedItem* addUnitItem(RkUserSoldierBase* unit, RkUserTank* tank,
                                           const std::string& name);
    // Joins the world at the rally point nearest to the point and walks
    // there; false when the world took no squad.
    bool addBattleSoldier(std::unique_ptr<RkBattleSoldier> squad, const engine::Vec2& point);
    void disableUnitItem(RkWidgetSoldierPlayedItem* item);
    RkWidgetSoldierPlayedItem* unitItemOf(const std::string& unitName) const;
    void placeSavedUnits(const rapidjson::Value& value, const rapidjson::Value& entry, int type,
                         const engine::Vec2& point);
    // Takes the highlight off a chosen entry or marker and forgets it.
    template <class T>
    static void dropChoice(T*& chosen) {
        if (chosen) chosen->setSelected(false);
        chosen = nullptr;
    }
    void showMask(bool shown);
    // After a good save: each owned hero holds this map in its list of
    // saved layouts exactly when it was placed.
    void keepSavedHeroes();

    RkUserSoldierBase* _selectedUnit = nullptr;
    RkUserTank* _selectedTank = nullptr;
    RkWidgetSoldierPlayedItem* _chosenUnit = nullptr;
    RkWidgetEditorMapSoldier* _selectedMarker = nullptr;
    std::vector<RkBattleSoldier*> _placed;
    // The tanks' markers live in the map view, their records here.
    std::vector<RkWidgetEditorMapSoldier*> _markers;
    std::vector<std::unique_ptr<RkEditorData>> _records;

    // Selecting what was placed.
    void bindSelectButtons();
    // Takes a placed fort's or flag's one back: the entry comes back to use.
    void giveBack(RkWidgetMapEditorItem* item);
    void makeFlagSelectable(RkBattlePlayer* flag);
    // A saved mine laid again at the point; false when none is left.
    bool placeMine(const engine::Vec2& point);
    RkBattleSoldier* _selectedSoldier = nullptr;
    RkBattlePlayer* _selectedFlag = nullptr;
    int _openNav = 0;
    // The mine skill's figures the saved mines carry, as laid mines do.
    engine::RefPtr<RkSkillLevelTemplate> _mineRow;
};
