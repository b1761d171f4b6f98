/*
 * Handles building upgrades, squad refills and hero healing on the player's record. An upgrade has
 * no timer: starting one pays and writes its end time as text into the building's entry, and due
 * ones are completed at login or when the next upgrade or speed-up message arrives. Completion
 * raises the level, opens modules and, for the army camp, adds missing squads. Both building
 * handlers complete due upgrades before they look up their entry, so they work on the current
 * level.
 */
#include "server/BuildingHandlers.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <tinyxml2.h>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

using player_record::UnitKind;

// The one building whose levels bring squads; compared with the entry's name in completeUpgrade.
const char* const kArmyCamp = "BUILDING_SOLDIER";

// An empty name finds nothing, so a message without a name cannot match an entry that lacks one.
// The pointer leads into the record itself.
rapidjson::Value* buildingEntry(rapidjson::Document& record, const std::string& name) {
    auto list = record.FindMember("buildings");
    if (list == record.MemberEnd() || !list->value.IsArray() || name.empty()) return nullptr;
    for (rapidjson::Value& entry : list->value.GetArray()) {
        if (entry.IsObject() && json_text::getString(entry, "name") == name) return &entry;
    }
    return nullptr;
}

// Counts by title, which holds the template's name, since a squad's own name is its "Group <n>".
int squadsOfTitle(const rapidjson::Value& record, const std::string& title) {
    auto list = record.FindMember("soldiers");
    if (list == record.MemberEnd() || !list->value.IsArray()) return 0;
    int count = 0;
    for (const rapidjson::Value& squad : list->value.GetArray()) {
        if (squad.IsObject() && json_text::getString(squad, "title") == title) ++count;
    }
    return count;
}

// A new squad of the template, named as the game names the squads its army
// camp grants ("Group <n>", n the squad count with the new one).
void addSquad(rapidjson::Document& record, const tinyxml2::XMLElement& row) {
    auto& allocator = record.GetAllocator();
    auto list = record.FindMember("soldiers");
    if (list == record.MemberEnd()) {
        record.AddMember("soldiers", rapidjson::Value(rapidjson::kArrayType), allocator);
        // Looked up again because adding a member may move the record's members and leave the old
        // iterator dangling.
        list = record.FindMember("soldiers");
    } else if (!list->value.IsArray()) {
        list->value.SetArray();
    }
    rapidjson::Value& squads = list->value;
    const int men = row.IntAttribute("peoples", 0);
    rapidjson::Value squad(rapidjson::kObjectType);
    char name[32];
    // With three squads in the list the new one becomes "Group 4".
    std::snprintf(name, sizeof name, "Group %d", static_cast<int>(squads.Size()) + 1);
    json_text::setString(squad, "name", name, allocator);
    // The template's name is stored as the squad's title, as "name" is already taken by the group
    // name. squadsOfTitle counts on this when squads are topped up.
    for (const char* text : {"name", "weapon_name", "other_weapon_name", "ai_name"}) {
        const char* value = row.Attribute(text);
        json_text::setString(squad, std::string(text) == "name" ? "title" : text,
                             value ? value : "", allocator);
    }
    json_text::setInt(squad, "level", 1, allocator);
    json_text::setInt(squad, "type", row.IntAttribute("type", 0), allocator);
    // The squad starts at full strength: current and maximum men are both the template's number.
    json_text::setInt(squad, "curr_peoples", men, allocator);
    json_text::setInt(squad, "peoples_max", men, allocator);
    for (const char* stat : {"hp", "def", "dodge", "att", "hit"})
        json_text::setInt(squad, stat, row.IntAttribute(stat, 0), allocator);
    squad.AddMember("speed", row.DoubleAttribute("speed", 0.0), allocator);
    for (const char* bonus : {"hp_off", "def_off", "speed_off", "dodge_off", "att_off", "hit_off"})
        json_text::setInt(squad, bonus, 0, allocator);
    rapidjson::Value skills(rapidjson::kArrayType);
    if (const tinyxml2::XMLElement* list = row.FirstChildElement("skills")) {
        for (const tinyxml2::XMLElement* e = list->FirstChildElement(); e != nullptr;
             e = e->NextSiblingElement()) {
            rapidjson::Value skill(rapidjson::kObjectType);
            const char* skillName = e->Attribute("name");
            json_text::setString(skill, "name", skillName ? skillName : "", allocator);
            json_text::setInt(skill, "level", e->IntAttribute("level", 0), allocator);
            skills.PushBack(skill, allocator);
        }
    }
    squad.AddMember("soldier_skills", skills, allocator);
    squads.PushBack(squad, allocator);
}

