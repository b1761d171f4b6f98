/*
 * Offers three ways out of the editor through one shared click handler. The buttons differ only in
 * the event source they hand it, and the subscribers decide what saving or going back means.
 */
#include "Classes/online/RkDialogPVPEditorConfirm.h"

#include "Classes/Utility/RkUtility.h"

RkDialogPVPEditorConfirm* RkDialogPVPEditorConfirm::create() {
    return engine::createWithInit<RkDialogPVPEditorConfirm>();
}

RkDialogPVPEditorConfirm::RkDialogPVPEditorConfirm() {
    setJsonName("LayerDialogPVPEditorConfirm.csb");
    setUIName("DialogPVPEditorConfirm");
}

void RkDialogPVPEditorConfirm::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    using engine::Ref;
    using engine::ui::TouchEventType;
    bindButton("btnSave", [this](Ref*, TouchEventType t) { onClick(t, &_saveEvents); });
    bindButton("btnBack", [this](Ref*, TouchEventType t) { onClick(t, &_backEvents); });
    bindButton("btnClose", [this](Ref*, TouchEventType t) { onClick(t, nullptr); });
}

void RkDialogPVPEditorConfirm::onClick(engine::ui::TouchEventType type,
                                       RkEventHandlerBase* raised) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    // Raised before the close, so subscribers run while the dialog is still open. The null passed
    // for "btnClose" skips this step.
    if (raised) raised->raiseEvent(nullptr);
    RkDialogBase::close();
}
