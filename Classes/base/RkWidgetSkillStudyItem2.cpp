/*
 * Shows one skill with its study price and reports taps on it. The skill is drawn when the layout
 * loads, so it has to be set before that, or showSkillInfo called again afterwards. The cell does
 * not mark itself when tapped: whoever handles the click decides on the selection and calls
 * setSelect.
 */
#include "Classes/base/RkWidgetSkillStudyItem2.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSkillData.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"

RkWidgetSkillStudyItem2* RkWidgetSkillStudyItem2::create() {
    return engine::createWithInit<RkWidgetSkillStudyItem2>();
}

RkWidgetSkillStudyItem2::RkWidgetSkillStudyItem2() {
    setJsonName("LayerWidgetStudySkillItem2.csb");
}

void RkWidgetSkillStudyItem2::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // The root and the study button share one handler, so a listener cannot tell from the event
    // which of them was tapped.
    bindTouch(root, [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
    showSkillInfo();
    bindEvent();
}

void RkWidgetSkillStudyItem2::bindEvent() {
    bindButton("btnStudy", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
}

void RkWidgetSkillStudyItem2::showSkillInfo() {
    RkSkillTemplate* shown = skill.get();
    if (engine::Node* container = findInChildByName("imgContainer"))
        container->setVisible(shown != nullptr);
    // With the container hidden, the old icon, name and costs under it need no clearing.
    if (!shown) return;
    if (auto* icon = findWidget<engine::ui::ImageView>("imgIcon"))
        icon->loadTexture(shown->icon.getString());
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(RkConfigData::getRkConfigData()->getStringForName(shown->name.getString()));
    // Each pair ties an item number to the label for its amount. The factor 1.0 matches the one
    // RkWidgetStudySkill uses to check and to take the price; change them together, or the cell
    // shows another price than the one charged.
    RkSkillRules::showCosts(*this, &shown->shopping, 1.0f,
                            {{13, "txtPeople"}, {2, "txtAmmo"}, {1, "txtOil"}, {14, "txtMedal"}});
}

void RkWidgetSkillStudyItem2::setSelect(bool selected) {
    if (auto* container = findWidget<engine::ui::ImageView>("imgContainer"))
        container->loadTexture(selected ? "image/background/bg_study_skill_item_select.png"
                                        : "image/background/bg_study_skill_item_normal.png");
}

// There is no test for a skill here, so an empty cell raises the event too and listeners must
// check getSkillTemplate for null.
void RkWidgetSkillStudyItem2::onClickEvent(engine::Ref* /*sender*/,
                                           engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    engine::log("click study!");
    RkAutoDataEvent<RkWidgetSkillStudyItem2*> event(this);
    _clickEvents.raiseEvent(&event);
}
