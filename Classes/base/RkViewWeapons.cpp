/*
 * Lists the player's unlocked weapons in a grid, shows the chosen one and trades it. Tapping a
 * cell stores the selection that the buy, sell and description buttons work on. A trade is only
 * requested here; weapons and costs change when the reply arrives, using the name and count in
 * that reply. Rebuilding the grid drops the selection and then picks the first weapon again.
 * Subscriptions to player data last until the destructor, while the reply subscription ends in
 * cleanup.
 */
#include "Classes/base/RkViewWeapons.h"

#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/base/RkWidgetUserWeapon.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserJson.h"
#include "Classes/data/RkUserWeapon.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

RkViewWeapons* RkViewWeapons::create() {
    return engine::createWithInit<RkViewWeapons>();
}

void RkViewWeapons::registerWithHome() {
    RkMainUIOpeners::setViewCreator(RkMainUIViewKind::Weapon,
                                    [](bool) -> RkViewBase* { return RkViewWeapons::create(); });
}

RkViewWeapons::RkViewWeapons() {
    setJsonName("LayerViewWeapon.csb");
    setUIName("Weapon");
    dialogOpen.set(false);
    buildingType.set(kBuildingType);
    // Subscribed from construction on, so replies can arrive before the layout is loaded; cleanup
    // drops the subscription.
    _reply.subscribe(this, &RkViewWeapons::onNetCallEvent, "weapons department");
}

// The player data can outlive the view, so its events must not keep a handler to it.
RkViewWeapons::~RkViewWeapons() {
    removeDataEvent();
}

// Replies are cut off before the base class takes the view apart, so none is handled halfway
// through.
void RkViewWeapons::cleanup() {
    _reply.drop();
    RkViewBase::cleanup();
}

// Small collections get a fixed three rows; above that the division rounds up, so one entry past a
// full row opens another. If kColumns were 4, 13 entries past the limit check would give (13 + 3)
// / 4 = 4 rows.
int RkViewWeapons::rowCount(int n) {
    return n <= kThreeRowEntries ? 3 : (n + kColumns - 1) / kColumns;
}

// The count label is looked up before showShopCount writes to it. The right panel starts hidden,
// and loadWeapons shows it again if there is a weapon to select.
void RkViewWeapons::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    shopCountText.set(findWidget<engine::ui::Text>("txtShopCount"));
    if (auto* right = findInChildByName("panRightContainer")) right->setVisible(false);
    showShopCount();
    bindEvent();
    loadWeapons();
    bindDataEvent();
    checkNewInfoForBuildingWeapon();
}

void RkViewWeapons::bindEvent() {
    // Shared filter for the buttons: it answers true only when the touch ends on the widget, and
    // plays the click sound then. Begin and move events are ignored, so one tap acts once.
    auto tapped = [](engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return false;
        RkUtility::playEffect("button");
        return true;
    };
    bindButton("btnAdd", [this, tapped](engine::Ref*, engine::ui::TouchEventType type) {
        if (tapped(type)) setShopCount(shopCount.get() + 1);
    });
    bindButton("btnSub", [this, tapped](engine::Ref*, engine::ui::TouchEventType type) {
        // The count never drops below 1 through this button: 2 becomes 1, and at 1 the tap only
        // makes its sound.
        if (tapped(type) && shopCount.get() >= 2) setShopCount(shopCount.get() - 1);
    });
    bindButton("btnShoppingWeapon", [this, tapped](engine::Ref*, engine::ui::TouchEventType type) {
        if (tapped(type)) onClickShopping();
    });
    bindButton("btnSellWeapon", [this, tapped](engine::Ref*, engine::ui::TouchEventType type) {
        if (tapped(type)) onClickSell();
    });
    auto* look = dynamic_cast<engine::ui::Button*>(bindWidget(
        "btnLookWeapon", [this, tapped](engine::Ref* sender, engine::ui::TouchEventType type) {
            // The filter runs first, so the sound plays even while a dialog is open, but the page
            // does not change.
            if (!tapped(type) || dialogOpen.get()) return;
            navPage(static_cast<RkViewBaseType>(9), false);
            setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
        }));
    if (look) setCurrButton(look);
    bindWidget("btnLookBuild", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickLookBuilding(sender, type);
    });
    bindWidget("btnWeaponDesc", [this, tapped](engine::Ref*, engine::ui::TouchEventType type) {
        if (tapped(type)) onClickDesc();
    });
}

