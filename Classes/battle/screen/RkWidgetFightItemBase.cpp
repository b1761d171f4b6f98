#include "Classes/battle/screen/RkWidgetFightItemBase.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkHoldPreview.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"

RkWidgetFightItemBase::RkWidgetFightItemBase() {
    _attBox.iconType.set(RkWidgetLevelBoxGolden);
}

RkWidgetFightItemBase::~RkWidgetFightItemBase() {
    unschedule(&RkWidgetFightItemBase::touchBeganTimer);
}

void RkWidgetFightItemBase::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    setListViewTouchListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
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
    picture->loadTexture(RkAssetName::imageOr("image/weaponShadow/" + weaponName + "_MIN.png", ""));
    RkUtility::setImageSize(picture, 64, 32);
}

void RkWidgetFightItemBase::onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (!hasUnit()) return;
    auto* area = dynamic_cast<engine::ui::Widget*>(sender);
    switch (type) {
        case engine::ui::TouchEventType::Began:
            if (area) {
                _beganX = _movedX = area->touchBeganPosition().x;
                _beganY = area->touchBeganPosition().y;
            }
            unschedule(&RkWidgetFightItemBase::touchBeganTimer);
            scheduleOnce(&RkWidgetFightItemBase::touchBeganTimer, RkHoldPreview::kDelay);
            break;
        case engine::ui::TouchEventType::Moved:
            if (area) _movedX = area->touchMovePosition().x;
            movePreviewImage();
            break;
        case engine::ui::TouchEventType::Ended:
            unschedule(&RkWidgetFightItemBase::touchBeganTimer);
            removePreviewImage();
            RkUtility::playEffect("button", false);
            selected.set(!selected.get());
            if (_checkBox) _checkBox->setSelected(selected.get());
            raiseSelection();
            break;
        case engine::ui::TouchEventType::Canceled:
            unschedule(&RkWidgetFightItemBase::touchBeganTimer);
            removePreviewImage();
            break;
    }
}

void RkWidgetFightItemBase::touchBeganTimer(float /*seconds*/) {
    showPreviewImage();
}

void RkWidgetFightItemBase::showPreviewImage() {
    RkHoldPreview::show(previewPicture(), _beganX);
}

void RkWidgetFightItemBase::movePreviewImage() {
    RkHoldPreview::move(_movedX);
}

void RkWidgetFightItemBase::removePreviewImage() {
    RkHoldPreview::remove();
}
