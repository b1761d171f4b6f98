/*
 * Runs the shared life of a selection card: loading finds the check box and fills the card, and
 * touches become either a preview or a change of selection. Derived cards supply the content
 * through hasUnit, initInfos, previewPicture and raiseSelection.
 */
#include "Classes/battle/screen/RkWidgetFightItemBase.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkHoldPreview.h"
#include "Classes/base/RkWeaponByName.h"
#include "Classes/data/RkArmamentBase.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"

RkWidgetFightItemBase::RkWidgetFightItemBase() {
    _attBox.iconType.set(RkWidgetLevelBoxGolden);
}

RkWidgetFightItemBase::~RkWidgetFightItemBase() {
    // The hold's callback captures this card, so a pending hold must end before the card does.
    _hold.cancel(this);
}

void RkWidgetFightItemBase::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    setListViewTouchListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
    // The check box is found first and takes over a selected flag set before loading; initInfos
    // can then rely on it.
    initNodos();
    initInfos();
}

void RkWidgetFightItemBase::initNodos() {
    _checkBox = findWidget<engine::ui::CheckBox>("ckboxSelect");
    if (_checkBox) _checkBox->setSelected(selected.get());
}

void RkWidgetFightItemBase::showCommon(bool filled, int attLevel) {
    if (engine::Node* container = findInChildByName("panContainer")) container->setVisible(filled);
    if (filled) _attBox.reload(findInChildByName("nodeAtt"), attLevel);
}

void RkWidgetFightItemBase::showWeaponShadow(const std::string& weaponName) {
    auto* picture = findWidget<engine::ui::ImageView>("imgWeapon");
    if (!picture) return;
    // The weapon's name comes from the player record: only a plain asset
    // name picks a picture.
    picture->setAdaptToContent(false);
    // The path is built from the name: rifle gives image/weaponShadow/rifle_MIN.png.
    picture->loadTexture(RkAssetName::imageOr("image/weaponShadow/" + weaponName + "_MIN.png", ""));
    RkUtility::setImageSize(picture, 64, 32);
}

std::string RkWidgetFightItemBase::weaponPicture(const std::string& weaponName) {
    RkWeaponTemplate* weapon = rkWeaponByExactName(weaponName);
    return weapon ? weapon->icon.getString() : std::string();
}

void RkWidgetFightItemBase::onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (!hasUnit()) return;
    // onTouch is given each touch event of a filled card and decides what counts as a tap. The
    // preview picture is looked up when the callback runs, not when the touch begins.
    const bool tapped = _hold.onTouch(
        this, sender, type, [this](float x) { RkHoldPreview::show(previewPicture(), x); });
    if (!tapped) return;
    RkUtility::playEffect("button", false);
    // Flag and check box change before raiseSelection, so handlers see the new state.
    selected.set(!selected.get());
    if (_checkBox) _checkBox->setSelected(selected.get());
    raiseSelection();
}
