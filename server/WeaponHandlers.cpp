/*
 * Answers three requests about weapons, each by reading the message, refusing with a text at the
 * first rule that fails, then changing the record, setting context.changed and echoing what was
 * done. Buying and selling share readTrade for their checks and nameAndCount for their reply, and
 * differ in which way stock and resources move. Equipping moves stock between the unit and the
 * player's store and adjusts the unit to its new weapon. The three handlers share one set of
 * tables.
 */
#include "server/WeaponHandlers.h"

#include <cmath>
#include <string>

#include <tinyxml2.h>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

using player_record::UnitKind;

constexpr int kMaxBuyCount = 9999;
// A sale gives back this share of the price.
constexpr float kSellShare = 0.6f;

// Kinds 101 to 200 are heavy. A null row, as for a weapon name the table lacks, counts as kind 0
// and so as not heavy.
bool isHeavy(const tinyxml2::XMLElement* weapon) {
    const int kind = weapon ? weapon->IntAttribute("type", 0) : 0;
    return kind >= 101 && kind <= 200;
}

// A weapon without a row adds no hp, so the caller can subtract the result without a check of its
// own.
int weaponHp(GameTables& tables, const std::string& name) {
    const tinyxml2::XMLElement* row = tables.weaponExact(name);
    return row ? row->IntAttribute("hp", 0) : 0;
}

// A squad's unit type as its weapon gives it; other weapons keep it.
int squadTypeFor(int weaponKind, int current) {
    switch (weaponKind) {
        case 1:
        case 2:
            return 11;
        case 101:
            return 13;
        case 102:
            return 14;
        // Kind 3, for example, leaves a squad of type 11 at 11.
        default:
            return current;
    }
}

rapidjson::Document nameAndCount(const std::string& name, int count) {
    rapidjson::Document result;
    result.SetObject();
    json_text::setString(result, "weapon_name", name, result.GetAllocator());
    json_text::setInt(result, "count", count, result.GetAllocator());
    return result;
}

// The request's "weapon_name" row, "type" 0 and "count"; the text of the
// first problem, empty when the request can be used.
std::string readTrade(GameTables& tables, MessageContext& context, const tinyxml2::XMLElement*& row,
                      std::string& name, int& count) {
    // row, name and count are filled in as the checks go on, so the caller may use them only when
    // the returned text is empty; row is then not null.
    const rapidjson::Value& msg = context.message();
    name = json_text::getString(msg, "weapon_name");
    row = tables.weaponExact(name);
    if (row == nullptr) return "There is no such weapon";
    // The default of -1 makes a message without "type" fail here instead of passing as type 0.
    if (json_text::getInt(msg, "type", -1) != 0) return "Only hand weapons are sold here";
    // A missing count becomes 0 and fails the range check. The lower bound also keeps a negative
    // count from turning a purchase into a sale, or the reverse.
    count = json_text::getInt(msg, "count", 0);
    if (count < 1 || count > kMaxBuyCount) return "Choose between 1 and 9999 weapons";
    return "";
}

ServerReply buyWeapon(GameTables& tables, MessageContext& context) {
    const tinyxml2::XMLElement* row = nullptr;
    std::string name;
    int count = 0;
    const std::string problem = readTrade(tables, context, row, name, count);
    if (!problem.empty()) return ServerReply::ruleRefusal(problem);
    rapidjson::Document& record = context.account->record;
    // The price list is charged count times over, and stock is added only once the payment has
    // gone through.
    if (!player_record::pay(record, player_record::costList(row->FirstChildElement("shopping")),
                            static_cast<float>(count)))
        return ServerReply::ruleRefusal("Not enough to buy these weapons");
    player_record::addWeaponStock(record, name, count);
    context.changed = true;
    rapidjson::Document result = nameAndCount(name, count);
    return ServerReply::ruleSuccess(result);
}

ServerReply sellWeapon(GameTables& tables, MessageContext& context) {
    const tinyxml2::XMLElement* row = nullptr;
    std::string name;
    int count = 0;
    const std::string problem = readTrade(tables, context, row, name, count);
    if (!problem.empty()) return ServerReply::ruleRefusal(problem);
    rapidjson::Document& record = context.account->record;
    // Checked before the stock is lowered, so a sale cannot take the count below zero.
    if (player_record::weaponCount(record, name) < count)
        return ServerReply::ruleRefusal("You do not have that many of this weapon");
    player_record::addWeaponStock(record, name, -count);
    // Share and count are joined into one factor, so scaledAmount works on the whole sale and not
    // on each weapon: 10 weapons give a factor of about 6, applied once to each cost in the price
    // list.
    const float share = kSellShare * static_cast<float>(count);
    for (const player_record::Cost& cost :
         player_record::costList(row->FirstChildElement("shopping")))
        player_record::addResource(record, cost.type, player_record::scaledAmount(cost.num, share));
    context.changed = true;
    rapidjson::Document result = nameAndCount(name, count);
    return ServerReply::ruleSuccess(result);
}