// The squads an army camp of that level holds and the record lacks, as the
// game tops them up at its next login.
void grantArmyCampSquads(rapidjson::Document& record, GameTables& tables, int level) {
    const tinyxml2::XMLElement* grants = tables.armyCampSquads(level);
    if (grants == nullptr) return;
    for (const tinyxml2::XMLElement* e = grants->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        const char* title = e->Attribute("id");
        const tinyxml2::XMLElement* row = tables.soldierTemplate(title ? title : "");
        if (row == nullptr) continue;
        // need is worked out once, before any squad is added. With num 3 and one squad of the
        // title present, two are added; a player who has more than num gets none and loses none.
        for (int need = e->IntAttribute("num", 0) - squadsOfTitle(record, title); need > 0; --need)
            addSquad(record, *row);
    }
}

// The entry is written first: granting modules and squads may add members
// to the record, after which nothing may hold on to its lists.
void completeUpgrade(rapidjson::Document& record, GameTables& tables, rapidjson::Value& entry) {
    // Ends the entry's upgrade whatever its date says; callers decide that it is due or paid for.
    // The name is copied out first, since it is needed after the record may have changed.
    auto& allocator = record.GetAllocator();
    const std::string name = json_text::getString(entry, "name");
    const int level = json_text::getInt(entry, "level") + 1;
    // An empty date is what marks a building as not being upgraded: upgradeBuilding tests for it
    // and secondsLeft cannot parse it.
    json_text::setString(entry, "upgrade_over_datetime", "", allocator);
    json_text::setInt(entry, "level", level, allocator);
    const tinyxml2::XMLElement* reached = GameTables::buildingLevel(tables.building(name), level);
    const char* unlocks = reached ? reached->Attribute("unlock_ids") : nullptr;
    // Walks a comma-separated list of ids: "4,7" raises module 4, steps over the comma and raises
    // 7. Text that does not start with a number ends the walk, which also keeps the loop from
    // standing still.
    for (const char* at = unlocks; at != nullptr && *at != '\0';) {
        char* end = nullptr;
        const long id = std::strtol(at, &end, 10);
        if (end == at) break;
        player_record::raiseModuleState(record, static_cast<int>(id), 1);
        at = *end == ',' ? end + 1 : end;
    }
    if (name == kArmyCamp) grantArmyCampSquads(record, tables, level);
}

