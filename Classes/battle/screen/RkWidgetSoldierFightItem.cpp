/*
 * Fills one squad's card for the troop selection from its RkUserSoldier and reports a selection to
 * subscribers. create stores the squad, initInfos reads it back to fill the widgets, and
 * raiseSelection sends the card itself, from which a receiver can read the squad. A card made with
 * a null squad serves as an empty cell.
 */
#include "Classes/battle/screen/RkWidgetSoldierFightItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/base/RkUnitDetail.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/ui/BitmapText.h"

RkWidgetSoldierFightItem* RkWidgetSoldierFightItem::create(RkUserSoldier* squad) {
    RkWidgetSoldierFightItem* item = engine::createWithInit<RkWidgetSoldierFightItem>();
    if (item) item->soldier.set(squad);
    return item;
}

RkWidgetSoldierFightItem::RkWidgetSoldierFightItem() {
    setJsonName("LayerWidgetSoldierFightingItem.csb");
}

void RkWidgetSoldierFightItem::initInfos() {
    RkUserSoldier* squad = soldier.get();
    showCommon(squad != nullptr, squad ? squad->getAttLevel() : 0);
    // For an empty cell showCommon has already been told there is no unit, and the lines below
    // would dereference null.
    if (!squad) return;
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontDept"))
        name->setString(squad->name.getString());
    showWeaponShadow(squad->weapon_name.getString());
    RkUnitDetail::showManBars(*this, squad->curr_peoples.get());
    RkUnitDetail::showNumbers(*this, {{"txtFightExpendPeople", squad->peoples.get()},
                                      {"txtFightExpendAmmo", squad->ammos.get()},
                                      {"txtFightExpendOil", squad->oil.get()}});
}

std::string RkWidgetSoldierFightItem::previewPicture() const {
    RkUserSoldier* squad = soldier.get();
    return squad ? weaponPicture(squad->weapon_name.getString()) : std::string();
}

void RkWidgetSoldierFightItem::raiseSelection() {
    // The event lives on the stack, so a receiver must not keep its pointer after the call; the
    // card it carries may outlast it.
    RkAutoDataEvent<RkWidgetSoldierFightItem*> event(this);
    _clickEvents.raiseEvent(&event);
}
