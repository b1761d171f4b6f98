/*
 * Fills a tip with a unit's name and its weapon's name and picture. The drawing happens once, when
 * the layout loads, so unit has to be set before that, or updateUI called again afterwards.
 */
#include "Classes/base/RkWidgetSoldierTips.h"

#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkWeaponByName.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSoldierBase.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"

RkWidgetSoldierTips* RkWidgetSoldierTips::create() {
    return engine::createWithInit<RkWidgetSoldierTips>();
}

RkWidgetSoldierTips::RkWidgetSoldierTips() {
    setJsonName("LayerWidgetSoldierTips.csb");
}

void RkWidgetSoldierTips::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    updateUI();
}

void RkWidgetSoldierTips::updateUI() {
    RkSoldierBase* shown = unit.get();
    // Without a unit the nodes keep what the layout gave them.
    if (!shown) return;
    RkWeaponTemplate* weapon = rkWeaponByExactName(shown->weapon_name.getString());
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontSoldierName"))
        name->setString(shown->name.getString());
    if (auto* weaponName = findWidget<engine::ui::BitmapText>("bmFontWeaponName"))
        weaponName->setString(
            weapon ? RkConfigData::getRkConfigData()->getString(weapon->name.getString() + "_NAME")
                   : std::string());
    if (auto* picture = findWidget<engine::ui::ImageView>("imgWeapon")) {
        const std::string icon = weapon ? weapon->icon.getString() : std::string();
        // The icon is loaded by its path only if that is a plain image name.
        picture->loadTexture(RkAssetName::isPlainImageName(icon) ? icon : std::string());
    }
}
