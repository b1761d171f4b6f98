// The layout editor's palette: the unit entries, choosing an entry, the
// boundary between entries still to place and used-up ones, and a unit's
// entry coming back when its squad leaves the map.
#include <algorithm>
#include <string>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkNumberTemplate.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/online/RkMainPVPEditorUI.h"
#include "Classes/online/RkWidgetEditorMapSoldier.h"
#include "Classes/online/RkWidgetMapEditorItem.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ListView.h"

namespace {

bool isEnabledEntry(engine::ui::Widget* entry) {
    if (auto* unit = dynamic_cast<RkWidgetSoldierPlayedItem*>(entry)) return unit->isCanEnabled();
    if (auto* object = dynamic_cast<RkWidgetMapEditorItem*>(entry)) return object->isCanEnabled();
    return true;
}

// The squad departments that stand for an owned unit: hero, squad, tank.
const int kLastUnitDept = 2;

}  // namespace

void RkMainPVPEditorUI::addUnitItems() {
    RkUserData* user = RkUserData::getRkUserData();
    std::vector<RkUserSuper*> heroes;
    user->getFullHPSupers(heroes);
    for (RkUserSuper* hero : heroes) addUnitItem(hero, nullptr, hero->name.getString());
    std::vector<RkUserSoldier*> squads;
    user->getCanUseUserSoldiers(squads, true);
    for (RkUserSoldier* squad : squads) addUnitItem(squad, nullptr, squad->name.getString());
    std::vector<RkUserTank*> tanks;
    user->getNormalTanks(tanks);
    RkConfigData* texts = RkConfigData::getRkConfigData();
    const std::string pattern = texts ? texts->getString("TANK_NAME_FORMAT") : "";
    int number = 0;
    for (RkUserTank* tank : tanks) {
        bool ok = false;
        // The display name goes on the entry only: the tank's "name" is its
        // row in the tables and is written to the player file.
        const std::string shown =
            RkNumberTemplate::fillText(pattern, {RkUtility::getCNNumber(++number)}, &ok);
        RkWidgetSoldierPlayedItem* item = addUnitItem(nullptr, tank, shown);
        if (!item) continue;
        if (auto* label = item->findWidget<engine::ui::BitmapText>("bmFontName"))
            label->setString(shown);
    }
}

RkWidgetSoldierPlayedItem* RkMainPVPEditorUI::addUnitItem(RkUserSoldierBase* unit, RkUserTank* tank,
                                                          const std::string& name) {
    auto* list = findWidget<engine::ui::ListView>("lstSoldier");
    RkWidgetSoldierPlayedItem* item = list ? RkWidgetSoldierPlayedItem::create() : nullptr;
    if (!item) return nullptr;
    item->setSoldier(unit);
    item->setTank(tank);
    item->loadJsonWithUI();
    item->getClickEvent().addEvent(this, &RkMainPVPEditorUI::onClickSoliderItemEvent);
    item->setName(RkString::FormatString("%s_%s", "widgetSoldier", name.c_str()));
    list->pushBackCustomItem(item);
    return item;
}

void RkMainPVPEditorUI::moveAfterEnabled(engine::ui::Widget* item) {
    auto* list = findWidget<engine::ui::ListView>("lstSoldier");
    if (!list) return;
    const long at = list->indexOf(item);
    if (at < 0) return;
    // Kept alive between the remove and the insert.
    engine::RefPtr<engine::ui::Widget> keep(item);
    list->removeItem(at);
    long boundary = 0;
    for (engine::ui::Widget* other : list->items()) {
        if (!isEnabledEntry(other)) break;
        ++boundary;
    }
    list->insertCustomItem(item, boundary);
}

void RkMainPVPEditorUI::onClickSoliderItemEvent(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<RkWidgetSoldierPlayedItem*>*>(event);
    RkWidgetSoldierPlayedItem* item = data ? data->getValue() : nullptr;
    if (!item) return;
    dropChoice(_chosenUnit);
    dropChoice(_chosen);
    // Only a match of two units (or two tanks) is the same choice: an entry
    // without a unit must not match an editor with no unit chosen.
    const bool sameUnit = item->getSoldier() && item->getSoldier() == _selectedUnit;
    const bool sameTank = item->getTank() && item->getTank() == _selectedTank;
    if (sameUnit || sameTank) {
        resetSelectData();
    } else {
        if (_world) _world->setSelectedSoldier(nullptr);
        _selectedUnit = item->getSoldier();
        _selectedTank = item->getTank();
        _chosenUnit = item;
        item->setSelected(true);
        showMask(true);
    }
    dropChoice(_selectedMarker);
    closeNav();
}

void RkMainPVPEditorUI::resetSelectData() {
    if (_world) _world->setSelectedSoldier(nullptr);
    _selectedUnit = nullptr;
    _selectedTank = nullptr;
    dropChoice(_chosen);
    showMask(false);
}

void RkMainPVPEditorUI::unSelectItem() {
    dropChoice(_chosenUnit);
    // Nothing chosen means no unit either, or a map tap would still place.
    _selectedUnit = nullptr;
    _selectedTank = nullptr;
    dropChoice(_chosen);
    dropChoice(_selectedMarker);
    showMask(false);
}

void RkMainPVPEditorUI::showMask(bool shown) {
    if (engine::Node* mask = findInChildByName("panMask")) mask->setVisible(shown);
}

void RkMainPVPEditorUI::disableUnitItem(RkWidgetSoldierPlayedItem* item) {
    if (!item) return;
    item->setSelected(false);
    item->setCanEnabled(false);
    moveAfterEnabled(item);
    if (item == _chosenUnit) _chosenUnit = nullptr;
}

RkWidgetSoldierPlayedItem* RkMainPVPEditorUI::unitItemOf(const std::string& unitName) const {
    auto* list = findWidget<engine::ui::ListView>("lstSoldier");
    if (!list) return nullptr;
    for (engine::ui::Widget* entry : list->items()) {
        auto* item = dynamic_cast<RkWidgetSoldierPlayedItem*>(entry);
        if (item && item->getSoldier() && item->getSoldier()->name.getString() == unitName)
            return item;
    }
    return nullptr;
}

void RkMainPVPEditorUI::onRetreatEvent(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<RkBattleSoldier*>*>(event);
    RkBattleSoldier* squad = data ? data->getValue() : nullptr;
    if (!squad || squad->dept > kLastUnitDept) return;
    // Raised once for each member that leaves; the squad has left once its
    // last member goes.
    const auto& members = squad->getPlayers();
    const bool allOut = std::all_of(members.begin(), members.end(), [](RkBattlePlayer* member) {
        return member->battleState.get() == kSoldierWithdrawn;
    });
    if (!allOut) return;
    // Gone from the map, it is no part of the layout any more (its retreat
    // skill may have dropped it already).
    _placed.erase(std::remove(_placed.begin(), _placed.end(), squad), _placed.end());
    if (_world && _world->getSelectedSoldier() == squad) _world->setSelectedSoldier(nullptr);
    if (squad == _selectedSoldier) _selectedSoldier = nullptr;
    RkWidgetSoldierPlayedItem* item = unitItemOf(squad->soldierName);
    if (!item || item->isCanEnabled()) return;
    moveAfterEnabled(item);
    item->setCanEnabled(true);
}
