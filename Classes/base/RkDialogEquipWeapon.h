#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkScreenReply.h"

class RkSoldierBase;
class RkUserWeapon;

// The equip dialog ("LayerDialogEquipWeapon.csb", UI name
// "DialogEquipWeapon"): the stock weapons a squad or a hero can change to,
// three to a row in "srollWeapon". Choosing one sends 120001; on the good
// reply the unit's old weapons go back to the stock and the new ones are
// taken, "equip_weapon" plays, the equip source raises
// RkAutoDataEvent<RkSoldierBase*> with the unit, the weapon's picture is
// revealed and the dialog closes.
class RkDialogEquipWeapon : public RkDialogBase {
public:
    static constexpr float kCellWidth = 355.f;
    static constexpr float kCellHeight = 225.f;
    static constexpr float kRowGap = 18.f;
    static constexpr int kColumns = 3;
    static constexpr int kMinCells = 6;

    static RkDialogEquipWeapon* create();
    RkDialogEquipWeapon();

    // The stock entries unit can change to, in stock order: enough of them
    // (one for a heavy-weapon unit, else one per man), not the weapon it
    // holds, and heavy exactly when its own weapon is.
    static void getUserCanChangeWeapons(std::vector<RkUserWeapon*>& out, const RkSoldierBase* unit);
    // How many weapons unit takes: 1 for a heavy-weapon unit, else its men.
    static int requiredCount(const RkSoldierBase* unit);
    // What the political department and the army camp do on their weapon
    // buttons: with something to change to, the dialog for unit, loaded and
    // shown over opener (the caller subscribes to its equip source); else
    // the notice "MSG_NO_WEAPON_CHANGE" and null.
    static RkDialogEquipWeapon* openFor(RkSoldierBase* unit, RkUILayout* opener);

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickCloseEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onEquipWeaponEvent(engine::Ref* event);
    virtual void netEquipWeapon(const std::string& soldierType, const std::string& soldierName,
                                const std::string& weaponName);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallEquipWeapon(const rapidjson::Value& value);
    virtual void bindEvent();

    void loadWeapon();
    RkEventHandlerBase& getEquipEventSource() { return _equipEvents; }

    RkDataPropertyDefaultTemplate<RkSoldierBase*> soldier{nullptr};

private:
    RkEventHandlerBase _equipEvents;
    RkScreenReply _reply;
};
