#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/framework/RkUILayout.h"

class RkEvent;
class RkUserSuper;

// The hero card of the political department and of the hospital
// ("LayerWidgetSoldierSimpleInfoItem.csb", UI name "SoldierSimpleInfoItem"):
// the hero's name, attack level (icon set 4 in "nodeAtt"), portrait and
// level as medals in "svMedal". The whole card takes a tap and raises the
// click source with RkAutoDataEvent<RkWidgetSoldierSimpleInfoItem*>; it
// redraws when the hero changes weapon.
//
// Set the hero before loading. The card keeps a subscription to the hero's
// "weapon_name" until it is cleaned up or destroyed; a hero that leaves the
// player's record before its card is no longer followed.
class RkWidgetSoldierSimpleInfoItem : public RkUILayout {
public:
    static constexpr const char* kDefaultHead = "image/super/default.png";

    static RkWidgetSoldierSimpleInfoItem* create();
    RkWidgetSoldierSimpleInfoItem();
    ~RkWidgetSoldierSimpleInfoItem() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onSoldierWeaponChangeEvent(engine::Ref* event);

    void showSuperSoldierInfo();
    // Raises the click source as a tap does, without the sound.
    void onCallEvent();
    void setSelected(bool selected);

    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }
    RkUserSuper* getSuper() const { return super.get(); }

    RkDataPropertyDefaultTemplate<RkUserSuper*> super{nullptr};
    // The hospital's position of the card.
    RkDataPropertyDefaultTemplate<int> index{-1};

private:
    void dropWeaponSubscription();

    RkEventHandlerBase _clickEvents;
    RkWidgetLevelBox _attBox;
    RkUserSuper* _followed = nullptr;
    RkEvent* _weaponSubscription = nullptr;
};
