#pragma once

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

class RkUserGiftBase;

// One gift of a gift list: its icon, description, first two awards and
// "btnGet" while it can be taken. Taking sends 140001; the good reply
// whose "bagId" is this gift's id grants the awards, hides "btnGet" and
// raises the taken event (RkAutoDataEvent<RkUserGiftBase*>). A refusal is
// shown by the item that asked. Set gift before loading.
class RkWidgetGiftItem : public RkUILayout {
public:
    static constexpr int kClaimType = 140001;

    static RkWidgetGiftItem* create();
    RkWidgetGiftItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void showGift();
    virtual void onClickGetEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onNetCallEvent(engine::Ref* event);

    // Sends 140001 for the gift when it can be taken, else says it cannot.
    void takeGift();

    RkDataPropertyDefaultTemplate<RkUserGiftBase*> gift{nullptr};
    RkDataPropertyDefaultTemplate<int> index{0};
    RkEventHandlerBase takenEvent;

private:
    RkScreenReply _reply;
    bool _asked = false;
};
