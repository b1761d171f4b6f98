/*
 * Fills a troop selection card from the hero held in the soldier property and raises the card's
 * own typed event when it is selected.
 */
#include "Classes/battle/screen/RkWidgetSuperFightItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkUnitDetail.h"
#include "Classes/base/RkWidgetMedalLevelBox.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

// Only stores the hero; the widgets get their contents in initInfos(). A null hero is allowed and
// makes a card without a unit.
RkWidgetSuperFightItem* RkWidgetSuperFightItem::create(RkUserSuper* hero) {
    RkWidgetSuperFightItem* item = engine::createWithInit<RkWidgetSuperFightItem>();
    if (item) item->soldier.set(hero);
    return item;
}

RkWidgetSuperFightItem::RkWidgetSuperFightItem() {
    setJsonName("LayerWidgetSuperFightingItem.csb");
}

void RkWidgetSuperFightItem::initInfos() {
    RkUserSuper* hero = soldier.get();
    // Runs before the null check, so a card without a hero still gets its common parts set, with
    // level 0.
    showCommon(hero != nullptr, hero ? hero->getAttLevel() : 0);
    if (!hero) return;
    showWeaponShadow(hero->weapon_name.getString());
    // The ammo cost of a hero is always shown as 0; only people and oil come from the data.
    RkUnitDetail::showNumbers(*this, {{"txtFightExpendPeople", hero->peoples.get()},
                                      {"txtFightExpendAmmo", 0},
                                      {"txtFightExpendOil", hero->oil.get()}});
    if (auto* medals = findWidget<engine::ui::ScrollView>("svMedal"))
        RkWidgetMedalLevelBox::reload(medals, hero->level.get());
    if (auto* head = findWidget<engine::ui::ImageView>("imgHead")) {
        head->setAdaptToContent(false);
        head->loadTexture(RkAssetName::imageOr(hero->head_img.getString(), ""));
    }
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(hero->name.getString());
}

std::string RkWidgetSuperFightItem::previewPicture() const {
    RkUserSuper* hero = soldier.get();
    return hero ? weaponPicture(hero->weapon_name.getString()) : std::string();
}

void RkWidgetSuperFightItem::raiseSelection() {
    // The event is a local object, so handlers must not keep a pointer to it.
    RkAutoDataEvent<RkWidgetSuperFightItem*> event(this);
    _clickEvents.raiseEvent(&event);
}
