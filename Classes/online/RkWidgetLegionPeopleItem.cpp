/*
 * Fills one cell with a person's picture and name, and turns a finished touch on either button
 * into okEvent or noEvent. setPerson stores the person before loading. Once the layout is loaded,
 * onAfterLoadJsonWithUI finds the buttons, draws the cell and binds the touches. Both click
 * handlers go through raiseOnTouchEnd and differ only in the event source they hand it.
 */
#include "Classes/online/RkWidgetLegionPeopleItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/data/RkLegionData.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetLegionPeopleItem* RkWidgetLegionPeopleItem::create() {
    return engine::createWithInit<RkWidgetLegionPeopleItem>();
}

RkWidgetLegionPeopleItem::RkWidgetLegionPeopleItem() {
    setJsonName("LayerWidgetJTPeople.csb");
}

// Does not redraw: after loading, the old picture and name stay until updateUI is called.
void RkWidgetLegionPeopleItem::setPerson(RkLegionUserTemplate* shown) {
    _personHold = engine::RefPtr<RkLegionUserTemplate>(shown);
    person.set(shown);
}

void RkWidgetLegionPeopleItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    initNodes();
    updateUI();
    bindEvent();
}

void RkWidgetLegionPeopleItem::initNodes() {
    okButton.set(findWidget<engine::ui::Button>("btnOK"));
    noButton.set(findWidget<engine::ui::Button>("btnNO"));
}

void RkWidgetLegionPeopleItem::updateUI() {
    engine::Node* panel = findInChildByName("Panel_1");
    RkLegionUserTemplate* shown = person.get();
    // An empty cell hides the panel and stops, so the nodes inside keep their earlier content; a
    // later call with a person shows the panel again and overwrites them.
    if (panel) panel->setVisible(shown != nullptr);
    if (!shown) return;
    if (auto* head = findWidget<engine::ui::ImageView>("imgHead")) {
        head->loadTexture(RkAssetName::imageOr(shown->res.get().text, defaultHead()));
    }
    if (auto* name = findWidget<engine::ui::Text>("txtName"))
        name->setString(shown->name.get().text);
}

void RkWidgetLegionPeopleItem::bindEvent() {
    using engine::Ref;
    using engine::ui::TouchEventType;
    bindButton("btnOK", [this](Ref* sender, TouchEventType type) { onClickOKEvent(sender, type); });
    bindButton("btnNO", [this](Ref* sender, TouchEventType type) { onClickNOEvent(sender, type); });
}

void RkWidgetLegionPeopleItem::onClickOKEvent(engine::Ref* /*sender*/,
                                              engine::ui::TouchEventType type) {
    raiseOnTouchEnd(type, okEvent);
}

void RkWidgetLegionPeopleItem::onClickNOEvent(engine::Ref* /*sender*/,
                                              engine::ui::TouchEventType type) {
    raiseOnTouchEnd(type, noEvent);
}

void RkWidgetLegionPeopleItem::raiseOnTouchEnd(engine::ui::TouchEventType type,
                                               RkEventHandlerBase& source) {
    // Every phase but Ended is dropped here, so one press gives one sound and one event.
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // The event lives on the stack, so a handler may keep the cell it carries but not the event
    // itself.
    RkAutoDataEvent<RkWidgetLegionPeopleItem*> event(this);
    source.raiseEvent(&event);
}
