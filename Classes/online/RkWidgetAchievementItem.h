#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkEvent;
class RkUserAchievement;

// One row of the achievement list: icon, name, description, level badge,
// the oil, ammunition and people it awards, and "btnGet" while it can be
// claimed. A tap on the row raises the click event; a tap on "btnGet"
// raises the click event and then the get event (both carry
// RkAutoDataEvent<RkUserAchievement*>). Set achievement before loading.
class RkWidgetAchievementItem : public RkUILayout {
public:
    static RkWidgetAchievementItem* create();
    RkWidgetAchievementItem();
    ~RkWidgetAchievementItem() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickGetEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onUserAchieStateChangeEvent(engine::Ref* event);
    virtual void bindEvent();

    void showAchievement();

    RkDataPropertyDefaultTemplate<RkUserAchievement*> achievement{nullptr};
    RkEventHandlerBase clickEvent;
    RkEventHandlerBase getEvent;

private:
    void dropStateSubscription();

    RkUserAchievement* _subscribed = nullptr;
    RkEvent* _stateSubscription = nullptr;
};
