/*
 * Reads and edits a player's record held as a JSON document: resources, buildings, heroes, weapons
 * and tanks, modules, battle stars and settings. Reading functions answer 0, nothing or null for
 * absent parts, while changing functions make the missing list or object through ensureArray() and
 * ensureObject(). Costs pass missing() before pay() takes anything, and awards go through
 * applyAward(); both rest on the same table of resource types. References into the record stay
 * good only until the array or object around them grows, which fixes the order of some steps.
 */
#include "server/PlayerRecord.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <sodium.h>
#include <tinyxml2.h>

#include "server/GameTables.h"
#include "server/JsonText.h"

namespace player_record {

namespace {

using Allocator = rapidjson::Document::AllocatorType;

// Maps a cost or award type to its member in the record. Null means the type is no plain amount;
// resource() and addResource() pass that on, and their callers then try heroes, buildings, modules
// and the like.
const char* resourceMember(int type) {
    switch (type) {
        case 1:
            return "curr_oil";
        case 2:
            return "curr_ammos";
        case 3:
            return "diamond";
        case 13:
            return "curr_peoples";
        case 14:
            return "medal";
        default:
            return nullptr;
    }
}

// The member of that type, made (or made over a value of another kind)
// when needed.
rapidjson::Value& ensureMember(rapidjson::Value& object, const char* name, rapidjson::Type type,
                               Allocator& allocator) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) {
        object.AddMember(rapidjson::Value(name, allocator), rapidjson::Value(type), allocator);
        // AddMember may move the members to new memory, so the iterator is looked up afresh.
        it = object.FindMember(name);
    }
    // The new value drops whatever the member held, so a string or null where a list belongs
    // becomes an empty list.
    if (it->value.GetType() != type) it->value = rapidjson::Value(type);
    return it->value;
}

