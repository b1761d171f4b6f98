/*
 * Fills the list view with one card for each building record above level 0. loadBuilding empties
 * the list first, so it can be called again; a building that leaves level 0 later appears only
 * after another call.
 */
#include "Classes/base/RkWidgetBuildingUpgradeList.h"

#include "Classes/base/RkWidgetBuildingUpgradeItem.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "engine/ui/ListView.h"

RkWidgetBuildingUpgradeList* RkWidgetBuildingUpgradeList::create() {
    return engine::createWithInit<RkWidgetBuildingUpgradeList>();
}

RkWidgetBuildingUpgradeList::RkWidgetBuildingUpgradeList() {
    setJsonName("LayerWidgetBuildingUpgradeList.csb");
}

void RkWidgetBuildingUpgradeList::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    loadBuilding();
}

void RkWidgetBuildingUpgradeList::loadBuilding() {
    auto* list = findWidget<engine::ui::ListView>("lstBuilding");
    if (!list) return;
    list->removeAllItems();
    for (RkUserBuild* record : RkUserData::getRkUserData()->building.getRows()) {
        if (record->level.get() <= 0) continue;
        RkWidgetBuildingUpgradeItem* item = RkWidgetBuildingUpgradeItem::create();
        // The record goes in before loading, because loading draws the card and subscribes to that
        // record's changes.
        item->build.set(record);
        item->setName("widgetBuilding_" + record->name.getString());
        item->loadJsonWithUI();
        list->pushBackCustomItem(item);
    }
}
