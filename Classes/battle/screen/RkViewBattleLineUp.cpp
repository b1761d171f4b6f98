// RkViewBattle: the line-up picked on the troop page and what it costs.
#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/battle/screen/RkViewBattle.h"
#include "Classes/battle/screen/RkWidgetFactoryFightItem.h"
#include "Classes/battle/screen/RkWidgetSoldierFightItem.h"
#include "Classes/battle/screen/RkWidgetSoldierFightingList.h"
#include "Classes/battle/screen/RkWidgetSuperFightItem.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserTank.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"

namespace {

RkUserSoldierFighting* lineUp() {
    return RkUserData::getRkUserData()->soldier_fighting.getObject();
}

// Removes the copy sharing tempId from list, element and all, and clears the
// id on the unit; exact, so no other unit's copy can go.
template <class T>
void dropCopy(RkVectorDataTemplate<T>& list, int tempId) {
    // Units that are not picked hold -1, so there is nothing to look for. The id comes by value,
    // so each caller puts its unit back to -1 itself.
    if (tempId <= 0) return;
    for (T* copy : list.getRows()) {
        if (copy->tempId != tempId) continue;
        // The element is fetched before the copy leaves the list, since the copy may not be usable
        // afterwards. Returning right after the removal matters too: the loop must not go on over
        // a list that has just changed.
        tinyxml2::XMLElement* element = copy->getXmlRoot();
        list.remove(copy);
        if (element && element->Parent()) element->Parent()->DeleteChild(element);
        return;
    }
}

// A copy that could not be made is skipped. Otherwise it gets the same id as its unit, which is
// what dropCopy later searches for.
template <class T>
void addCopy(RkVectorDataTemplate<T>& list, T* copy, int tempId) {
    if (!copy) return;
    copy->tempId = tempId;
    list.add(copy);
}

// Takes out one entry only, because two picked units may share a name: removing "a" from a, b, a
// leaves b, a.
void eraseFirst(std::vector<std::string>& names, const std::string& name) {
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) names.erase(found);
}

template <class T>
void clearTempIds(const RkVectorDataTemplate<T>& list) {
    for (T* unit : list.getRows()) unit->tempId = -1;
}

}  // namespace

// One name "a" gives "a", while "a" and "b" give "a,b," with the closing comma. An empty list
// falls through the loop and gives an empty text.
std::string RkViewBattle::joinNames(const std::vector<std::string>& names) {
    if (names.size() == 1) return names.front();
    std::string text;
    for (const std::string& name : names) text += name + ",";
    return text;
}

std::string RkViewBattle::getSelectSoldiers() const {
    return joinNames(_squadNames);
}

std::string RkViewBattle::getSelectSupers() const {
    return joinNames(_heroNames);
}

// Clears every record of a pick together: the copies in the line-up, the ids on the player's own
// units, the grids, the totals and the names. They must agree, since each unpick subtracts from
// the totals and looks its copy up by id; clearing only some would leave costs or copies that no
// card can take back.
void RkViewBattle::resetLineUp() {
    RkUserData* user = RkUserData::getRkUserData();
    RkUserSoldierFighting* fighting = lineUp();
    RkWidgetSoldierFightingList::emptyLineUpList(fighting->super);
    RkWidgetSoldierFightingList::emptyLineUpList(fighting->soldier);
    RkWidgetSoldierFightingList::emptyLineUpList(fighting->gunnerys);
    RkWidgetSoldierFightingList::emptyLineUpList(fighting->tanks);
    clearTempIds(user->super);
    clearTempIds(user->soldier);
    clearTempIds(user->tanks);
    clearTempIds(user->gunnerys);
    // The grids are made again so that no card shows a pick from an earlier
    // visit of the page.
    releaseTroopLists();
    _people = _ammos = _oil = 0;
    _squadNames.clear();
    _heroNames.clear();
    _tanks.clear();
}

// The three card types arrive as separate event types, so the cast that succeeds tells which card
// was tapped. The card's selected flag already holds the new state: true picks the unit, false
// takes it back. An event of another type leaves before the tutorial check.
void RkViewBattle::onSelectedSoldierItemEvent(engine::Ref* event) {
    if (auto* squad = dynamic_cast<RkAutoDataEvent<RkWidgetSoldierFightItem*>*>(event)) {
        RkWidgetSoldierFightItem* card = squad->getValue();
        if (card->selected.get())
            selectSoldier(card->soldier.get());
        else
            unSelectSoldier(card->soldier.get());
    } else if (auto* hero = dynamic_cast<RkAutoDataEvent<RkWidgetSuperFightItem*>*>(event)) {
        RkWidgetSuperFightItem* card = hero->getValue();
        if (card->selected.get())
            selectSoldier(card->soldier.get());
        else
            unSelectSoldier(card->soldier.get());
    } else if (auto* factory = dynamic_cast<RkAutoDataEvent<RkWidgetFactoryFightItem*>*>(event)) {
        RkWidgetFactoryFightItem* card = factory->getValue();
        if (card->selected.get())
            selectFactoryWeapon(card->armament.get());
        else
            unSelectFactoryWeapon(card->armament.get());
    } else {
        return;
    }
    checkIndcutions(false);
}