// Null also covers a record that is no object and a member of another kind, so callers need a
// single test.
const rapidjson::Value* arrayOf(const rapidjson::Value& record, const char* name) {
    if (!record.IsObject()) return nullptr;
    auto it = record.FindMember(name);
    return it != record.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

// Raises the "state" of the entry of list whose key is id to state (states
// never go down), adding the entry when there is none; true when it changed.
bool raiseState(rapidjson::Document& record, const char* list, const char* key, int id, int state) {
    Allocator& allocator = record.GetAllocator();
    rapidjson::Value& entries = ensureArray(record, list, allocator);
    for (rapidjson::Value& entry : entries.GetArray()) {
        // The -1 default keeps an entry without the key from matching id 0.
        if (json_text::getInt(entry, key, -1) != id) continue;
        // With 2 stored and 1 asked for, the entry stays at 2 and the answer is false.
        if (json_text::getInt(entry, "state") >= state) return false;
        json_text::setInt(entry, "state", state, allocator);
        return true;
    }
    rapidjson::Value entry(rapidjson::kObjectType);
    json_text::setInt(entry, key, id, allocator);
    json_text::setInt(entry, "state", state, allocator);
    entries.PushBack(entry, allocator);
    return true;
}

// Accepts a null list, so the result of arrayOf() can be passed in directly. The first match wins.
const rapidjson::Value* entryWith(const rapidjson::Value* list, const char* key,
                                  const std::string& text) {
    if (list == nullptr) return nullptr;
    for (const rapidjson::Value& entry : list->GetArray()) {
        if (json_text::getString(entry, key) == text) return &entry;
    }
    return nullptr;
}

// Shares the search of the const form. Dropping const again is allowed because list came in as
// non-const.
rapidjson::Value* entryWith(rapidjson::Value& list, const char* key, const std::string& text) {
    return const_cast<rapidjson::Value*>(
        entryWith(&static_cast<const rapidjson::Value&>(list), key, text));
}

// Weapons and tanks share the "weapons" list; addWeapons() writes a non-zero "type" on tanks and
// none on ordinary weapons.
bool isTankEntry(const rapidjson::Value& entry) {
    return json_text::getInt(entry, "type") != 0;
}

// The name alone does not decide, as a weapon and a tank may bear the same one. The list is
// created even when nothing is found, and addWeapons() relies on that when it appends.
rapidjson::Value* weaponEntry(rapidjson::Document& record, const std::string& name, bool tank) {
    rapidjson::Value& weapons = ensureArray(record, "weapons", record.GetAllocator());
    for (rapidjson::Value& entry : weapons.GetArray()) {
        if (json_text::getString(entry, "name") == name && isTankEntry(entry) == tank)
            return &entry;
    }
    return nullptr;
}

// A tankType of 0 means an ordinary weapon. The count is added to the stock, so a negative one
// takes away, and the result is not held at zero here; addWeaponStock() limits it for weapons. A
// tank entry that exists keeps its stored type.
void addWeapons(rapidjson::Document& record, const std::string& name, int count, int tankType) {
    Allocator& allocator = record.GetAllocator();
    rapidjson::Value* entry = weaponEntry(record, name, tankType != 0);
    if (entry != nullptr) {
        json_text::setInt(*entry, "count", json_text::getInt(*entry, "count") + count, allocator);
        return;
    }
    rapidjson::Value added(rapidjson::kObjectType);
    json_text::setString(added, "name", name, allocator);
    json_text::setInt(added, "count", count, allocator);
    if (tankType != 0) json_text::setInt(added, "type", tankType, allocator);
    record["weapons"].PushBack(added, allocator);
}

// Pieces between "," separators; an empty text has none and a final
// separator adds no empty piece, as the game splits award name lists.
std::vector<std::string> splitList(const std::string& text) {
    // The text "a,b," gives a and b, while "a,,b" gives a, an empty piece and b.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (start < text.size()) parts.push_back(text.substr(start));
    return parts;
}

int intAttribute(const tinyxml2::XMLElement& row, const char* name) {
    return row.IntAttribute(name, 0);
}

std::string textAttribute(const tinyxml2::XMLElement& row, const char* name) {
    const char* text = row.Attribute(name);
    return text == nullptr ? std::string() : std::string(text);
}

// A new hero entry in the record's own form, from the hero's template row;
// its men come out of the player's people as when the game recruits.
void addHero(rapidjson::Document& record, const tinyxml2::XMLElement& row, const std::string& name,
             const std::string& head) {
    Allocator& allocator = record.GetAllocator();
    rapidjson::Value& heroes = ensureArray(record, "superHeros", allocator);
    // One more than the highest id in use: ids 1 and 4 give 5, and an empty list gives 1.
    int nextId = 1;
    for (const rapidjson::Value& hero : heroes.GetArray())
        nextId = std::max(nextId, json_text::getInt(hero, "id") + 1);
    rapidjson::Value hero(rapidjson::kObjectType);
    json_text::setInt(hero, "id", nextId, allocator);
    json_text::setString(hero, "name", name, allocator);
    // The template's name goes into "title", where missing() looks for a required hero; "name" is
    // this hero's own and is what findUnit() searches.
    json_text::setString(hero, "title", textAttribute(row, "name"), allocator);
    json_text::setInt(hero, "level", 1, allocator);
    json_text::setInt(hero, "updateLv", 1, allocator);
    json_text::setInt(hero, "type", 1, allocator);
    json_text::setString(hero, "weapon_name", textAttribute(row, "weapon_name"), allocator);
    json_text::setInt(hero, "curr_peoples", 1, allocator);
    json_text::setInt(hero, "peoples_max", 1, allocator);
    json_text::setInt(hero, "maxHp", intAttribute(row, "hp"), allocator);
    json_text::setInt(hero, "hp", intAttribute(row, "hp"), allocator);
    for (const char* stat : {"def", "dodge", "att", "hit"}) {
        json_text::setInt(hero, stat, intAttribute(row, stat), allocator);
    }
    hero.AddMember("speed", row.DoubleAttribute("speed", 0.0), allocator);
    for (const char* bonus :
         {"hp_off", "def_off", "speed_off", "dodge_off", "att_off", "hit_off", "weapon_pref_add"}) {
        json_text::setInt(hero, bonus, 0, allocator);
    }
    json_text::setString(hero, "weapon_pref", "", allocator);
    json_text::setString(hero, "ai_name", textAttribute(row, "ai_name"), allocator);
    json_text::setString(hero, "headImg", head, allocator);
    rapidjson::Value skills(rapidjson::kArrayType);
    if (const tinyxml2::XMLElement* list = row.FirstChildElement("skills")) {
        for (const tinyxml2::XMLElement* e = list->FirstChildElement(); e != nullptr;
             e = e->NextSiblingElement()) {
            rapidjson::Value skill(rapidjson::kObjectType);
            json_text::setString(skill, "name", textAttribute(*e, "name"), allocator);
            json_text::setInt(skill, "level", intAttribute(*e, "level"), allocator);
            skills.PushBack(skill, allocator);
        }
    }
    hero.AddMember("super_skills", skills, allocator);
    hero.AddMember("smdList", rapidjson::Value(rapidjson::kArrayType), allocator);
    // PushBack moves the hero into the list and leaves the local value null.
    heroes.PushBack(hero, allocator);
    // Comes last, as setting a member on the record may move its members and leave the heroes
    // reference pointing at old memory.
    addResource(record, 13, -intAttribute(row, "peoples"));
}

std::optional<int> moduleId(const std::string& text) {
    // Nine characters at most keep the value within an int: 999999999 passes, a text of ten digits
    // gives nothing.
    if (text.empty() || text.size() > 9) return std::nullopt;
    char* end = nullptr;
    long id = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12a" is refused rather than read as
    // 12.
    if (*end != '\0') return std::nullopt;
    return static_cast<int>(id);
}

}  // namespace

