/*
 * Lets a unit swap its weapon for another from the stock. openFor opens the dialog only if there
 * is something to offer, and loadWeapon fills the grid by the same filter. A chosen cell raises an
 * event that leads to the request, but the unit changes only when the reply comes in. The reply
 * names the unit and the weapon, and both are looked up afresh before anything is touched.
 */
#include "Classes/base/RkDialogEquipWeapon.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/base/RkWidgetEquipWeaponItem.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserWeapon.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkWidgetImageShowLightEffect.h"
#include "engine/Log.h"
#include "engine/ui/ScrollView.h"

namespace {

// Used both to send the request and to pick out its reply, so the two can't drift apart.
constexpr int kEquipType = 120001;

// Heroes are told apart by their class. A null unit gives false.
bool isHero(const RkSoldierBase* unit) {
    return dynamic_cast<const RkUserSuper*>(unit) != nullptr;
}

}  // namespace

RkDialogEquipWeapon* RkDialogEquipWeapon::create() {
    return engine::createWithInit<RkDialogEquipWeapon>();
}

RkDialogEquipWeapon::RkDialogEquipWeapon() {
    setJsonName("LayerDialogEquipWeapon.csb");
    setUIName("DialogEquipWeapon");
    _reply.subscribe(this, &RkDialogEquipWeapon::onNetCallEvent, "equip dialog");
}

// A squad of 40 men needs 40 weapons, a heavy-weapon unit 1 however many men it has. Null gives 0.
int RkDialogEquipWeapon::requiredCount(const RkSoldierBase* unit) {
    if (!unit) return 0;
    return unit->isHeavyWeaponSoldier() ? 1 : unit->curr_peoples.get();
}

// Appends to out without clearing it, so callers pass an empty vector. With no unit or no user
// data it adds nothing.
void RkDialogEquipWeapon::getUserCanChangeWeapons(std::vector<RkUserWeapon*>& out,
                                                  const RkSoldierBase* unit) {
    RkUserData* user = RkUserData::peekRkUserData();
    if (!unit || !user) return;
    const int need = requiredCount(unit);
    const bool heavy = unit->isHeavyWeaponSoldier();
    const std::string current = unit->weapon_name.getString();
    for (RkUserWeapon* entry : user->weapons.getRows()) {
        RkWeaponTemplate* row = entry->getTemplate();
        // Entries without a template row are skipped because their weapon class can't be read. The
        // count may equal the need: 40 in stock is enough for 40 men.
        if (!row || entry->count.get() < need || entry->name.getString() == current) continue;
        if (row->isHeavyWeaponSoldier() == heavy) out.push_back(entry);
    }
}

RkDialogEquipWeapon* RkDialogEquipWeapon::openFor(RkSoldierBase* unit, RkUILayout* opener) {
    std::vector<RkUserWeapon*> offers;
    getUserCanChangeWeapons(offers, unit);
    if (offers.empty()) {
        RkScreenReply::showNotice("MSG_NO_WEAPON_CHANGE", true);
        return nullptr;
    }
    RkDialogEquipWeapon* dialog = create();
    // Must come before loading, which builds the grid for this unit.
    dialog->soldier.set(unit);
    dialog->loadJsonWithUI();
    RkDialogBase::showDialog(dialog, opener);
    return dialog;
}

void RkDialogEquipWeapon::cleanup() {
    // Ends the reply subscription made in the constructor, so that no reply reaches the dialog
    // once it is taken down.
    _reply.drop();
    RkDialogBase::cleanup();
}

void RkDialogEquipWeapon::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    loadWeapon();
    bindEvent();
}

void RkDialogEquipWeapon::bindEvent() {
    bindButton("btnClose", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickCloseEvent(sender, type);
    });
}

void RkDialogEquipWeapon::onClickCloseEvent(engine::Ref* /*sender*/,
                                            engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkDialogBase::close();
}