// Drops earlier subscriptions first, so a repeated call leaves one handler for each event.
void RkViewWeapons::bindDataEvent() {
    removeDataEvent();
    _user = RkUserData::getRkUserData();
    _levelSubscription = _user->buildingWeaponLevelChangeEvent.addEvent(
        this, &RkViewWeapons::onBuildingWeaponLevelChangeEvent);
    _stateSubscription = _user->buildingWeaponStateChangeEvent.addEvent(
        this, &RkViewWeapons::onBuildingWeaponStateChangeEvent);
}

void RkViewWeapons::removeDataEvent() {
    // A store ended before the view (a test's teardown) took its sources along.
    if (_user && RkUserData::peekRkUserData() == _user) {
        _user->buildingWeaponLevelChangeEvent.removeEvent(_levelSubscription);
        _user->buildingWeaponStateChangeEvent.removeEvent(_stateSubscription);
    }
    // With the pointers cleared, another call does nothing; bindDataEvent and the destructor can
    // both come through here.
    _user = nullptr;
    _levelSubscription = nullptr;
    _stateSubscription = nullptr;
}

// A new building level rebuilds the whole grid, and with it the selection; a state change below
// only updates the mark.
void RkViewWeapons::onBuildingWeaponLevelChangeEvent(engine::Ref* /*event*/) {
    checkNewInfoForBuildingWeapon();
    loadWeapons();
}

void RkViewWeapons::onBuildingWeaponStateChangeEvent(engine::Ref* /*event*/) {
    checkNewInfoForBuildingWeapon();
}

void RkViewWeapons::checkNewInfoForBuildingWeapon() {
    if (auto* mark = findInChildByName("imgBuildingUpgradeNewInfoMark"))
        mark->setVisible(RkUserData::getRkUserData()->isCanUpgradeBuilding(kBuildingType));
}

// Rebuilds the grid from the unlocked weapons and selects the first. The selection is cleared even
// when the layout has no list, so no pointer to an old cell remains.
void RkViewWeapons::loadWeapons() {
    auto* list = findWidget<engine::ui::ListView>("lsViewWeapons");
    engine::Node* right = findInChildByName("panRightContainer");
    if (right) right->setVisible(false);
    // The selected cell is among those removed below: forget it first.
    _selectedItem = nullptr;
    _selectedWeapon = nullptr;
    if (!list) return;
    list->removeAllItems();
    std::vector<RkUserWeapon*> entries;
    RkUserData::getRkUserData()->getUnlockWeapons(entries);
    const int n = static_cast<int>(entries.size());
    // There are at least three rows, so a short collection is filled up with empty cells.
    const int rows = rowCount(n);
    RkWidgetUserWeapon* first = nullptr;
    for (int i = 0; i < rows; ++i) {
        engine::ui::Layout* row = engine::ui::Layout::create();
        // The last row has no gap: its cells sit at 0 and its height is that of a cell. In the
        // other rows the cells are raised by kRowGap and the row is taller by the same amount,
        // which puts the gap beneath them.
        const bool last = i == rows - 1;
        engine::Size cell;
        for (int j = 0; j < kColumns; ++j) {
            // Cells are numbered along the rows: the first cell of the second row has index
            // kColumns. Indexes from n on have no weapon.
            const int index = i * kColumns + j;
            RkWidgetUserWeapon* item = RkWidgetUserWeapon::create();
            if (index < n) {
                item->weapon.set(entries[index]);
                item->hasWeapon.set(true);
                const std::string name = entries[index]->name.getString();
                item->setName("widgetWeapon_" + name);
                engine::log("widget weapon name:%s", name.c_str());
            } else {
                item->hasWeapon.set(false);
            }
            // Loading comes after weapon and hasWeapon are set, so the cell knows what to show,
            // and before contentSize is read, as the size comes from the layout.
            item->loadJsonWithUI();
            cell = item->contentSize();
            item->setPosition(engine::Vec2(j * (cell.width + kCellGap), last ? 0.f : kRowGap));
            item->getClickEventSource().addEvent(this, &RkViewWeapons::onClickWeapon);
            row->addChild(item);
            if (index == 0 && n > 0) first = item;
        }
        // Uses the size of the last cell made, which works because all cells load the same kind of
        // widget. The width counts one gap for each column, the last included.
        row->setContentSize(engine::Size((cell.width + kCellGap) * kColumns,
                                         last ? cell.height : cell.height + kRowGap));
        list->pushBackCustomItem(row);
    }
    // With no unlocked weapon there is no first cell, and the right panel stays hidden.
    if (first) {
        if (right) right->setVisible(true);
        first->onCallEvent();
    }
}