// The reference points into object, so adding another member to object afterwards may leave it
// dangling.
rapidjson::Value& ensureArray(rapidjson::Value& object, const char* name,
                              rapidjson::Document::AllocatorType& allocator) {
    return ensureMember(object, name, rapidjson::kArrayType, allocator);
}

rapidjson::Value& ensureObject(rapidjson::Value& object, const char* name,
                               rapidjson::Document::AllocatorType& allocator) {
    return ensureMember(object, name, rapidjson::kObjectType, allocator);
}

// Both ends can be drawn: for 5 and 8, randombytes_uniform(4) gives 0 to 3 and the result is 5 to
// 8. A high that is not above low gives low without a draw.
int drawAmount(int low, int high) {
    if (high <= low) return low;
    return low + static_cast<int>(randombytes_uniform(static_cast<uint32_t>(high - low) + 1));
}

// Rounds down, so 15 at 0.5 is 7. missing() and pay() both use it, which keeps the amount checked
// equal to the amount taken.
int scaledAmount(int num, float multiplier) {
    return static_cast<int>(std::floor(static_cast<float>(num) * multiplier));
}

// Gives nothing for a type that is no resource, where 0 would look like an empty stock.
std::optional<int> resource(const rapidjson::Value& record, int type) {
    const char* member = resourceMember(type);
    if (member == nullptr) return std::nullopt;
    return json_text::getInt(record, member);
}

// False means the type is no resource and nothing changed; pay() ignores that, and applyAward()
// goes on to its other types. The sum is not held at zero.
bool addResource(rapidjson::Document& record, int type, int delta) {
    const char* member = resourceMember(type);
    if (member == nullptr) return false;
    json_text::setInt(record, member, json_text::getInt(record, member) + delta,
                      record.GetAllocator());
    return true;
}

// An absent building gives nothing, which differs from one at level 0: a cost that asks for level
// 0 is met by the second but not by the first.
std::optional<int> buildingLevel(const rapidjson::Value& record, const std::string& name) {
    const rapidjson::Value* building = entryWith(arrayOf(record, "buildings"), "name", name);
    if (building == nullptr) return std::nullopt;
    return json_text::getInt(*building, "level");
}

