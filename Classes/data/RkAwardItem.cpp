/*
 * Grants one reward row to the player. The amount is settled first; resource codes then go to the
 * player's resources, and the other handled codes to the weapon, super, tank or unlock path, each
 * with an optional notice. The item keeps its drawn amount, so a caller that reads it before the
 * grant sees the number the grant will use. Items come from XML rows or are built in code by the
 * factory method at the end.
 */
#include "Classes/data/RkAwardItem.h"

#include <algorithm>
#include <string>

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/Utility/RkXmlValueCodec.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkNumberTemplate.h"
#include "Classes/data/RkPlayerAccess.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserHooks.h"
#include "engine/Log.h"

namespace {

// The notice text of key with the values put in; the text table is data,
// so it is filled by plain substitution, never used as a format.
void notify(const char* key, std::initializer_list<std::string> values) {
    bool ok = false;
    std::string text =
        RkNumberTemplate::fillText(RkConfigData::getRkConfigData()->getString(key), values, &ok);
    // A failed fill is logged, but the text is still shown.
    if (!ok) engine::log("award notice %s: a placeholder is left as written", key);
    RkUserHooks::showBubbleMsgOf(1, text, false);
}

}  // namespace

bool RkAwardItem::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    type.bind(e, "type");
    value.bind(e, "value");
    min_num.bind(e, "min_num");
    max_num.bind(e, "max_num");
    head.bind(e, "head");
    name.bind(e, "name");
    return true;
}

int RkAwardItem::getAwardNum() {
    // The draw happens once per item; later calls return the same number.
    if (!_drawn) {
        int low = min_num.get();
        // A max below min counts as min: min 5 with max 0 draws between 5 and 5.
        _awardNum = RkUtility::random(low, std::max(low, max_num.get()));
        _drawn = true;
    }
    return _awardNum;
}

// Marks the amount as drawn, so a number set here replaces the random draw, even after one was
// made. It is not checked against the row's bounds.
void RkAwardItem::setAwardNum(int amount) {
    _awardNum = amount;
    _drawn = true;
}

void RkAwardItem::award(bool notice) {
    RkPlayerAccess* player = RkPlayerAccess::get();
    // The helpers below use the player without a check of their own and rely on this one. Leaving
    // here also keeps the amount undrawn.
    if (!player) return;
    int code = type.get();
    // Nothing marks the item as granted, so a second call grants the same amount again.
    int amount = getAwardNum();
    // Resource codes are handled before the switch, so a code that counts as a resource never
    // reaches the cases below.
    if (RkPlayerAccess::isResourceCode(code)) {
        player->addResource(code, amount);
        if (notice) {
            std::string what = RkConfigData::getRkConfigData()->getGameObjectTypeString(code);
            notify("MSG_GET_AWARD_FORMAT", {what, std::to_string(amount)});
        }
        return;
    }
    switch (code) {
        case 5:
            awardSupers(amount, notice);
            break;
        case 7:
            player->createWeapon(value.getString(), amount);
            if (notice) {
                std::string what =
                    RkConfigData::getRkConfigData()->getStringForName(value.getString());
                notify("MSG_GET_AWARD_WEAPON_FORMAT", {what, std::to_string(amount)});
            }
            break;
        case 9:
            awardTanks(amount, notice);
            break;
        case 15:
            awardUnlock(notice);
            break;
        // An unknown code grants nothing and shows no notice.
        default:
            break;
    }
}

void RkAwardItem::awardSupers(int amount, bool notice) {
    RkSuperTemplate* superTemplate = RkSuperData::getRkSuperData()->getSuper(value.getString());
    // An unknown super ends the grant before any notice.
    if (!superTemplate) return;
    std::vector<std::string> names = RkString::getStringsKeepingShort(name.getString(), ",");
    std::vector<std::string> heads = RkString::getStringsKeepingShort(head.getString(), ",");
    for (int i = 0; i < amount; ++i) {
        size_t at = static_cast<size_t>(i);
        // Names and heads pair up by position, and the shorter list limits the grant: an amount of
        // 3 with two names and three heads makes two supers.
        if (at >= names.size() || at >= heads.size()) break;
        RkPlayerAccess::get()->createSuper(superTemplate, names[at], heads[at]);
        // One notice for each super made, unlike weapons and tanks, which show a single notice
        // with the count.
        if (notice) notify("MSG_GET_AWARD_SUPER_FORMAT", {names[at]});
    }
}

void RkAwardItem::awardTanks(int amount, bool notice) {
    RkTankTemplate* tank = RkArmamentData::getRkArmamentData()->getTank(value.getString());
    // Holds the count between 0 and the cap. A negative amount becomes 0 and is not logged, since
    // 0 is not less than it.
    int count = std::max(0, std::min(amount, kMaxTanksPerAward));
    if (count < amount)
        engine::log("tank reward of %d %s cut to %d", amount, value.getCString(), count);
    if (tank) {
        for (int i = 0; i < count; ++i) RkPlayerAccess::get()->createTank(tank);
    }
    if (notice) {
        std::string what =
            tank ? RkConfigData::getRkConfigData()->getStringForName(tank->name.getString()) : "";
        // The notice tells what the reward grants, not what it asked for.
        notify("MSG_GET_AWARD_TANK_FORMAT", {what, std::to_string(count)});
    }
}

void RkAwardItem::awardUnlock(bool notice) {
    // An empty value names no module, so nothing is unlocked and no notice is shown.
    if (value.getString().empty()) return;
    int id = RkXmlValue::parseInt(value.getCString());
    RkPlayerAccess::get()->unlockModule(id);
    if (notice) {
        // This lookup serves the notice only; the unlock above is already done and does not depend
        // on it.
        RkModuelItem* module = RkModuelData::getRkModuelData()->getParent(id);
        std::string what = module ? module->unlock_desc.getString() : "";
        notify("MSG_GET_AWARD_UNLOCK_FORMAT", {what});
    }
}

void RkAwardItem::awardAll(const List& list) {
    // Items are granted in list order and without notices, each with its own amount.
    for (RkAwardItem* item : list.getRows()) item->award(false);
}

RkAwardItem* RkAwardItem::createRkAwardItem(int awardType, tinyxml2::XMLElement* parent) {
    // The parent's own document comes first because a tinyxml2 node belongs to the document that
    // made it. The player's document serves only when the parent gives none, and with neither the
    // result is null.
    tinyxml2::XMLDocument* document = parent ? parent->GetDocument() : nullptr;
    if (!document && RkPlayerAccess::get()) document = RkPlayerAccess::get()->getPlayerDocument();
    if (!document) return nullptr;
    RkAwardItem* item = new RkAwardItem();
    item->parseByXML(parent, document, "item");
    // The fields are bound to the new element first and given their values afterwards.
    item->init();
    item->type.set(awardType);
    // With both bounds at 0 the draw has only 0 to give, so a caller that wants an amount sets it
    // with setAwardNum, or sets new bounds before the first draw.
    item->min_num.set(0);
    item->max_num.set(0);
    item->value.set(RkStringStruct(""));
    item->name.set(RkStringStruct(""));
    item->head.set(RkStringStruct(""));
    return item;
}
