#include "Classes/base/RkWidgetSoldierDeptItem.h"

#include <string>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkUnitDetail.h"
#include "Classes/base/RkWeaponByName.h"
#include "Classes/battle/screen/RkWidgetPeopleHPLoadingbar.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Actions.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

RkWidgetSoldierDeptItem* RkWidgetSoldierDeptItem::create() {
    return engine::createWithInit<RkWidgetSoldierDeptItem>();
}

RkWidgetSoldierDeptItem::RkWidgetSoldierDeptItem() {
    setJsonName("LayerWidgetSoldierDeptItem.csb");
    _attBox.iconType.set(RkWidgetLevelBoxRedOblate);
}

RkWidgetSoldierDeptItem::~RkWidgetSoldierDeptItem() {
    unschedule(&RkWidgetSoldierDeptItem::touchBeganTimer);
}

void RkWidgetSoldierDeptItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    setListViewTouchListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
    initNodos();
    updateInfos();
}

void RkWidgetSoldierDeptItem::updateInfos() {
    RkUserSoldier* squad = soldier.get();
    if (engine::Node* container = findInChildByName("panContainer"))
        container->setVisible(squad != nullptr);
    if (!squad) return;
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontDept"))
        name->setString(squad->name.getString());
    _attBox.reload(findInChildByName("nodeAtt"), squad->getAttLevel());
    if (auto* picture = findWidget<engine::ui::ImageView>("imgWeapon")) {
        // The weapon's name comes from the server: only a plain asset name
        // picks a picture.
        const std::string path =
            "image/weaponShadow/" + squad->weapon_name.getString() + "_MIN.png";
        picture->setAdaptToContent(false);
        picture->loadTexture(RkAssetName::isPlainImageName(path) ? path : std::string());
        RkUtility::setImageSize(picture, 64, 32);
    }
    if (auto* bars = findWidget<engine::ui::ListView>("lstPeople")) {
        bars->removeAllItems();
        for (int i = 0; i < kManBars; ++i) {
            RkWidgetPeopleHPLoadingbar* bar = RkWidgetPeopleHPLoadingbar::create();
            bar->loadJsonWithUI();
            bar->setHPProgress(i < squad->curr_peoples.get() ? 100 : 0);
            bars->pushBackCustomItem(bar);
        }
    }
    RkUnitDetail::showNumbers(*this, {{"txtFightExpendPeople", squad->peoples.get()},
                                      {"txtFightExpendAmmo", squad->ammos.get()},
                                      {"txtFightExpendOil", squad->oil.get()}});
}

void RkWidgetSoldierDeptItem::onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (!soldier.get()) return;
    auto* area = dynamic_cast<engine::ui::Widget*>(sender);
    switch (type) {
        case engine::ui::TouchEventType::Began:
            if (area) _beganX = _movedX = area->touchBeganPosition().x;
            unschedule(&RkWidgetSoldierDeptItem::touchBeganTimer);
            scheduleOnce(&RkWidgetSoldierDeptItem::touchBeganTimer, kPreviewDelay);
            break;
        case engine::ui::TouchEventType::Moved:
            if (area) _movedX = area->touchMovePosition().x;
            movePreviewImage();
            break;
        case engine::ui::TouchEventType::Ended:
            unschedule(&RkWidgetSoldierDeptItem::touchBeganTimer);
            removePreviewImage();
            RkUtility::playEffect("button", false);
            onCallEvent();
            break;
        case engine::ui::TouchEventType::Canceled:
            unschedule(&RkWidgetSoldierDeptItem::touchBeganTimer);
            removePreviewImage();
            break;
    }
}

void RkWidgetSoldierDeptItem::onCallEvent() {
    RkAutoDataEvent<RkWidgetSoldierDeptItem*> event(this);
    _clickEvents.raiseEvent(&event);
}

void RkWidgetSoldierDeptItem::touchBeganTimer(float /*seconds*/) {
    showPreviewImage();
}

void RkWidgetSoldierDeptItem::placePreview(engine::Node* preview, float touchX) const {
    preview->setPosition(touchX - 50.f - preview->contentSize().width / 2.f, 280.f);
}

void RkWidgetSoldierDeptItem::showPreviewImage() {
    RkUserSoldier* squad = soldier.get();
    RkWeaponTemplate* weapon =
        squad ? rkWeaponByExactName(squad->weapon_name.getString()) : nullptr;
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    if (!weapon || !scene) return;
    auto* preview = dynamic_cast<engine::ui::ImageView*>(scene->childByTag(kPreviewTag));
    if (!preview) {
        const std::string icon = weapon->icon.getString();
        preview = engine::ui::ImageView::create(RkAssetName::isPlainImageName(icon) ? icon : "");
        scene->addChild(preview, 0, kPreviewTag);
    }
    placePreview(preview, _beganX);
    preview->stopAllActions();
    preview->runAction(engine::SequenceAction::create(
        {engine::ScaleAction::to(0.06f, 1.3f), engine::ScaleAction::to(0.06f, 1.0f)}));
}

void RkWidgetSoldierDeptItem::movePreviewImage() {
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    if (engine::Node* preview = scene ? scene->childByTag(kPreviewTag) : nullptr)
        placePreview(preview, _movedX);
}

void RkWidgetSoldierDeptItem::removePreviewImage() {
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    if (scene && scene->childByTag(kPreviewTag)) scene->removeChildByTag(kPreviewTag);
}

void RkWidgetSoldierDeptItem::setSelected(bool selected) {
    if (engine::Node* plain = findInChildByName("imgBg")) plain->setVisible(!selected);
    if (engine::Node* marked = findInChildByName("imgBgSelect")) marked->setVisible(selected);
}