// Returns the type of each unmet cost in the order of costs, so two unmet costs of one type appear
// twice. The multiplier touches resources only: 100 oil at 0.5 needs 50, while a building level is
// compared as it stands.
std::vector<int> missing(const rapidjson::Value& record, const std::vector<Cost>& costs,
                         float multiplier) {
    std::vector<int> codes;
    for (const Cost& cost : costs) {
        bool met = false;
        if (std::optional<int> held = resource(record, cost.type)) {
            met = *held >= scaledAmount(cost.num, multiplier);
        } else if (cost.type == 5) {
            // The hero is found by title and num plays no part, so one such hero is enough.
            met = entryWith(arrayOf(record, "superHeros"), "title", cost.value) != nullptr;
        } else if (cost.type == 11) {
            std::optional<int> level = buildingLevel(record, cost.value);
            met = level && *level >= cost.num;
        } else if (cost.type == 15) {
            std::optional<int> id = moduleId(cost.value);
            met = id && isUnlocked(record, *id);
        }
        // A type that no branch above handles stays unmet, so pay() refuses a list that holds one.
        if (!met) codes.push_back(cost.type);
    }
    return codes;
}

// The whole list is checked before anything is taken, so a refusal leaves the record as it was.
// Heroes, buildings and modules are conditions and are not used up, because addResource() turns
// their types down. An empty list is paid at once.
bool pay(rapidjson::Document& record, const std::vector<Cost>& costs, float multiplier) {
    if (!missing(record, costs, multiplier).empty()) return false;
    for (const Cost& cost : costs)
        addResource(record, cost.type, -scaledAmount(cost.num, multiplier));
    return true;
}

// The switch sees only the types that addResource() did not take. An unknown type, an unknown hero
// or tank name, or a module text that is no number changes nothing, and the caller is not told.
void applyAward(rapidjson::Document& record, const Award& award, GameTables& tables) {
    if (award.num <= 0) return;
    if (addResource(record, award.type, award.num)) return;
    switch (award.type) {
        case 5: {
            const tinyxml2::XMLElement* row = tables.heroTemplate(award.value);
            if (row == nullptr) return;
            std::vector<std::string> names = splitList(award.names);
            std::vector<std::string> heads = splitList(award.heads);
            // Names and heads are used in pairs, so num 3 with two names and three heads makes two
            // heroes.
            for (int i = 0; i < award.num && i < static_cast<int>(names.size()) &&
                            i < static_cast<int>(heads.size());
                 ++i) {
                addHero(record, *row, names[i], heads[i]);
            }
            return;
        }
        case 7:
            if (!award.value.empty()) addWeapons(record, award.value, award.num, 0);
            return;
        case 9: {
            const tinyxml2::XMLElement* row = tables.tank(award.value);
            if (row == nullptr) return;
            // The game makes at most this many tanks from one award.
            addWeapons(record, textAttribute(*row, "name"), std::min(award.num, 100),
                       std::max(1, intAttribute(*row, "type")));
            return;
        }
        case 15:
            // State 1 is enough for isUnlocked(), and a module that is already further on keeps
            // its higher state.
            if (std::optional<int> id = moduleId(award.value)) raiseModuleState(record, *id, 1);
            return;
        default:
            return;
    }
}

// Gives 0 both for a module that was never recorded and for one recorded at 0. The record spells
// the list "moduels"; raiseModuleState() writes under the same name, so the two must change
// together.
int moduleState(const rapidjson::Value& record, int id) {
    const rapidjson::Value* modules = arrayOf(record, "moduels");
    if (modules == nullptr) return 0;
    for (const rapidjson::Value& entry : modules->GetArray()) {
        if (json_text::getInt(entry, "id", -1) == id) return json_text::getInt(entry, "state");
    }
    return 0;
}

bool isUnlocked(const rapidjson::Value& record, int id) {
    return moduleState(record, id) != 0;
}

void raiseModuleState(rapidjson::Document& record, int id, int state) {
    raiseState(record, "moduels", "id", id, state);
}

// True when this call marks it; a repeat finds state 1 already there and gives false, so a caller
// can tell a fresh completion from a second report.
bool markInductionDone(rapidjson::Document& record, int id) {
    return raiseState(record, "inductions", "lock_id", id, 1);
}

