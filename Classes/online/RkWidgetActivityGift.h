#pragma once

#include <string>

#include <tinyxml2.h>

#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

// The gift-code entry: the code typed in "txtInputKey" is redeemed with
// 140002 by "btnGet"; the awards the server names are granted and the
// field is cleared.
class RkWidgetActivityGift : public RkUILayout {
public:
    static constexpr int kRedeemType = 140002;

    static RkWidgetActivityGift* create();
    RkWidgetActivityGift();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickGetEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onNetCallEvent(engine::Ref* event);

private:
    RkScreenReply _reply;
};
