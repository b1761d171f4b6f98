/*
 * Shows one squad in a grid cell and sorts its touches into taps and holds. Loading the layout
 * runs initNodos and then updateInfos, so a derived class can prepare its nodes before the first
 * drawing. Touches go through _hold, which calls back for the preview and reports whether a touch
 * counts as a tap. A squad set or changed after loading needs another call of updateInfos.
 */
#include "Classes/base/RkWidgetSoldierDeptItem.h"

#include <string>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkHoldPreview.h"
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
    // The callback given to _hold captures this cell, so a hold still under way must not outlive
    // it.
    _hold.cancel(this);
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
        // The size is set after the texture is loaded and with adapting turned off, so that each
        // weapon picture fills the same 64 x 32 space whatever its own size.
        RkUtility::setImageSize(picture, 64, 32);
    }
    // The bars follow curr_peoples, while the people number below comes from peoples, so the two
    // may differ.
    RkUnitDetail::showManBars(*this, squad->curr_peoples.get());
    RkUnitDetail::showNumbers(*this, {{"txtFightExpendPeople", squad->peoples.get()},
                                      {"txtFightExpendAmmo", squad->ammos.get()},
                                      {"txtFightExpendOil", squad->oil.get()}});
}

void RkWidgetSoldierDeptItem::onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (!soldier.get()) return;
    // Touches of every type must reach _hold, as it follows a touch from start to end. A false
    // result stops here, with neither sound nor click.
    if (!_hold.onTouch(this, sender, type, [this](float x) { showPreviewImage(x); })) return;
    RkUtility::playEffect("button", false);
    onCallEvent();
}

void RkWidgetSoldierDeptItem::onCallEvent() {
    RkAutoDataEvent<RkWidgetSoldierDeptItem*> event(this);
    _clickEvents.raiseEvent(&event);
}

void RkWidgetSoldierDeptItem::showPreviewImage(float touchX) {
    // The squad is read again because a hold calls this some time after the touch began, when the
    // cell may have been emptied. Without a weapon row of that exact name no preview appears.
    RkUserSoldier* squad = soldier.get();
    RkWeaponTemplate* weapon =
        squad ? rkWeaponByExactName(squad->weapon_name.getString()) : nullptr;
    if (weapon) RkHoldPreview::show(weapon->icon.getString(), touchX);
}

void RkWidgetSoldierDeptItem::setSelected(bool selected) {
    if (engine::Node* plain = findInChildByName("imgBg")) plain->setVisible(!selected);
    if (engine::Node* marked = findInChildByName("imgBgSelect")) marked->setVisible(selected);
}
