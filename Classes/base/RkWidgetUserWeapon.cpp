/*
 * Shows one stock entry in a grid cell and follows its count through a subscription on the entry's
 * count property. setWeapon() does the switching: it drops the old subscription, fills in the
 * name, picture and count, then subscribes to the new entry. _followed and _countSubscription
 * belong together and are cleared together, also by cleanup() and the destructor.
 */
#include "Classes/base/RkWidgetUserWeapon.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserRows.h"
#include "Classes/data/RkUserWeapon.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetUserWeapon* RkWidgetUserWeapon::create() {
    return engine::createWithInit<RkWidgetUserWeapon>();
}

RkWidgetUserWeapon::RkWidgetUserWeapon() {
    setJsonName("LayerWidgetWeaponItem.csb");
}

RkWidgetUserWeapon::~RkWidgetUserWeapon() {
    // After cleanup() both fields are already null, so this second call returns early.
    dropCountSubscription();
}

void RkWidgetUserWeapon::cleanup() {
    dropCountSubscription();
    RkUILayout::cleanup();
}

void RkWidgetUserWeapon::dropCountSubscription() {
    // Both fields are copied and cleared before the checks, so no early return leaves a pointer to
    // an entry that may be gone.
    RkUserWeapon* entry = _followed;
    RkEvent* handle = _countSubscription;
    _followed = nullptr;
    _countSubscription = nullptr;
    if (!entry || !handle) return;
    // An entry taken out of the record is gone with its property and source.
    RkUserData* user = RkUserData::peekRkUserData();
    if (!user) return;
    // The entry is dereferenced here only once it has been found in the record's list.
    if (RkUserRows::holds(user->weapons, entry)) entry->count.removeEvent(handle);
}

void RkWidgetUserWeapon::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    bindTouch(this, [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickWeapon(sender, type);
    });
    // An entry set before loading had no widgets to fill; this pass shows it, or hides the root
    // when there is none.
    setWeapon(weapon.get());
}

void RkWidgetUserWeapon::onClickWeapon(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    onCallEvent();
}

void RkWidgetUserWeapon::onCallEvent() {
    RkAutoDataEvent<RkWidgetUserWeapon*> click(this);
    _clickEvents.raiseEvent(&click);
}

void RkWidgetUserWeapon::setWeapon(RkUserWeapon* entry) {
    // Must come before _followed is overwritten below, or the old entry would keep calling this
    // cell.
    dropCountSubscription();
    weapon.set(entry);
    engine::Node* root = findInChildByName("nodeRoot");
    if (root) root->setVisible(entry != nullptr);
    if (!entry) return;
    const std::string name = entry->name.getString();
    if (auto* label = findWidget<engine::ui::Text>("labWeaponName"))
        label->setString(RkConfigData::getRkConfigData()->getStringForName(name));
    if (auto* image = findWidget<engine::ui::ImageView>("imgWeapon")) {
        RkWeaponTemplate* row = entry->getTemplate();
        image->loadTexture(row ? RkAssetName::imageOr(row->icon.getString(), "") : "");
    }
    // The current count is written directly, without relying on the new subscription to report it.
    showCount();
    _followed = entry;
    _countSubscription = entry->count.addEvent(this, &RkWidgetUserWeapon::onWeaponCountChange);
}

void RkWidgetUserWeapon::onWeaponCountChange(engine::Ref* /*event*/) {
    showCount();
}

void RkWidgetUserWeapon::showCount() {
    RkUserWeapon* entry = weapon.get();
    auto* count = findWidget<engine::ui::Text>("txtWeaponCount");
    if (entry && count) count->setString(RkString::FormatString("%d", entry->count.get()));
}
