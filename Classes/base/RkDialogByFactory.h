#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkDialogBase.h"

class RkArmamentBase;

// The factory's confirmation ("LayerDialogByFactory.csb", UI name
// "DialogByFactory"): the model's picture, crew, oil and ammunition and its
// production time. "btnYes" raises the confirm source with
// RkAutoDataEvent<RkArmamentBase*> and closes; "btnClose" closes.
class RkDialogByFactory : public RkDialogBase {
public:
    static RkDialogByFactory* create();
    RkDialogByFactory();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    RkEventHandlerBase& getConfirmEventSource() { return _confirmEvents; }

    RkDataPropertyDefaultTemplate<RkArmamentBase*> model{nullptr};

private:
    void onClickYes(engine::Ref* sender, engine::ui::TouchEventType type);
    void onClickClose(engine::Ref* sender, engine::ui::TouchEventType type);

    RkEventHandlerBase _confirmEvents;
};