void RkDialogEquipWeapon::loadWeapon() {
    auto* view = findWidget<engine::ui::ScrollView>("srollWeapon");
    if (!view) return;
    // Cells of an earlier fill are removed first, so a repeated call doesn't show entries twice.
    view->removeAllChildren();
    std::vector<RkUserWeapon*> offers;
    getUserCanChangeWeapons(offers, soldier.get());
    const int n = static_cast<int>(offers.size());
    const RkSkillRules::Grid grid =
        RkSkillRules::layOutGrid(*view, n, kMinCells, kColumns, kCellWidth, kCellHeight, kRowGap);
    // The grid may hold more cells than there are offers. Those from index n on get no weapon and
    // no subscription and only fill up the space; with 2 offers, cells 0 and 1 can be chosen.
    for (int i = 0; i < grid.cells; ++i) {
        RkWidgetEquipWeaponItem* cell = RkWidgetEquipWeaponItem::create();
        if (i < n) {
            // Weapon and name are set before the cell loads its layout, so they are in place when
            // it builds its view.
            cell->weapon.set(offers[i]);
            cell->setName("widgetEquipWeapon_" + offers[i]->name.getString());
            cell->getEquipEventSource().addEvent(this, &RkDialogEquipWeapon::onEquipWeaponEvent);
        }
        cell->loadJsonWithUI();
        cell->setPosition(grid.cellPosition(i));
        view->addChild(cell);
    }
}

void RkDialogEquipWeapon::onEquipWeaponEvent(engine::Ref* event) {
    auto* equip = dynamic_cast<RkAutoDataEvent<RkUserWeapon*>*>(event);
    RkUserWeapon* entry = equip ? equip->getValue() : nullptr;
    RkSoldierBase* unit = soldier.get();
    if (!entry || !unit) return;
    // The count is checked again because stock or men may have changed since the grid was filled.
    if (entry->count.get() < requiredCount(unit)) {
        RkScreenReply::showNotice("MSG_WEAPON_LACK", true);
        return;
    }
    // The kind tells the server where to look for the name; it comes back in the reply and picks
    // the unit there.
    netEquipWeapon(isHero(unit) ? "super" : "soldier", unit->name.getString(),
                   entry->name.getString());
}

void RkDialogEquipWeapon::netEquipWeapon(const std::string& soldierType,
                                         const std::string& soldierName,
                                         const std::string& weaponName) {
    RkJsonData json;
    json.add("soldier_type", soldierType);
    json.add("soldier_name", soldierName);
    json.add("weapon_name", weaponName);
    RkNetWorkScene::sendGameMessageAndWait(json, kEquipType);
}

void RkDialogEquipWeapon::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    // Replies of other types, and those readOwnReply turns down, end here with nothing changed.
    if (!RkScreenReply::readOwnReply(event, {kEquipType}, value)) return;
    onNetCallEquipWeapon(value);
}

void RkDialogEquipWeapon::onNetCallEquipWeapon(const rapidjson::Value& value) {
    const std::string kind = RkNetWorkScene::getReplyText(value, "soldier_type");
    const std::string unitName = RkNetWorkScene::getReplyText(value, "soldier_name");
    const std::string weaponName = RkNetWorkScene::getReplyText(value, "weapon_name");
    // The unit comes from the names in the reply, not from the soldier property, so the change
    // lands on the unit the server confirmed.
    RkSoldierBase* unit = RkSkillRules::findUnit(kind, unitName);
    RkUserData* user = RkUserData::getRkUserData();
    RkUserWeapon* entry = user->getWeapon(weaponName);
    if (!unit || !entry) {
        engine::log("equip reply: no %s \"%s\" or no stock of \"%s\"; nothing changed",
                    kind.c_str(), unitName.c_str(), weaponName.c_str());
        return;
    }
    const std::string entryName = entry->name.getString();
    RkJniHelper::getHelper()->GameEvent("weapon_change", entryName + ":1");
    // The old weapon goes back before the new one is taken. In the reverse order the unload would
    // strip the unit of the weapon just given.
    unit->unloadWeapon();
    unit->loadWeapon(entryName);
    RkUtility::playEffect("equip_weapon");
    RkAutoDataEvent<RkSoldierBase*> equipped(unit);
    // Raised after the swap, so subscribers that redraw the unit already see the new weapon.
    _equipEvents.raiseEvent(&equipped);
    if (RkWeaponTemplate* row = entry->getTemplate())
        RkWidgetImageShowLightEffect::showImage(RkAssetName::imageOr(row->icon.getString(), ""));
    RkDialogBase::close();
}
