/*
 * Shows an instructor's icon on a button and reports taps on it. The instructor may be set before
 * or after loading: without a UI root setInstructorTemplate only stores it and loading draws it
 * later, otherwise it redraws at once. A tap passes the slot itself, from which listeners read the
 * instructor.
 */
#include "Classes/base/RkWidgetInstructorItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkInstructorData.h"
#include "engine/ui/ImageView.h"

RkWidgetInstructorItem* RkWidgetInstructorItem::create() {
    return engine::createWithInit<RkWidgetInstructorItem>();
}

RkWidgetInstructorItem::RkWidgetInstructorItem() {
    setJsonName("LayerWidgetSkillItem.csb");
    setUIName("InstructorItem");
}

void RkWidgetInstructorItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    if (auto* button = findWidget<engine::ui::Button>("btnSkill")) {
        bindTouch(button, [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            onClickEvent(sender, type);
        });
    }
    showInstructorInfo();
}

void RkWidgetInstructorItem::setInstructorTemplate(RkInstructorTemplate* newInstructor) {
    instructor.set(newInstructor);
    showInstructorInfo();
}

void RkWidgetInstructorItem::showInstructorInfo() {
    if (!getUIRoot()) return;
    for (const char* name : {"imgAdd", "imgLock"}) {
        if (auto* node = findInChildByName(name)) node->setVisible(false);
    }
    engine::Node* button = findInChildByName("btnSkill");
    if (!button) return;
    // The old icon goes before the null check, so setting a null instructor empties the slot and
    // repeated draws do not stack icons.
    button->removeChildByTag(kIconTag);
    RkInstructorTemplate* shown = instructor.get();
    if (!shown) return;
    auto* icon = engine::ui::ImageView::create(shown->icon.getString());
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = button->contentSize();
    // With the anchor in the icon's middle, half the button's size centres it: a 90 x 90 button
    // puts it at 45, 45.
    icon->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    RkUtility::setImageSize(icon, 72.f, 72.f);
    button->addChild(icon, 0, kIconTag);
}

void RkWidgetInstructorItem::onClickEvent(engine::Ref* /*sender*/,
                                          engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkAutoDataEvent<RkWidgetInstructorItem*> event(this);
    _clickEvents.raiseEvent(&event);
}
