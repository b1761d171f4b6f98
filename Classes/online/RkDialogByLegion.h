#pragma once

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkDialogBase.h"

// The dialog of a player without a legion: "btnCreate" and "btnAdd" open
// the create-legion and join-legion web pages and close it, "btnClose"
// closes it. The create and join events are raised with a null event.
class RkDialogByLegion : public RkDialogBase {
public:
    static RkDialogByLegion* create();
    // The home screen's legion entry opens this dialog for a player
    // without a legion.
    static void registerWithHome();
    RkDialogByLegion();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickCreateEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickAddEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickCloseEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void bindEvent();

    RkEventHandlerBase createEvent;
    RkEventHandlerBase joinEvent;

private:
    void openPage(const std::string& address, RkEventHandlerBase& event);
};
