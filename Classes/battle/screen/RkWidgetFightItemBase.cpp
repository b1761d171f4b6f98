#include "Classes/battle/screen/RkWidgetFightItemBase.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Actions.h"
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
            scheduleOnce(&RkWidgetFightItemBase::touchBeganTimer, kPreviewDelay);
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

void RkWidgetFightItemBase::placePreview(engine::Node* preview, float touchX) const {
    preview->setPosition(touchX - 50.f - preview->contentSize().width / 2.f, 280.f);
}

void RkWidgetFightItemBase::showPreviewImage() {
    const std::string picture = previewPicture();
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    if (picture.empty() || !scene) return;
    auto* preview = dynamic_cast<engine::ui::ImageView*>(scene->childByTag(kPreviewTag));
    if (!preview) {
        // The picture name comes from the server's tables: only a plain
        // asset name picks a picture.
        preview = engine::ui::ImageView::create(RkAssetName::imageOr(picture, ""));
        scene->addChild(preview, 0, kPreviewTag);
    }
    placePreview(preview, _beganX);
    preview->stopAllActions();
    preview->runAction(engine::SequenceAction::create(
        {engine::ScaleAction::to(0.06f, 1.3f), engine::ScaleAction::to(0.06f, 1.0f)}));
}

void RkWidgetFightItemBase::movePreviewImage() {
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    if (engine::Node* preview = scene ? scene->childByTag(kPreviewTag) : nullptr)
        placePreview(preview, _movedX);
}

void RkWidgetFightItemBase::removePreviewImage() {
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    if (scene && scene->childByTag(kPreviewTag)) scene->removeChildByTag(kPreviewTag);
}
