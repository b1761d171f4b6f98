#pragma once

#include "Classes/framework/RkDialogBase.h"

// The daily sign-in dialog: one RkWidgetSignInItem per day of the player's
// sign-in calendar in "lstSignIn", each in a plain container of its size
// and named "widgetSignIn_<id>"; "btnClose" closes it.
class RkDialogSignIn : public RkDialogBase {
public:
    static RkDialogSignIn* create();
    // Makes the home screen's sign-in button open this dialog.
    static void registerWithHome();
    RkDialogSignIn();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickCloseEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void bindEvent();
};
