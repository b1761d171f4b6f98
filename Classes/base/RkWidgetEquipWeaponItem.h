#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/framework/RkUILayout.h"

class RkUserWeapon;

// One weapon offer of the equip dialog ("LayerWidgetEquipWeaponItem.csb"):
// the weapon's name, picture, range and attack badges, ammunition and the
// count in stock. "btnEquip" raises the equip source with
// RkAutoDataEvent<RkUserWeapon*>. A cell without an entry hides its
// contents. Set the entry before loading.
class RkWidgetEquipWeaponItem : public RkUILayout {
public:
    static RkWidgetEquipWeaponItem* create();
    RkWidgetEquipWeaponItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickEquipEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void bindEvent();

    void showWeaponInfo();
    RkEventHandlerBase& getEquipEventSource() { return _equipEvents; }

    RkDataPropertyDefaultTemplate<RkUserWeapon*> weapon{nullptr};

private:
    RkEventHandlerBase _equipEvents;
    RkWidgetLevelBox _rangeBox;
    RkWidgetLevelBox _attBox;
};