const rapidjson::Value* findUnit(const rapidjson::Value& record, UnitKind kind,
                                 const std::string& name) {
    switch (kind) {
        case UnitKind::Squad:
            return entryWith(arrayOf(record, "soldiers"), "name", name);
        case UnitKind::Hero:
            return entryWith(arrayOf(record, "superHeros"), "name", name);
        case UnitKind::Tank:
            // Ordinary weapons lie in the same list and are passed over, even when one has the
            // wanted name.
            if (const rapidjson::Value* weapons = arrayOf(record, "weapons")) {
                for (const rapidjson::Value& entry : weapons->GetArray()) {
                    if (isTankEntry(entry) && json_text::getString(entry, "name") == name)
                        return &entry;
                }
            }
            return nullptr;
    }
    return nullptr;
}

rapidjson::Value* findUnit(rapidjson::Document& record, UnitKind kind, const std::string& name) {
    return const_cast<rapidjson::Value*>(
        findUnit(static_cast<const rapidjson::Value&>(record), kind, name));
}

// The unit must lie inside this record, as a missing list is made with the record's allocator.
// Squads keep their skills under another member name than heroes and tanks.
rapidjson::Value& unitSkills(rapidjson::Document& record, rapidjson::Value& unit, UnitKind kind) {
    return ensureArray(unit, kind == UnitKind::Squad ? "soldier_skills" : "super_skills",
                       record.GetAllocator());
}

// Child elements are taken whatever their tag. A null list gives no costs, which pay() accepts as
// paid.
std::vector<Cost> costList(const tinyxml2::XMLElement* list) {
    std::vector<Cost> costs;
    if (list == nullptr) return costs;
    for (const tinyxml2::XMLElement* e = list->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        costs.push_back(
            {intAttribute(*e, "type"), textAttribute(*e, "value"), intAttribute(*e, "num")});
    }
    return costs;
}

void addTanks(rapidjson::Document& record, const std::string& name, int type, int count) {
    // At least 1, since type 0 would file the tank among the ordinary weapons.
    addWeapons(record, name, count, std::max(1, type));
}

// Adds up all tank entries of that name, whereas weaponCount() stops at the first ordinary one.
int tankCount(const rapidjson::Value& record, const std::string& name) {
    int count = 0;
    if (const rapidjson::Value* weapons = arrayOf(record, "weapons")) {
        for (const rapidjson::Value& entry : weapons->GetArray()) {
            if (isTankEntry(entry) && json_text::getString(entry, "name") == name)
                count += json_text::getInt(entry, "count");
        }
    }
    return count;
}

// Keeps the best result: with 3 stars stored, a call with 2 leaves 3. Group and battle entries are
// made when missing, so a first call with 0 stars still records the battle.
void addBattleStar(rapidjson::Document& record, const std::string& group, const std::string& battle,
                   int stars) {
    Allocator& allocator = record.GetAllocator();
    rapidjson::Value& groups = ensureArray(record, "battleGroups", allocator);
    rapidjson::Value* groupEntry = entryWith(groups, "groupName", group);
    if (groupEntry == nullptr) {
        rapidjson::Value added(rapidjson::kObjectType);
        json_text::setString(added, "groupName", group, allocator);
        groups.PushBack(added, allocator);
        // PushBack left the local value null and may have moved the array, so the pointer is taken
        // from the list itself.
        groupEntry = &groups[groups.Size() - 1];
    }
    rapidjson::Value& passed = ensureArray(*groupEntry, "passNumbers", allocator);
    rapidjson::Value* item = entryWith(passed, "battleId", battle);
    if (item == nullptr) {
        rapidjson::Value added(rapidjson::kObjectType);
        json_text::setString(added, "battleId", battle, allocator);
        json_text::setInt(added, "pass_star", 0, allocator);
        passed.PushBack(added, allocator);
        item = &passed[passed.Size() - 1];
    }
    if (stars > json_text::getInt(*item, "pass_star"))
        json_text::setInt(*item, "pass_star", stars, allocator);
}

// A battle with no entry and one recorded with 0 stars both give 0.
int bestStars(const rapidjson::Value& record, const std::string& group, const std::string& battle) {
    const rapidjson::Value* groupEntry =
        entryWith(arrayOf(record, "battleGroups"), "groupName", group);
    if (groupEntry == nullptr) return 0;
    const rapidjson::Value* item =
        entryWith(arrayOf(*groupEntry, "passNumbers"), "battleId", battle);
    return item == nullptr ? 0 : json_text::getInt(*item, "pass_star");
}

