/*
 * Fills a scroll view with skill slots and passes a click on one of them on as a selected skill.
 * loadSkill rebuilds the whole grid each time and then raises a click for the first skill, so
 * select listeners should be added before it is called.
 */
#include "Classes/base/RkWidgetSkillSimpleItemList.h"

#include <algorithm>
#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/base/RkWidgetSkillItem.h"
#include "Classes/data/RkSkillData.h"
#include "engine/ui/ScrollView.h"

RkWidgetSkillSimpleItemList* RkWidgetSkillSimpleItemList::create() {
    return engine::createWithInit<RkWidgetSkillSimpleItemList>();
}

RkWidgetSkillSimpleItemList::RkWidgetSkillSimpleItemList() {
    setJsonName("LayerWidgetSkillItemList.csb");
}

void RkWidgetSkillSimpleItemList::loadSkill() {
    auto* view = findWidget<engine::ui::ScrollView>("svSkill");
    if (!view) return;
    view->removeAllChildren();
    std::vector<RkSkillTemplate*> skills;
    RkSkillData::getRkSkillData()->getCanStudySkills(skills);
    const int n = static_cast<int>(skills.size());
    const RkSkillRules::Grid grid =
        RkSkillRules::layOutGrid(*view, n, kMinCells, kColumns, kCellWidth, kCellHeight, kRowGap);

    RkWidgetSkillItem* first = nullptr;
    for (int i = 0; i < grid.cells; ++i) {
        RkWidgetSkillItem* item = RkWidgetSkillItem::create();
        // Cells past the last skill are filler: with 6 skills and 20 cells, cells 6 to 19 get no
        // skill, no listener and no name.
        if (i < n) {
            // Set before loadJsonWithUI, which draws the slot from this property.
            item->skill.set(skills[i]);
            item->getClickEventSource().addEvent(
                this, &RkWidgetSkillSimpleItemList::onClickSkillItemEvent);
            item->setName("widgetSkill_" + skills[i]->name.getString());
        }
        item->loadJsonWithUI();
        // Loading turns the add image on for a slot without a skill, so it has to be hidden after
        // that call.
        item->showAddImage(false);
        item->setPosition(grid.cellPosition(i));
        view->addChild(item);
        if (i == 0 && n > 0) first = item;
    }
    // Raised after the loop so that listeners find the grid complete.
    if (first) first->onCallEvent();
}

void RkWidgetSkillSimpleItemList::onClickSkillItemEvent(engine::Ref* event) {
    auto* click = dynamic_cast<RkAutoDataEvent<RkWidgetSkillItem*>*>(event);
    if (!click || !click->getValue()) return;
    RkAutoDataEvent<RkSkillTemplate*> select(click->getValue()->getSkillTemplate());
    _selectEvents.raiseEvent(&select);
}