// Makes the tapped cell the selection and fills the right panel from it. Taps are ignored while a
// dialog is open, so the weapon cannot change underneath it.
void RkViewWeapons::onClickWeapon(engine::Ref* event) {
    if (dialogOpen.get()) return;
    auto* click = dynamic_cast<RkAutoDataEvent<RkWidgetUserWeapon*>*>(event);
    if (!click || !click->getValue()) return;
    _selectedItem = click->getValue();
    _selectedWeapon = _selectedItem->getWeapon();
    // A cell without a weapon leaves none selected, so buying, selling and the description page do
    // nothing until another cell is chosen.
    if (!_selectedWeapon) return;
    const std::string name = _selectedWeapon->name.getString();
    RkConfigData* texts = RkConfigData::getRkConfigData();
    if (auto* label = findWidget<engine::ui::Text>("labWeaponName"))
        label->setString(texts->getStringForName(name));
    if (auto* desc = findWidget<engine::ui::Text>("txtWeaponDesc"))
        desc->setString(texts->getStringForDesc(name));
    // Picture and level boxes come from the weapon's table row; without one they are left alone,
    // while name and description are already set.
    if (RkWeaponTemplate* row = _selectedWeapon->getTemplate()) {
        if (auto* image = findWidget<engine::ui::ImageView>("imgWeapon")) {
            image->setAdaptToContent(false);
            image->loadTexture(RkAssetName::imageOr(row->icon.getString(), ""));
        }
        _rangeBox.reload(findInChildByName("nodeAttRange"), row->getAttRangeLevel());
        _attBox.reload(findInChildByName("nodeAtt"), row->getAttLevel());
        _hitBox.reload(findInChildByName("nodePrecision"), row->getHitLevel());
        _weightBox.reload(findInChildByName("nodeWidget"), row->getWeightLevel());
    }
    // Each selection starts again at one piece, so a count chosen for one weapon is not carried
    // over to the next.
    setShopCount(1);
    checkIndcutions(false);
}

// The buttons and the selection change the count through here, which keeps the label in step with
// the value.
void RkViewWeapons::setShopCount(int count) {
    shopCount.set(count);
    showShopCount();
}

void RkViewWeapons::showShopCount() {
    if (engine::ui::Text* text = shopCountText.get())
        text->setString(RkString::FormatString("%d", shopCount.get()));
}

// Checks the price for the whole count and sends the request if it can be paid. For a count of 5
// each cost is scaled by 5. Nothing is taken yet; that happens when the reply comes.
void RkViewWeapons::onClickShopping() {
    if (dialogOpen.get() || !_selectedWeapon) return;
    RkWeaponTemplate* row = _selectedWeapon->getTemplate();
    if (!row) {
        engine::log("weapons department: no weapon row for %s", _selectedWeapon->name.getCString());
        return;
    }
    std::vector<int> missing;
    const int count = shopCount.get();
    if (RkConsumeItem::canConsumeAll(row->shopping, missing, static_cast<float>(count))) {
        netShopWeapon(_selectedWeapon->name.getString(), count);
        return;
    }
    // Only reached when something is lacking. The notice names the first missing type, so
    // canConsumeAll must have listed at least one when it returned false.
    RkQuickShop::show(missing);
    RkConfigData* texts = RkConfigData::getRkConfigData();
    const std::string format = texts->getString("SHOP_WEAPON_ERROR_FORMAT");
    RkScreenReply::showNotice(
        RkString::FormatString(format.c_str(), texts->getGameObjectTypeString(missing[0]).c_str()),
        false);
}

