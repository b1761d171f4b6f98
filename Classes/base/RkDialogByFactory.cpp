/*
 * Shows what producing one armament costs and how long it takes, and asks for a yes. The caller
 * sets the model before loading, since the widgets are filled once, right after the layout is
 * loaded. Yes passes the model on through the confirm event and closes; the other button just
 * closes. Nothing is paid or sent here, which is left to the event's subscribers.
 */
#include "Classes/base/RkDialogByFactory.h"

#include <string>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkDateTime.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentBase.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkDialogByFactory* RkDialogByFactory::create() {
    return engine::createWithInit<RkDialogByFactory>();
}

RkDialogByFactory::RkDialogByFactory() {
    setJsonName("LayerDialogByFactory.csb");
    setUIName("DialogByFactory");
}

void RkDialogByFactory::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    // With no model the texts stay as laid out, but the buttons are still bound so that the dialog
    // can be closed.
    if (RkArmamentBase* shown = model.get()) {
        if (auto* picture = findWidget<engine::ui::ImageView>("imgTank"))
            picture->loadTexture(shown->icon.getString());
        // Absent cost items leave the layout's text as it is.
        const std::pair<int, const char*> fields[] = {
            {13, "txtPeople"}, {1, "txtOil"}, {2, "txtAmmos"}};
        // Each cost row is matched by its type: a row of type 1 with num 200 writes "200" into
        // "txtOil". Rows of a type not in the table are passed over.
        for (const RkConsumeItem* item : shown->shopping.getRows()) {
            for (const auto& field : fields) {
                if (field.first != item->type.get()) continue;
                if (auto* text = findWidget<engine::ui::Text>(field.second))
                    text->setString(std::to_string(item->num.get()));
            }
        }
        if (auto* time = findWidget<engine::ui::Text>("txtTime"))
            time->setString(
                RkDateTime::create(static_cast<time_t>(shown->time.get())).ToStringByTimeSpan());
    }
    bindButton("btnYes",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickYes(s, t); });
    bindButton("btnClose",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickClose(s, t); });
}

void RkDialogByFactory::onClickYes(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkJniHelper::getHelper()->GameEvent("button_100009", "click:1");
    // The event is a local object, so a subscriber must take the model out of it during the call
    // and not keep the event itself.
    RkAutoDataEvent<RkArmamentBase*> event(model.get());
    _confirmEvents.raiseEvent(&event);
    RkDialogBase::close();
}

void RkDialogByFactory::onClickClose(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkJniHelper::getHelper()->GameEvent("button_100010", "click:1");
    RkDialogBase::close();
}
