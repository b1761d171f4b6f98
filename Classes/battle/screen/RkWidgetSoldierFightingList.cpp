/*
 * Builds a grid of selectable cards for squads, heroes or heavy weapons. Each load method empties
 * the matching part of the saved line-up, collects the usable units, makes a named card per unit
 * and hands the cards to placeCards. That pads the grid with empty cards, sizes the scroll area
 * and subscribes to the cards' clicks, which onSelectedItemEvent forwards. The layout must be
 * loaded first, since placeCards looks up the scroll view in it.
 */
#include "Classes/battle/screen/RkWidgetSoldierFightingList.h"

#include <algorithm>
#include <string>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkWidgetFactoryFightItem.h"
#include "Classes/battle/screen/RkWidgetSoldierFightItem.h"
#include "Classes/battle/screen/RkWidgetSuperFightItem.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserTank.h"
#include "engine/ui/ScrollView.h"

RkWidgetSoldierFightingList* RkWidgetSoldierFightingList::create() {
    return engine::createWithInit<RkWidgetSoldierFightingList>();
}

RkWidgetSoldierFightingList::RkWidgetSoldierFightingList() {
    setJsonName("LayerWidgetSoldierFightingList.csb");
}

void RkWidgetSoldierFightingList::getCanUseUserSoldiers(std::vector<RkUserSoldier*>& out) const {
    RkUserData::getRkUserData()->getCanUseUserSoldiers(out, false);
}

void RkWidgetSoldierFightingList::loadArmyCampDeptSoldierData() {
    // The line-up is emptied before any card exists, and stays empty even when no squad is usable.
    emptyLineUpList(RkUserData::getRkUserData()->soldier_fighting.getObject()->soldier);
    std::vector<RkUserSoldier*> squads;
    getCanUseUserSoldiers(squads);
    std::vector<RkWidgetFightItemBase*> cards;
    for (RkUserSoldier* squad : squads) {
        RkWidgetSoldierFightItem* card = RkWidgetSoldierFightItem::create(squad);
        card->setName("widgetSoldier_" + squad->name.getString());
        cards.push_back(card);
    }
    placeCards(cards, [] { return RkWidgetSoldierFightItem::create(nullptr); });
}

void RkWidgetSoldierFightingList::loadSuperDeptSoldierData() {
    RkUserData* user = RkUserData::getRkUserData();
    emptyLineUpList(user->soldier_fighting.getObject()->super);
    std::vector<RkUserSuper*> heroes;
    user->getFullHPSupers(heroes);
    std::vector<RkWidgetFightItemBase*> cards;
    for (RkUserSuper* hero : heroes) {
        RkWidgetSuperFightItem* card = RkWidgetSuperFightItem::create(hero);
        // The size is read before the push, so names count up from widgetSoldier_1.
        card->setName("widgetSoldier_" + std::to_string(cards.size() + 1));
        cards.push_back(card);
    }
    placeCards(cards, [] { return RkWidgetSuperFightItem::create(nullptr); });
}

// Tanks and guns share this grid, so both of their line-up lists are emptied; tanks take the first
// cells and guns follow.
void RkWidgetSoldierFightingList::loadHeavyDeptSoldierData() {
    RkUserData* user = RkUserData::getRkUserData();
    RkUserSoldierFighting* lineUp = user->soldier_fighting.getObject();
    emptyLineUpList(lineUp->gunnerys);
    emptyLineUpList(lineUp->tanks);
    std::vector<RkArmamentBase*> units;
    std::vector<RkUserTank*> tanks;
    user->getNormalTanks(tanks);
    // The two kinds are held by their common base, so one loop can make the cards for both.
    units.insert(units.end(), tanks.begin(), tanks.end());
    std::vector<RkUserGunnery*> guns;
    user->getNormalGunnerys(guns);
    units.insert(units.end(), guns.begin(), guns.end());
    std::vector<RkWidgetFightItemBase*> cards;
    for (RkArmamentBase* unit : units) {
        RkWidgetFactoryFightItem* card = RkWidgetFactoryFightItem::create(unit);
        card->setName("widgetFactory_" + std::to_string(unit->id.get()));
        cards.push_back(card);
    }
    placeCards(cards, [] { return RkWidgetFactoryFightItem::create(nullptr); });
}

// Earlier cards are not removed, so a second call on the same view would lay new cards over the
// old ones.
void RkWidgetSoldierFightingList::placeCards(
    const std::vector<RkWidgetFightItemBase*>& units,
    const std::function<RkWidgetFightItemBase*()>& makeEmpty) {
    auto* view = findWidget<engine::ui::ScrollView>("svSoldier");
    if (!view) return;
    const int cells =
        RkUtility::getScrollViewFullCount(static_cast<int>(units.size()), kMinCells, kPerRow);
    // Rounds up to whole rows: 8 cells give (8 + 3) / 4 = 2, and 9 would give 3.
    const int rows = (cells + kPerRow - 1) / kPerRow;
    const engine::Size viewSize = view->contentSize();
    // Gaps lie between rows, so 2 rows need 2 * 180 + 4.5 = 364.5. A taller view keeps its own
    // height, which leaves the cards at the top instead of the bottom.
    const float height = std::max(viewSize.height, rows * kCellHeight + (rows - 1) * kRowGap);
    view->setInnerContainerSize(engine::Size(viewSize.width, height));
    for (int i = 0; i < cells; ++i) {
        RkWidgetFightItemBase* card = nullptr;
        if (i < static_cast<int>(units.size())) {
            card = units[static_cast<size_t>(i)];
        } else {
            card = makeEmpty();
        }
        card->loadJsonWithUI();
        card->getClickEventSource().addEvent(this,
                                             &RkWidgetSoldierFightingList::onSelectedItemEvent);
        // Positions count from the bottom left, so the row offset is taken off the height. Card 5
        // is in row 1, column 1: x is 198, and y is 0 when the height is 364.5.
        const int row = i / kPerRow;
        card->setPosition((i % kPerRow) * kCellWidth,
                          height - ((row + 1) * kCellHeight + row * kRowGap));
        view->addChild(card);
    }
}

// The event object goes on as it came, so a subscriber must expect the event type of the card kind
// that was loaded.
void RkWidgetSoldierFightingList::onSelectedItemEvent(engine::Ref* event) {
    _selectEvents.raiseEvent(event);
}
