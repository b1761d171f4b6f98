/*
 * Supplies the gun and tank side of a troop selection card: what to display, which picture to
 * preview and which event to raise. RkWidgetFightItemBase drives it, calling initInfos once the
 * layout is loaded and the preview and selection hooks from its touch handling.
 */
#include "Classes/battle/screen/RkWidgetFactoryFightItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkUnitDetail.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkConfigData.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"

RkWidgetFactoryFightItem* RkWidgetFactoryFightItem::create(RkArmamentBase* unit) {
    RkWidgetFactoryFightItem* item = engine::createWithInit<RkWidgetFactoryFightItem>();
    // Has to be set before the layout is loaded, because the base class calls initInfos from its
    // load hook.
    if (item) item->armament.set(unit);
    return item;
}

RkWidgetFactoryFightItem::RkWidgetFactoryFightItem() {
    setJsonName("LayerWidgetFactoryFightingItem.csb");
}

void RkWidgetFactoryFightItem::initInfos() {
    RkArmamentBase* unit = armament.get();
    // Runs for an empty card too, since this call hides the card's container; the rest needs a
    // unit.
    showCommon(unit != nullptr, unit ? unit->getAttLevel() : 0);
    if (!unit) return;
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(RkConfigData::getRkConfigData()->getStringForName(unit->name.getString()));
    RkUnitDetail::showNumbers(*this, {{"txtFightExpendPeople", unit->peoples.get()},
                                      {"txtFightExpendAmmo", unit->ammos.get()},
                                      {"txtFightExpendOil", unit->oil.get()}});
    if (auto* picture = findWidget<engine::ui::ImageView>("imgWeapon")) {
        // The card keeps a fixed 141 by 103 picture whatever the size of the icon file, so the
        // size is set after the texture is loaded.
        picture->setAdaptToContent(false);
        picture->loadTexture(RkAssetName::imageOr(unit->icon.getString(), ""));
        RkUtility::setImageSize(picture, 141, 103);
    }
}

std::string RkWidgetFactoryFightItem::previewPicture() const {
    RkArmamentBase* unit = armament.get();
    if (!unit) return std::string();
    engine::log("touch pos x:%f, y:%f", _hold.beganX(), _hold.beganY());
    return unit->icon.getString();
}

void RkWidgetFactoryFightItem::raiseSelection() {
    // The event carries the card, not the unit. The base class has already flipped selected, so
    // handlers read the new state from the card and the unit from armament.
    RkAutoDataEvent<RkWidgetFactoryFightItem*> event(this);
    _clickEvents.raiseEvent(&event);
}
