/*
 * Shows one hero on a card, reports taps, and redraws when the hero's weapon changes. Loading the
 * layout draws the card and subscribes to the hero's weapon_name; cleanup and the destructor both
 * end that subscription. Setting another hero later neither redraws the card nor moves the
 * subscription, which stays with the hero in _followed until the layout is loaded again.
 */
#include "Classes/base/RkWidgetSoldierSimpleInfoItem.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkWidgetMedalLevelBox.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

RkWidgetSoldierSimpleInfoItem* RkWidgetSoldierSimpleInfoItem::create() {
    return engine::createWithInit<RkWidgetSoldierSimpleInfoItem>();
}

RkWidgetSoldierSimpleInfoItem::RkWidgetSoldierSimpleInfoItem() {
    setJsonName("LayerWidgetSoldierSimpleInfoItem.csb");
    setUIName("SoldierSimpleInfoItem");
    _attBox.iconType.set(RkWidgetLevelBoxRedOblate);
}

RkWidgetSoldierSimpleInfoItem::~RkWidgetSoldierSimpleInfoItem() {
    dropWeaponSubscription();
}

void RkWidgetSoldierSimpleInfoItem::cleanup() {
    dropWeaponSubscription();
    RkUILayout::cleanup();
}

void RkWidgetSoldierSimpleInfoItem::dropWeaponSubscription() {
    // Both fields are copied and cleared before anything else, so a second call, such as the
    // destructor's after cleanup, returns early and removes nothing twice.
    RkUserSuper* hero = _followed;
    _followed = nullptr;
    if (!hero || !_weaponSubscription) return;
    RkEvent* handle = _weaponSubscription;
    _weaponSubscription = nullptr;
    // A hero taken out of the record is gone with its property and source.
    RkUserData* user = RkUserData::peekRkUserData();
    if (!user) return;
    const auto& heroes = user->super.getRows();
    // The search compares addresses only and never reads through the pointer, so it works even
    // when the hero has been deleted. The event is removed only if the hero is still among the
    // rows.
    if (std::find(heroes.begin(), heroes.end(), hero) != heroes.end())
        hero->weapon_name.removeEvent(handle);
}

void RkWidgetSoldierSimpleInfoItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    bindTouch(this, [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
    showSuperSoldierInfo();
    // Dropping first keeps the card at one subscription when the layout is loaded more than once.
    dropWeaponSubscription();
    if (RkUserSuper* hero = super.get()) {
        // Kept apart from super, which can be set to another hero, so that the handle is later
        // removed from the property it was added to.
        _followed = hero;
        _weaponSubscription = hero->weapon_name.addEvent(
            this, &RkWidgetSoldierSimpleInfoItem::onSoldierWeaponChangeEvent);
    }
}

void RkWidgetSoldierSimpleInfoItem::onSoldierWeaponChangeEvent(engine::Ref* /*event*/) {
    showSuperSoldierInfo();
}

void RkWidgetSoldierSimpleInfoItem::showSuperSoldierInfo() {
    RkUserSuper* hero = super.get();
    engine::Node* container = findInChildByName("panContainer");
    if (container) container->setVisible(hero != nullptr);
    // An empty card is only hidden; its old name, portrait and medals stay in the nodes until a
    // hero is drawn again.
    if (!hero) return;
    const std::string name = hero->name.getString();
    engine::log("soldier name:%s", name.c_str());
    if (auto* label = findWidget<engine::ui::BitmapText>("bmFontName")) label->setString(name);
    _attBox.reload(findInChildByName("nodeAtt"), hero->getAttLevel());
    if (auto* head = findWidget<engine::ui::ImageView>("imgHead"))
        head->loadTexture(RkAssetName::imageOr(hero->head_img.getString(), kDefaultHead));
    RkWidgetMedalLevelBox::reload(findWidget<engine::ui::ScrollView>("svMedal"), hero->level.get());
}

void RkWidgetSoldierSimpleInfoItem::onClickEvent(engine::Ref* /*sender*/,
                                                 engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    onCallEvent();
}

void RkWidgetSoldierSimpleInfoItem::onCallEvent() {
    engine::log("item click!");
    // The event lives on the stack during the raise, so a listener must take the card out of it
    // and not keep the event itself.
    RkAutoDataEvent<RkWidgetSoldierSimpleInfoItem*> click(this);
    _clickEvents.raiseEvent(&click);
}

void RkWidgetSoldierSimpleInfoItem::setSelected(bool selected) {
    if (auto* bg = findInChildByName("imgBg")) bg->setVisible(!selected);
    if (auto* bg = findInChildByName("imgBgSelect")) bg->setVisible(selected);
}
