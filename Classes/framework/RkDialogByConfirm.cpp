/*
 * Turns a loaded confirmation layout into a working dialog. Loading copies the text properties
 * into their widgets once and binds the buttons, so a text changed after loading does not reach
 * the screen by itself. A finished tap plays the click sound, raises the event of that button and
 * then closes the dialog.
 */
#include "Classes/framework/RkDialogByConfirm.h"

#include "Classes/Utility/RkUtility.h"
#include "engine/ui/Text.h"

RkDialogByConfirm* RkDialogByConfirm::create() {
    return engine::createWithInit<RkDialogByConfirm>();
}

RkDialogByConfirm::RkDialogByConfirm() {
    setJsonName("LayerDialogConfirm.csb");
    setUIName("DialogConfirm");
}

void RkDialogByConfirm::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    const std::pair<const char*, const RkStringStruct*> texts[] = {
        {"txtTitle", &title.value},
        {"txtContent", &content.value},
        {"txtContentSub", &contentSub.value}};
    for (const auto& entry : texts) {
        // A widget that is absent from the layout, or is no Text, gives null here and is skipped,
        // while the others are still filled.
        if (auto* text = dynamic_cast<engine::ui::Text*>(findInChildByName(entry.first))) {
            text->setString(entry.second->text);
        }
    }
    bindEvent();
    addInductionUI(this);
    checkIndcutions(false);
}

void RkDialogByConfirm::bindEvent() {
    bindButton("btnOK",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickOKEvent(s, t); });
    bindButton("btnCancel",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickCancelEvent(s, t); });
}

void RkDialogByConfirm::onClickOKEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    // Raised before the close, so subscribers run while this handler has not yet closed the
    // dialog.
    _okEvents.raiseEvent(nullptr);
    RkDialogBase::close();
}

void RkDialogByConfirm::onClickCancelEvent(engine::Ref* /*sender*/,
                                           engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    _cancelEvents.raiseEvent(nullptr);
    RkDialogBase::close();
}
