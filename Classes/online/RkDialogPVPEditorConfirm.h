#pragma once

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkDialogBase.h"

// The layout editor's leaving question: "btnSave" raises the save event,
// "btnBack" the back event, each closing the dialog; "btnClose" only
// closes it. The events carry no object: subscribers receive null.
class RkDialogPVPEditorConfirm : public RkDialogBase {
public:
    static RkDialogPVPEditorConfirm* create();
    RkDialogPVPEditorConfirm();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    RkEventHandlerBase& getSaveEventSource() { return _saveEvents; }
    RkEventHandlerBase& getBackEventSource() { return _backEvents; }

private:
    void onClick(engine::ui::TouchEventType type, RkEventHandlerBase* raised);

    RkEventHandlerBase _saveEvents;
    RkEventHandlerBase _backEvents;
};
