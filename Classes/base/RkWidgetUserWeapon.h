#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkEvent;
class RkUserWeapon;

// One cell of the weapons department's grid ("LayerWidgetWeaponItem.csb"):
// the weapon's name, picture and the count in stock, which follows the
// stock entry. The whole cell takes a tap and raises the click source with
// RkAutoDataEvent<RkWidgetUserWeapon*>; a cell without an entry hides
// "nodeRoot".
class RkWidgetUserWeapon : public RkUILayout {
public:
    static RkWidgetUserWeapon* create();
    RkWidgetUserWeapon();
    ~RkWidgetUserWeapon() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    void setWeapon(RkUserWeapon* entry);
    // Raises the click source as a tap does, without the sound.
    void onCallEvent();
    void onWeaponCountChange(engine::Ref* event);

    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }
    RkUserWeapon* getWeapon() const { return weapon.get(); }

    RkDataPropertyDefaultTemplate<RkUserWeapon*> weapon{nullptr};
    RkDataPropertyDefaultTemplate<bool> hasWeapon{false};

private:
    void onClickWeapon(engine::Ref* sender, engine::ui::TouchEventType type);
    void showCount();
    void dropCountSubscription();

    RkEventHandlerBase _clickEvents;
    RkUserWeapon* _followed = nullptr;
    RkEvent* _countSubscription = nullptr;
};
