/*
 * Rebuilds a list view with one RkWidgetBattleItem for each battle of a group and passes their
 * start events on. Listeners attach once to the list's own source and need not follow the rows,
 * which are replaced on each successful load.
 */
#include "Classes/battle/screen/RkWidgetBattleList.h"

#include "Classes/battle/screen/RkWidgetBattleItem.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleItem.h"
#include "engine/Log.h"
#include "engine/ui/ListView.h"

RkWidgetBattleList* RkWidgetBattleList::create() {
    return engine::createWithInit<RkWidgetBattleList>();
}

RkWidgetBattleList::RkWidgetBattleList() {
    setJsonName("LayerWidgetBattleList.csb");
}

// Needs the list's own layout loaded, since without lstBattle it returns silently. Rows are
// cleared before the lookup, so an unknown group does not leave the previous group's battles on
// show.
void RkWidgetBattleList::loadBattle(const std::string& groupName, int kind) {
    auto* list = findWidget<engine::ui::ListView>("lstBattle");
    if (!list) return;
    list->removeAllItems();
    list->scrollToTop(0.4f, true);
    RkBattleData* table = RkBattleData::getRkBattleData();
    // Only 2 selects the instance table; any other kind falls to the campaign table.
    RkBattleGroupTemplate* group = kind == 2 ? table->getInstances().getByName(groupName)
                                             : table->getBattles().getByName(groupName);
    if (!group) {
        engine::log("battle list: no battle group %s", groupName.c_str());
        return;
    }
    for (RkBattleItem* row : group->battles.getRows()) {
        RkWidgetBattleItem* item = RkWidgetBattleItem::create(row);
        if (!item) continue;
        item->loadJsonWithUI();
        item->getStartEventSource().addEvent(this, &RkWidgetBattleList::onClickBattleStartEvent);
        item->setName("widgetBattle_" + row->name.getString());
        list->pushBackCustomItem(item);
    }
}

void RkWidgetBattleList::onClickBattleStartEvent(engine::Ref* event) {
    _startEvents.raiseEvent(event);
}
