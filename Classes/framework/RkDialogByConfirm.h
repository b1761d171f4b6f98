#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/framework/RkDialogBase.h"

// A confirmation: title, content and sub-content texts with OK and cancel.
// Fill the texts, load, subscribe to the OK (or cancel) event, then
// RkDialogBase::showDialog(dialog, opener). The events carry no object:
// subscribers receive null.
class RkDialogByConfirm : public RkDialogBase {
public:
    static RkDialogByConfirm* create();
    RkDialogByConfirm();

    virtual void onClickOKEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickCancelEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void bindEvent();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    RkEventHandlerBase& getOKEventSource() { return _okEvents; }
    RkEventHandlerBase& getCancelEventSource() { return _cancelEvents; }

    RkDataPropertyDefaultTemplate<RkStringStruct> title;
    RkDataPropertyDefaultTemplate<RkStringStruct> content;
    RkDataPropertyDefaultTemplate<RkStringStruct> contentSub;

private:
    RkEventHandlerBase _okEvents;
    RkEventHandlerBase _cancelEvents;
};
