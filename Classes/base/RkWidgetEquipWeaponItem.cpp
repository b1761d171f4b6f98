/*
 * Fills one cell from a stock entry of the player and reports taps on its button. The entry is set
 * first; loading the layout then binds the button and draws once. Nothing here listens to the
 * entry, so a changed count shows only after another showWeaponInfo.
 */
#include "Classes/base/RkWidgetEquipWeaponItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserWeapon.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetEquipWeaponItem* RkWidgetEquipWeaponItem::create() {
    return engine::createWithInit<RkWidgetEquipWeaponItem>();
}

RkWidgetEquipWeaponItem::RkWidgetEquipWeaponItem() {
    setJsonName("LayerWidgetEquipWeaponItem.csb");
}

void RkWidgetEquipWeaponItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    bindEvent();
    showWeaponInfo();
}

void RkWidgetEquipWeaponItem::bindEvent() {
    bindButton("btnEquip", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEquipEvent(sender, type);
    });
}

void RkWidgetEquipWeaponItem::onClickEquipEvent(engine::Ref* /*sender*/,
                                                engine::ui::TouchEventType type) {
    // Only the lifted finger counts; the other touch phases would raise the event several times
    // for one tap.
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // The event lives on the stack until raiseEvent returns, so a listener has to take the entry
    // out of it and not keep the event.
    RkAutoDataEvent<RkUserWeapon*> equip(weapon.get());
    _equipEvents.raiseEvent(&equip);
}

void RkWidgetEquipWeaponItem::showWeaponInfo() {
    RkUserWeapon* entry = weapon.get();
    if (auto* container = findInChildByName("panContainer"))
        container->setVisible(entry != nullptr);
    if (!entry) return;
    RkWeaponTemplate* row = RkArmamentData::getRkArmamentData()->getWeapon(entry->name.getString());
    // The table row gives the fixed values, the entry only the count. With no row for the name,
    // the labels, picture and badges stay as they were and just the count is written.
    if (row) {
        if (auto* label = findWidget<engine::ui::BitmapText>("bmFontName"))
            label->setString(
                RkConfigData::getRkConfigData()->getStringForName(row->name.getString()));
        if (auto* image = findWidget<engine::ui::ImageView>("imgWeapon"))
            image->loadTexture(RkAssetName::imageOr(row->icon.getString(), ""));
        _rangeBox.reload(findInChildByName("nodeAttRange"), row->getAttRangeLevel());
        _attBox.reload(findInChildByName("nodeAtt"), row->getAttLevel());
        if (auto* ammos = findWidget<engine::ui::Text>("txtElastance"))
            ammos->setString(RkString::FormatString("%d", row->ammos.get()));
    }
    if (auto* count = findWidget<engine::ui::Text>("txtCount"))
        count->setString(RkString::FormatString("%d", entry->count.get()));
}
