/*
 * Fills the level-up dialog once, when its layout is loaded: the text, then a list item for each
 * skill in the hero's learning list. Both content and hero must be set before that, as later
 * changes are not picked up.
 */
#include "Classes/base/RkDialogSuperLevelUp.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkWidgetSkillItem.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

RkDialogSuperLevelUp* RkDialogSuperLevelUp::create() {
    return engine::createWithInit<RkDialogSuperLevelUp>();
}

RkDialogSuperLevelUp::RkDialogSuperLevelUp() {
    setJsonName("LayerDialogSuperLevelUp.csb");
    setUIName("DialogSuperLevelUp");
}

void RkDialogSuperLevelUp::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    bindButton("btnClose", [](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button");
        RkDialogBase::close();
    });
    if (auto* text = findWidget<engine::ui::Text>("txtContent")) text->setString(content);
    auto* list = findWidget<engine::ui::ListView>("lstSkills");
    RkUserSuper* hero = super.get();
    // The close button and the text are already set up here, so without a hero the dialog still
    // works, with an empty list.
    if (!list || !hero) return;
    for (RkUserSkill* learning : hero->learning_skills.getRows()) {
        RkWidgetSkillItem* item = RkWidgetSkillItem::create();
        // The skill is set before the item loads its layout, and the add image is hidden only
        // afterwards, once its widgets exist.
        item->skill.set(RkSkillData::getRkSkillData()->getSkill(learning->name.getString()));
        item->loadJsonWithUI();
        item->showAddImage(false);
        list->pushBackCustomItem(item);
    }
}