// A success that names the player's money after the payment.
ServerReply moneyResult(const rapidjson::Value& record) {
    // The balance is stored in the record as "diamond" but sent as "money".
    rapidjson::Document result;
    result.SetObject();
    json_text::setInt(result, "money", json_text::getInt(record, "diamond"), result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

// Seconds from now to the entry's upgrade end; false when none runs.
bool secondsLeft(const rapidjson::Value& entry, std::time_t now, long long& left) {
    // left is zero or negative once the end has passed. It is written only when true is returned.
    std::time_t end = 0;
    if (!building_rules::parseLocal(json_text::getString(entry, "upgrade_over_datetime"), end))
        return false;
    left = static_cast<long long>(end) - static_cast<long long>(now);
    return true;
}

// Starts an upgrade to the next level; the level itself rises later, in completeUpgrade. The
// checks come before the payment, and the end time is written only after it.
ServerReply upgradeBuilding(GameTables& tables, MessageContext& context) {
    rapidjson::Document& record = context.account->record;
    // An upgrade that has just run out would otherwise block the next one. The flag keeps this
    // change even when the request itself is refused below.
    context.changed = building_rules::completeDueUpgrades(record, tables, context.now);
    rapidjson::Value* entry =
        buildingEntry(record, json_text::getString(context.message(), "name"));
    if (entry == nullptr) return ServerReply::ruleRefusal("You have no such building");
    if (!json_text::getString(*entry, "upgrade_over_datetime").empty())
        return ServerReply::ruleRefusal("This building is being upgraded");
    const int level = json_text::getInt(*entry, "level");
    const tinyxml2::XMLElement* row = tables.building(json_text::getString(*entry, "name"));
    const tinyxml2::XMLElement* next = GameTables::buildingLevel(row, level + 1);
    // The level is held both to max_level and to the levels that have a row, so next can be used
    // from here on.
    if (row == nullptr || level >= row->IntAttribute("max_level", 0) || next == nullptr)
        return ServerReply::ruleRefusal("This building is at its top level");
    if (!player_record::isUnlocked(record, next->IntAttribute("lock_id", 0)))
        return ServerReply::ruleRefusal("The next level is not open yet");
    if (!player_record::pay(record,
                            {{13, "", next->IntAttribute("upgrade_peoples", 0)},
                             {2, "", next->IntAttribute("upgrade_ammos", 0)},
                             {1, "", next->IntAttribute("upgrade_oil", 0)}},
                            1.0f))
        return ServerReply::ruleRefusal("Not enough to upgrade this building");
    // upgrade_time is in seconds, as it is added to the current time. With a time of 0 the upgrade
    // is due at the next check.
    json_text::setString(
        *entry, "upgrade_over_datetime",
        building_rules::localText(context.now + next->IntAttribute("upgrade_time", 0)),
        record.GetAllocator());
    context.changed = true;
    rapidjson::Document result;
    return ServerReply::ruleSuccess(result);
}

// Charges for the time still to run and completes the upgrade at once. One that is already due is
// completed without charge by the first step, after which there is nothing left to speed up.
ServerReply speedUpBuilding(GameTables& tables, MessageContext& context) {
    rapidjson::Document& record = context.account->record;
    context.changed = building_rules::completeDueUpgrades(record, tables, context.now);
    rapidjson::Value* entry =
        buildingEntry(record, json_text::getString(context.message(), "name"));
    if (entry == nullptr) return ServerReply::ruleRefusal("You have no such building");
    long long left = 0;
    if (!secondsLeft(*entry, context.now, left))
        return ServerReply::ruleRefusal("No upgrade runs to speed up");
    const tinyxml2::XMLElement* next =
        GameTables::buildingLevel(tables.building(json_text::getString(*entry, "name")),
                                  json_text::getInt(*entry, "level") + 1);
    // A missing next level counts as time 0, which makes the price 0 and keeps the division below
    // from being reached.
    const int time = next ? next->IntAttribute("upgrade_time", 0) : 0;
    // The game's price, in single precision as it computes it.
    const int price = time <= 0 || left <= 0
                          ? 0
                          : static_cast<int>(std::ceil(
                                static_cast<float>(next->IntAttribute("upspeed_money", 0)) /
                                static_cast<float>(time) * static_cast<float>(left)));
    // The price falls with the time left and is rounded up: at upspeed_money 100 and a time of
    // 400, 100 seconds left cost 25 and 101 seconds cost 26.
    if (!player_record::pay(record, {{3, "", price}}, 1.0f))
        return ServerReply::ruleRefusal("Not enough money to speed up");
    completeUpgrade(record, tables, *entry);
    context.changed = true;
    return moneyResult(record);
}

// Fills a squad up to peoples_max for the share of the template's shopping price that matches its
// missing men.
ServerReply refillSquad(GameTables& tables, MessageContext& context) {
    rapidjson::Document& record = context.account->record;
    rapidjson::Value* squad = player_record::findUnit(
        record, UnitKind::Squad, json_text::getString(context.message(), "name"));
    if (squad == nullptr) return ServerReply::ruleRefusal("You have no such unit");
    const int men = json_text::getInt(*squad, "curr_peoples");
    const int full = json_text::getInt(*squad, "peoples_max");
    if (men >= full) return ServerReply::ruleRefusal("This unit is full");
    const tinyxml2::XMLElement* row = tables.soldierTemplate(json_text::getString(*squad, "title"));
    // The share of men missing: 15 men of 20 gives 0.25, so a quarter of the price is charged.
    const float fraction = 1.0f - static_cast<float>(men) / static_cast<float>(full);
    if (!player_record::pay(
            record, player_record::costList(row ? row->FirstChildElement("shopping") : nullptr),
            fraction))
        return ServerReply::ruleRefusal("Not enough to refill this unit");
    json_text::setInt(*squad, "curr_peoples", full, record.GetAllocator());
    context.changed = true;
    rapidjson::Document result;
    return ServerReply::ruleSuccess(result);
}

ServerReply healHero(GameTables& tables, MessageContext& context) {
    rapidjson::Document& record = context.account->record;
    rapidjson::Value* hero = player_record::findUnit(
        record, UnitKind::Hero, json_text::getString(context.message(), "super_name"));
    if (hero == nullptr) return ServerReply::ruleRefusal("You have no such hero");
    const tinyxml2::XMLElement* weapon =
        tables.weaponExact(json_text::getString(*hero, "weapon_name"));
    // Full health includes the weapon's bonus: maxHp 80 with a weapon of 20 hp heals to 100. A
    // hero without a known weapon heals to maxHp.
    const int full =
        json_text::getInt(*hero, "maxHp") + (weapon ? weapon->IntAttribute("hp", 0) : 0);
    const int missing = full - json_text::getInt(*hero, "hp");
    if (missing <= 0) return ServerReply::ruleRefusal("This hero is not wounded");
    // One unit of money per 10 points, rounded up: 25 missing points cost (25 + 9) / 10 = 3, and a
    // single point costs 1.
    if (!player_record::pay(record, {{3, "", (missing + 9) / 10}}, 1.0f))
        return ServerReply::ruleRefusal("Not enough money to heal");
    json_text::setInt(*hero, "hp", full, record.GetAllocator());
    context.changed = true;
    return moneyResult(record);
}

}  // namespace

namespace building_rules {

// Writes the moment in the server's local time zone, in the form parseLocal reads back. Stored end
// times therefore depend on that zone staying the same.
std::string localText(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool parseLocal(const std::string& text, std::time_t& out) {
    std::tm local{};
    // All six numbers must be present, so an empty date fails here and reads as no upgrade
    // running.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec) != 6)
        return false;
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // Leaves it to mktime to find out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    out = std::mktime(&local);
    return out != static_cast<std::time_t>(-1);
}

// Completes the upgrades whose end has come and tells whether there were any, so callers know that
// the record changed.
bool completeDueUpgrades(rapidjson::Document& record, GameTables& tables, std::time_t now) {
    auto list = record.FindMember("buildings");
    if (list == record.MemberEnd() || !list->value.IsArray()) return false;
    // Due entries are gathered as positions first and completed afterwards, because the list
    // iterator may not survive a completion.
    std::vector<rapidjson::SizeType> due;
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
        long long left = 0;
        const rapidjson::Value& entry = list->value[i];
        // An upgrade that ends exactly now is due. Entries without a readable date are passed
        // over.
        if (entry.IsObject() && secondsLeft(entry, now, left) && left <= 0) due.push_back(i);
    }
    // Looked up again for each one, since completing one may add members.
    for (rapidjson::SizeType i : due) completeUpgrade(record, tables, record["buildings"][i]);
    return !due.empty();
}

}  // namespace building_rules

void registerBuildingHandlers(GameServer& server, const std::string& dataDir) {
    // The four handlers and the login upkeep share these tables through the pointer each lambda
    // holds.
    auto tables = std::make_shared<GameTables>(dataDir);
    server.registerHandler(
        100001, [tables](MessageContext& context) { return upgradeBuilding(*tables, context); });
    server.registerHandler(
        100002, [tables](MessageContext& context) { return speedUpBuilding(*tables, context); });
    server.registerHandler(
        130004, [tables](MessageContext& context) { return refillSquad(*tables, context); });
    server.registerHandler(
        130002, [tables](MessageContext& context) { return healHero(*tables, context); });
    // Lets upgrades that ran out while the player was away take effect at login, with no building
    // message needed.
    server.setLoginUpkeep([tables](rapidjson::Document& record, std::time_t now) {
        return building_rules::completeDueUpgrades(record, *tables, now);
    });
}