// Every refusal comes before the first write, so a refused request leaves unit and stock as they
// were. The old weapon's name is copied out early because it is needed after the checks and
// "weapon_name" is overwritten near the end.
ServerReply equipWeapon(GameTables& tables, MessageContext& context) {
    const rapidjson::Value& msg = context.message();
    const std::string kind = json_text::getString(msg, "soldier_type");
    if (kind != "soldier" && kind != "super")
        return ServerReply::ruleRefusal("Unknown kind of unit");
    const UnitKind unitKind = kind == "soldier" ? UnitKind::Squad : UnitKind::Hero;
    rapidjson::Document& record = context.account->record;
    rapidjson::Value* unit =
        player_record::findUnit(record, unitKind, json_text::getString(msg, "soldier_name"));
    if (unit == nullptr) return ServerReply::ruleRefusal("You have no such unit");
    const std::string weaponName = json_text::getString(msg, "weapon_name");
    const tinyxml2::XMLElement* row = tables.weaponExact(weaponName);
    if (row == nullptr) return ServerReply::ruleRefusal("There is no such weapon");
    const std::string oldName = json_text::getString(*unit, "weapon_name");
    if (oldName == weaponName)
        return ServerReply::ruleRefusal("The unit already holds this weapon");
    const tinyxml2::XMLElement* oldRow = tables.weaponExact(oldName);
    // Heavy and other weapons never replace each other. A unit whose current weapon has no row
    // counts as not heavy and can take only weapons that are not heavy.
    if (isHeavy(oldRow) != isHeavy(row))
        return ServerReply::ruleRefusal("This weapon does not suit the unit");
    const int men = json_text::getInt(*unit, "curr_peoples");
    // A heavy weapon is one piece for the whole unit, others are one for each man: 30 men need 30
    // rifles but a single heavy weapon. Both rows are equally heavy by now, so testing the old one
    // is enough.
    const int need = isHeavy(oldRow) ? 1 : men;
    if (player_record::weaponCount(record, weaponName) < need)
        return ServerReply::ruleRefusal("Not enough weapons");

    // Values stored in the record need the record's own allocator; the reply below has its own.
    auto& allocator = record.GetAllocator();
    if (unitKind == UnitKind::Squad) {
        // A squad gets back half of its old weapons, rounded up: 5 men return 3, and a heavy
        // weapon returns ceil(0.5), which is 1. A squad with no men returns nothing, and took
        // nothing if its weapon is not heavy.
        if (men > 0 && !oldName.empty())
            player_record::addWeaponStock(
                record, oldName, static_cast<int>(std::ceil((isHeavy(oldRow) ? 1 : men) * 0.5)));
        json_text::setInt(
            *unit, "type",
            squadTypeFor(row->IntAttribute("type", 0), json_text::getInt(*unit, "type")),
            allocator);
    } else {
        // A hero's hp includes its weapon's hp, so the old share comes off before the new one goes
        // on: 500 with an old 120 and a new 200 gives 580. The floor of 0 applies in between, so
        // 50 with the same weapons gives 200 and not 130.
        int hp = json_text::getInt(*unit, "hp");
        if (!oldName.empty()) {
            hp = std::max(0, hp - weaponHp(tables, oldName));
            player_record::addWeaponStock(record, oldName, 1);
        }
        json_text::setInt(*unit, "hp", hp + row->IntAttribute("hp", 0), allocator);
    }
    json_text::setString(*unit, "weapon_name", weaponName, allocator);
    // Taken out last, by the same amount that was checked against the stock above.
    player_record::addWeaponStock(record, weaponName, -need);
    context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    json_text::setString(result, "soldier_type", kind, result.GetAllocator());
    json_text::setString(result, "soldier_name", json_text::getString(*unit, "name"),
                         result.GetAllocator());
    json_text::setString(result, "weapon_name", weaponName, result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

}  // namespace

// Each lambda holds its own shared pointer, so the tables live as long as any of the three
// handlers does.
void registerWeaponHandlers(GameServer& server, std::shared_ptr<GameTables> tables) {
    server.registerHandler(
        120001, [tables](MessageContext& context) { return equipWeapon(*tables, context); });
    server.registerHandler(
        120002, [tables](MessageContext& context) { return buyWeapon(*tables, context); });
    server.registerHandler(
        120003, [tables](MessageContext& context) { return sellWeapon(*tables, context); });
}
