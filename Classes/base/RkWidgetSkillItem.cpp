/*
 * Draws one skill slot and turns touches on its button into either a click event or a description
 * tip. Loading the layout and setting a skill both end in showSkillInfo, which redraws from the
 * skill property, so a skill set before loading appears once the layout is there. The touch
 * handler reads showTips at each touch, so the mode can change after loading.
 */
#include "Classes/base/RkWidgetSkillItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkWidgetPromptTip.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetSkillItem* RkWidgetSkillItem::create() {
    return engine::createWithInit<RkWidgetSkillItem>();
}

RkWidgetSkillItem::RkWidgetSkillItem() {
    setJsonName("LayerWidgetSkillItem.csb");
    setUIName("SkillItem");
}

RkWidgetSkillItem::~RkWidgetSkillItem() {
    dropTip();
}

void RkWidgetSkillItem::cleanup() {
    dropTip();
    RkUILayout::cleanup();
}

// Takes the tip off its parent before letting go of it: the tip does not stand under the slot, so
// it would not go away with it. A second call finds _tip empty and does nothing, so cleanup
// followed by the destructor is fine.
void RkWidgetSkillItem::dropTip() {
    if (_tip) _tip->removeFromParent();
    _tip.reset();
}

void RkWidgetSkillItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    if (auto* button = findWidget<engine::ui::Button>("btnSkill")) {
        bindTouch(button, [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            onClickEvent(sender, type);
        });
    }
    showSkillInfo();
}

void RkWidgetSkillItem::setSkillTemplate(RkSkillTemplate* newSkill) {
    skill.set(newSkill);
    showSkillInfo();
}

void RkWidgetSkillItem::showAddImage(bool show) {
    if (auto* add = findInChildByName("imgAdd")) add->setVisible(show);
}

void RkWidgetSkillItem::showSkillInfo() {
    // Without a layout there is nothing to draw on; onAfterLoadJsonWithUI calls this again later.
    if (!getUIRoot()) return;
    RkSkillTemplate* shown = skill.get();
    showAddImage(shown == nullptr);
    // Hidden first because the return for an empty slot skips the real lock test; otherwise a
    // locked skill replaced by null would leave its lock showing.
    if (auto* lock = findInChildByName("imgLock")) lock->setVisible(false);
    if (showName) {
        if (auto* name = findWidget<engine::ui::Text>("txt_skill"))
            name->setString(
                shown ? RkConfigData::getRkConfigData()->getStringForName(shown->name.getString())
                      : std::string());
    }
    engine::Node* button = findInChildByName("btnSkill");
    if (!button) return;
    // A slot given a second skill shows only the new icon.
    button->removeChildByTag(kIconTag);
    if (!shown) return;
    engine::log("skill icon res:%s", shown->icon.getString().c_str());
    auto* icon = engine::ui::ImageView::create(shown->icon.getString());
    icon->setAnchorPoint(engine::Vec2(0.f, 0.f));
    icon->setPosition(engine::Vec2(0.f, 0.f));
    button->addChild(icon, 0, kIconTag);
    // Lock and icon exclude each other: a locked skill still gets its icon node, but hidden behind
    // the lock image.
    const bool locked = !RkUserData::getRkUserData()->isUnlock(shown->lock_id.get());
    if (auto* lock = findInChildByName("imgLock")) lock->setVisible(locked);
    icon->setVisible(!locked);
}

void RkWidgetSkillItem::onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    // Tip mode passes on touches of every type together with the current tip, and the tip given
    // back replaces _tip. It returns before the click part, so a touch then plays no sound and
    // raises no click.
    if (showTips) {
        RkSkillTemplate* shown = skill.get();
        if (!shown) return;
        const std::string name = shown->name.getString();
        RkWidgetPromptTip* tip =
            RkUtility::showTipsByContent(sender, type, _tip.get(), name,
                                         RkConfigData::getRkConfigData()->getStringForDesc(name));
        _tip = engine::RefPtr<RkWidgetPromptTip>(tip);
        return;
    }
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    onCallEvent();
}

void RkWidgetSkillItem::onCallEvent() {
    RkAutoDataEvent<RkWidgetSkillItem*> event(this);
    _clickEvents.raiseEvent(&event);
}