int instanceCount(const rapidjson::Value& record, const std::string& name) {
    const rapidjson::Value* entry =
        entryWith(arrayOf(record, "battleInstanceCounts"), "name", name);
    return entry == nullptr ? 0 : json_text::getInt(*entry, "count");
}

// Replaces the stored count and does not add to it; counting up means reading instanceCount()
// first.
void setInstanceCount(rapidjson::Document& record, const std::string& name, int count) {
    Allocator& allocator = record.GetAllocator();
    rapidjson::Value& counts = ensureArray(record, "battleInstanceCounts", allocator);
    rapidjson::Value* entry = entryWith(counts, "name", name);
    if (entry != nullptr) {
        json_text::setInt(*entry, "count", count, allocator);
        return;
    }
    rapidjson::Value added(rapidjson::kObjectType);
    json_text::setString(added, "name", name, allocator);
    json_text::setInt(added, "count", count, allocator);
    counts.PushBack(added, allocator);
}

namespace {

// Gives empty text for anything absent on the way, which atoi and atof below turn into 0. A
// missing setting, a stored "0" and a text that does not start with a number therefore read the
// same.
std::string settingText(const rapidjson::Value& record, const std::string& name) {
    if (!record.IsObject()) return "";
    auto config = record.FindMember("config");
    if (config == record.MemberEnd()) return "";
    const rapidjson::Value* row = entryWith(arrayOf(config->value, "configItems"), "name", name);
    return row == nullptr ? "" : json_text::getString(*row, "value");
}

}  // namespace

int settingInt(const rapidjson::Value& record, const std::string& name) {
    return std::atoi(settingText(record, name).c_str());
}

double settingReal(const rapidjson::Value& record, const std::string& name) {
    return std::atof(settingText(record, name).c_str());
}

void setSetting(rapidjson::Document& record, const std::string& name, const std::string& value) {
    Allocator& allocator = record.GetAllocator();
    // FindMember needs an object, so a record of another kind, such as a fresh null document, is
    // made an empty object first.
    if (!record.IsObject()) record.SetObject();
    rapidjson::Value& rows =
        ensureArray(ensureObject(record, "config", allocator), "configItems", allocator);
    if (rapidjson::Value* row = entryWith(rows, "name", name)) {
        json_text::setString(*row, "value", value, allocator);
        return;
    }
    rapidjson::Value row(rapidjson::kObjectType);
    json_text::setString(row, "name", name, allocator);
    json_text::setString(row, "value", value, allocator);
    rows.PushBack(row, allocator);
}

int weaponCount(const rapidjson::Value& record, const std::string& name) {
    if (const rapidjson::Value* weapons = arrayOf(record, "weapons")) {
        for (const rapidjson::Value& entry : weapons->GetArray()) {
            if (!isTankEntry(entry) && json_text::getString(entry, "name") == name)
                return json_text::getInt(entry, "count");
        }
    }
    return 0;
}

void addWeaponStock(rapidjson::Document& record, const std::string& name, int delta) {
    const int now = weaponCount(record, name);
    // Taking away stops at the stock: with 5 held, a delta of -8 becomes -5 and leaves 0, while +3
    // gives 8.
    addWeapons(record, name, std::max(-now, delta), 0);
}

rapidjson::Value& addHeroFromTemplate(rapidjson::Document& record, const tinyxml2::XMLElement& row,
                                      const std::string& name, const std::string& head,
                                      int weaponHp) {
    addHero(record, row, name, head);
    // addHero() appends, so the last entry is the new one. The returned reference holds until the
    // hero list next grows.
    rapidjson::Value& hero = record["superHeros"][record["superHeros"].Size() - 1];
    // The weapon's share goes to hp alone; "maxHp" stays at the template's value.
    json_text::setInt(hero, "hp", intAttribute(row, "hp") + weaponHp, record.GetAllocator());
    return hero;
}

}  // namespace player_record