// People and oil are added for any unit, ammo for squads alone. A squad of 5 people, 10 oil and 20
// ammo adds all three; a hero with the same people and oil adds 5 and 10. A later unpick subtracts
// the unit's values as they are then, so they must not change while it is picked.
void RkViewBattle::selectSoldier(RkSoldierBase* unit) {
    if (!unit) return;
    RkUserData* user = RkUserData::getRkUserData();
    RkUserSoldierFighting* fighting = lineUp();
    _people += unit->curr_peoples.get();
    _oil += unit->oil.get();
    if (auto* hero = dynamic_cast<RkUserSuper*>(unit)) {
        hero->tempId = user->newTempId();
        addCopy(fighting->super,
                RkUserSuper::createRkUserSuper(*hero, fighting->super.getXmlElement()),
                hero->tempId);
        _heroNames.push_back(hero->name.getString());
    } else if (auto* squad = dynamic_cast<RkUserSoldier*>(unit)) {
        _ammos += squad->ammos.get();
        squad->tempId = user->newTempId();
        RkUserSoldier* copy =
            RkUserSoldier::createRkUserSoldier(*squad, fighting->soldier.getXmlElement());
        // The battle makes the squad's members from its template name.
        if (copy) copy->getXmlRoot()->SetAttribute("title", squad->title.getString().c_str());
        addCopy(fighting->soldier, copy, squad->tempId);
        _squadNames.push_back(squad->name.getString());
    }
    updateConsumeInfo();
}

// Mirrors selectSoldier step by step; a cost added there must be subtracted here, or the totals
// drift with each tap.
void RkViewBattle::unSelectSoldier(RkSoldierBase* unit) {
    if (!unit) return;
    RkUserSoldierFighting* fighting = lineUp();
    _people -= unit->curr_peoples.get();
    _oil -= unit->oil.get();
    if (auto* hero = dynamic_cast<RkUserSuper*>(unit)) {
        // The copy is dropped while the unit still has its id; with the id reset first, the copy
        // could not be found and would stay in the line-up.
        dropCopy(fighting->super, hero->tempId);
        hero->tempId = -1;
        eraseFirst(_heroNames, hero->name.getString());
    } else if (auto* squad = dynamic_cast<RkUserSoldier*>(unit)) {
        _ammos -= squad->ammos.get();
        dropCopy(fighting->soldier, squad->tempId);
        squad->tempId = -1;
        eraseFirst(_squadNames, squad->name.getString());
    }
    updateConsumeInfo();
}

// Unlike soldiers, both kinds of armament cost ammo, so all three totals are raised before the
// type is known. Tanks are also counted by name, because the enter message sends them as counts.
void RkViewBattle::selectFactoryWeapon(RkArmamentBase* armament) {
    if (!armament) return;
    RkUserData* user = RkUserData::getRkUserData();
    RkUserSoldierFighting* fighting = lineUp();
    _people += armament->peoples.get();
    _oil += armament->oil.get();
    _ammos += armament->ammos.get();
    if (auto* tank = dynamic_cast<RkUserTank*>(armament)) {
        tank->tempId = user->newTempId();
        addCopy(fighting->tanks,
                RkUserTank::createRkUserTank(*tank, fighting->tanks.getXmlElement()), tank->tempId);
        addSelectTank(tank->name.getString(), 1);
    } else if (auto* gun = dynamic_cast<RkUserGunnery*>(armament)) {
        gun->tempId = user->newTempId();
        addCopy(fighting->gunnerys,
                RkUserGunnery::createRkUserGunnery(*gun, fighting->gunnerys.getXmlElement()),
                gun->tempId);
    }
    updateConsumeInfo();
}

void RkViewBattle::unSelectFactoryWeapon(RkArmamentBase* armament) {
    if (!armament) return;
    RkUserSoldierFighting* fighting = lineUp();
    _people -= armament->peoples.get();
    _oil -= armament->oil.get();
    _ammos -= armament->ammos.get();
    if (auto* tank = dynamic_cast<RkUserTank*>(armament)) {
        // As with soldiers, the id must last until the copy has been found.
        dropCopy(fighting->tanks, tank->tempId);
        tank->tempId = -1;
        removeSelectTank(tank->name.getString(), 1);
    } else if (auto* gun = dynamic_cast<RkUserGunnery*>(armament)) {
        dropCopy(fighting->gunnerys, gun->tempId);
        gun->tempId = -1;
    }
    updateConsumeInfo();
}

// A name seen for the first time starts from 0, so the first pick makes it n.
void RkViewBattle::addSelectTank(const std::string& name, int n) {
    _tanks[name] += n;
}

// The count stops at 0, so 2 less 3 gives 0, and an unknown name is ignored. The entry itself
// stays in the map, so a tank picked and then dropped is still listed with a count of 0.
void RkViewBattle::removeSelectTank(const std::string& name, int n) {
    auto found = _tanks.find(name);
    if (found != _tanks.end()) found->second = std::max(0, found->second - n);
}

// Rewrites the battle's name and the cost labels after each change of the line-up; without a
// selected battle they stay as they were.
void RkViewBattle::updateConsumeInfo() {
    RkBattleItem* row = getSelectedBattle();
    if (!row) return;
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontBattleName"))
        name->setString("(" + row->title.getString() + ")");
    // People show the picks beside the level's range, such as 12(10-20). Ammo and oil include the
    // level's own charge, the same sums that startBattle compares with the stock, so 50 picked and
    // 30 charged shows 80.
    const struct {
        const char* node;
        std::string text;
    } texts[] = {
        {"txtPeople", std::to_string(_people) + "(" + std::to_string(row->min_peoples.get()) + "-" +
                          std::to_string(row->max_peoples.get()) + ")"},
        {"txtAmmo", std::to_string(_ammos + row->ammos.get())},
        {"txtOil", std::to_string(_oil + row->oil.get())},
    };
    for (const auto& text : texts) {
        if (auto* label = findWidget<engine::ui::Text>(text.node)) label->setString(text.text);
    }
}