// Sells one piece per tap, whatever the shop count shows, and only if the player owns at least
// one. The game event is sent along with the request, before any reply.
void RkViewWeapons::onClickSell() {
    if (dialogOpen.get() || !_selectedWeapon) return;
    const std::string name = _selectedWeapon->name.getString();
    if (RkUserData::getRkUserData()->getWeaponCount(name) <= 0) return;
    netSellWeapon(name, 1);
    RkJniHelper::getHelper()->GameEvent("weapon_sell", name + ":1");
}

// With no selection or no table row there is no page to open.
void RkViewWeapons::onClickDesc() {
    RkWeaponTemplate* row = _selectedWeapon ? _selectedWeapon->getTemplate() : nullptr;
    if (row) RkSkillRules::openWebPage(row->biography_url.getString());
}

void RkViewWeapons::netShopWeapon(const std::string& name, int count) {
    sendTrade(kBuyType, name, count);
}

void RkViewWeapons::netSellWeapon(const std::string& name, int count) {
    sendTrade(kSellType, name, count);
}

// Buying and selling send the same fields and differ in the message type passed as the argument.
// The "type" field inside the message is a separate value and is 0 for both.
void RkViewWeapons::sendTrade(int type, const std::string& name, int count) {
    RkJsonData json;
    json.add("weapon_name", name);
    json.add("count", count);
    json.add("type", 0);
    RkNetWorkScene::sendGameMessageAndWait(json, type);
}

// Only the two trade types get past readOwnReply, so whatever is not a purchase must be a sale.
void RkViewWeapons::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    int type = 0;
    if (!RkScreenReply::readOwnReply(event, {kBuyType, kSellType}, value, &type)) return;
    if (type == kBuyType) {
        onNetCallShopWeaponEvent(value);
    } else {
        onNetCallSellWeaponEvent(value);
    }
}

namespace {

// The reply's weapon, its row by that whole name and its count; false
// (logged) when the reply names no weapon of the tables or no count above 0.
bool readTrade(const rapidjson::Value& value, std::string& name, RkWeaponTemplate*& row,
               int& count) {
    // Name and count are filled in before the check, so the log can show them when the reply is
    // turned down.
    name = RkUserJson::text(value, "weapon_name");
    count = RkUserJson::integer(value, "count");
    row = RkArmamentData::getRkArmamentData()->getWeapons().getByName(name);
    if (row && count > 0) return true;
    engine::log("weapons department: reply for %d of \"%s\" not applied", count, name.c_str());
    return false;
}

}  // namespace

// Adds the bought weapons and takes the price. The count comes from the reply and not from the
// shop count, which the player may have changed while waiting.
void RkViewWeapons::onNetCallShopWeaponEvent(const rapidjson::Value& value) {
    std::string name;
    RkWeaponTemplate* row = nullptr;
    int count = 0;
    if (!readTrade(value, name, row, count)) return;
    RkUserWeapon::createRkUserWeapon(name, count);
    RkConsumeItem::consumeAll(row->shopping, static_cast<float>(count));
    checkIndcutions(false);
    RkScreenReply::showNotice("MSG_BUY_SUCCESS", true);
}

// Removes the sold weapons, then gives back part of their shopping price.
void RkViewWeapons::onNetCallSellWeaponEvent(const rapidjson::Value& value) {
    std::string name;
    RkWeaponTemplate* row = nullptr;
    int count = 0;
    if (!readTrade(value, name, row, count)) return;
    RkUserData::getRkUserData()->removeWeapon(name, count);
    // The refund scales with the count: selling 3 returns 3 times kSellShare of each cost in the
    // shopping list.
    RkConsumeItem::awardAll(row->shopping, kSellShare * static_cast<float>(count));
    checkIndcutions(false);
    RkScreenReply::showNotice("MSG_SELL_SUCCESS", true);
}
