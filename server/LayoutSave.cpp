/*
 * Saves how a player has set up units, forts, mines and flags on a PvP map. The request's lists
 * are read into a Layout, which is checked against the units in the player's record and the limits
 * of the map. Then it is turned into the stored form, put under the map's id in the battle state,
 * and the heroes' own lists of maps are brought into line. All refusals come before the first
 * write, so a refused request leaves both documents as they were. The building step relies on the
 * checks and looks units up without testing for null.
 */
#include "server/LayoutSave.h"

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

using Allocator = rapidjson::Document::AllocatorType;
using player_record::findUnit;
using player_record::UnitKind;

struct Point {
    int x = 0;
    int y = 0;
};

// One entry of a request list. What identifies it depends on the list: squads and tanks go by
// name, heroes by id and name together, and a fort's name holds the direction it faces.
struct Placed {
    Point point;
    std::string name;
    int id = 0;
};

// The request after parsing. Placed heroes are kept whole, while for removed ones the id is
// enough.
struct Layout {
    std::vector<Placed> soldiers;
    std::vector<Placed> supers;
    std::vector<Placed> tanks;
    std::vector<Placed> bunker;
    std::vector<Placed> mines;
    std::vector<Placed> flags;
    std::vector<int> removedSupers;
};

std::optional<int> wholeNumber(const std::string& text) {
    // Nine characters at most keep the value within int, so atoi cannot overflow: the largest is
    // 999999999. The sign counts as one of the nine.
    if (text.empty() || text.size() > 9) return std::nullopt;
    size_t at = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits and is refused.
    if (at == text.size()) return std::nullopt;
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    return std::atoi(text.c_str());
}

// Reads "12,7" as x 12 and y 7. Spaces are refused, and so is "1,2,3", because the part after the
// first comma is then "2,3" and not a number.
std::optional<Point> pointOf(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto x = wholeNumber(text.substr(0, comma));
    auto y = wholeNumber(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

// Reads one list of the request into out; the refusal text when it
// cannot be read, empty when it can.
std::string readList(const rapidjson::Value& msg, const char* name, bool withPoint,
                     std::vector<Placed>& out, int width, int height) {
    auto list = msg.FindMember(name);
    // An absent list is the same as an empty one. Whether that is allowed is decided later:
    // checkLimits refuses missing flags if the map wants some.
    if (list == msg.MemberEnd()) return "";
    if (!list->value.IsArray()) return std::string("\"") + name + "\" is not a list";
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) return std::string("\"") + name + "\" holds a malformed entry";
        Placed placed;
        placed.name = json_text::getString(entry, "name");
        placed.id = json_text::getInt(entry, "id", -1);
        // Off for "remove_supers", whose entries are read for their id and need no position.
        if (withPoint) {
            auto point = pointOf(json_text::getString(entry, "point"));
            if (!point) return "malformed point";
            if (point->x < 0 || point->y < 0 || point->x > width || point->y > height)
                return "point outside the map";
            placed.point = *point;
        }
        out.push_back(placed);
    }
    return "";
}

// Finds an owned hero by id, or gives null. checkUnits and buildStored both use it, so a hero that
// passed the check is found again when the layout is built.
const rapidjson::Value* heroWithId(const rapidjson::Value& record, int id) {
    auto heroes = record.FindMember("superHeros");
    if (heroes == record.MemberEnd() || !heroes->value.IsArray()) return nullptr;
    for (const rapidjson::Value& hero : heroes->value.GetArray()) {
        if (hero.IsObject() && json_text::getInt(hero, "id", -1) == id) return &hero;
    }
    return nullptr;
}

// The refusal text for units the player does not own or places twice.
std::string checkUnits(const rapidjson::Value& record, const Layout& layout) {
    std::set<std::string> squads;
    for (const Placed& squad : layout.soldiers) {
        if (!findUnit(record, UnitKind::Squad, squad.name)) return "not your unit";
        // insert reports false in second when the name is already in the set, which is how a
        // repeat is noticed.
        if (!squads.insert(squad.name).second) return "a unit is placed twice";
    }
    std::set<std::string> tanks;
    for (const Placed& tank : layout.tanks) {
        if (!findUnit(record, UnitKind::Tank, tank.name)) return "not your unit";
        if (!tanks.insert(tank.name).second) return "a unit is placed twice";
    }
    std::set<int> heroes;
    for (const Placed& hero : layout.supers) {
        const rapidjson::Value* owned = heroWithId(record, hero.id);
        // The id picks the hero and the name must agree with it, so a request with the id of one
        // hero and the name of another is refused.
        if (!owned || json_text::getString(*owned, "name") != hero.name) return "not your unit";
        if (!heroes.insert(hero.id).second) return "a unit is placed twice";
    }
    // Requires ownership, not that the hero stood on this map. Naming a hero both placed and
    // removed passes as well, and updateHeroMaps then treats it as placed.
    for (int id : layout.removedSupers) {
        if (!heroWithId(record, id)) return "not your unit";
    }
    return "";
}

// Forts and mines have an upper limit, but flags must match their number exactly: with
// "flag_count" 2, one flag is refused just like three. A count the map does not give is 0.
std::string checkLimits(const tinyxml2::XMLElement& map, const Layout& layout) {
    for (const Placed& fort : layout.bunker) {
        auto facing = wholeNumber(fort.name);
        if (!facing || *facing < 1 || *facing > 4) return "a fort faces 1 to 4";
    }
    if (static_cast<int>(layout.bunker.size()) > map.IntAttribute("fort_count", 0))
        return "too many forts";
    if (static_cast<int>(layout.mines.size()) > map.IntAttribute("mine_count", 0))
        return "too many mines";
    const int flags = map.IntAttribute("flag_count", 0);
    if (static_cast<int>(layout.flags.size()) != flags)
        return "the flags must number " + std::to_string(flags);
    return "";
}

// Copies the characters into the allocator, so the result may outlive the string it was made from.
rapidjson::Value text(const std::string& value, Allocator& allocator) {
    return rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()),
                            allocator);
}

// Adds one position to the combined list. The type tells what stands there: 0 squad, 1 hero, 2
// mine, 3 fort, 4 flag. The fighter text is the squad's number, the hero's id or the fort's
// direction, and is empty for mines and flags.
void addCombat(rapidjson::Value& list, int type, const Point& point, const std::string& fighter,
               Allocator& allocator) {
    rapidjson::Value entry(rapidjson::kObjectType);
    json_text::setInt(entry, "type", type, allocator);
    json_text::setString(entry, "coordinates",
                         std::to_string(point.x) + "," + std::to_string(point.y), allocator);
    json_text::setString(entry, "fighters_id", fighter, allocator);
    list.PushBack(entry, allocator);
}

// Copies just the name and level of each skill and skips entries that are not objects. The copies
// are needed because the record and the battle state are documents with separate allocators.
rapidjson::Value skillsOf(const rapidjson::Value& unit, const char* name, Allocator& allocator) {
    rapidjson::Value skills(rapidjson::kArrayType);
    auto list = unit.FindMember(name);
    if (list == unit.MemberEnd() || !list->value.IsArray()) return skills;
    for (const rapidjson::Value& skill : list->value.GetArray()) {
        if (!skill.IsObject()) continue;
        rapidjson::Value copy(rapidjson::kObjectType);
        json_text::setString(copy, "name", json_text::getString(skill, "name"), allocator);
        json_text::setInt(copy, "level", json_text::getInt(skill, "level"), allocator);
        skills.PushBack(copy, allocator);
    }
    return skills;
}

// Copies the values as they are at the time of saving. The id comes from the caller because squads
// are numbered by the layout; withMen adds the head count, which is asked for squads and not for
// heroes.
rapidjson::Value unitOf(const rapidjson::Value& owned, int id, bool withMen, Allocator& allocator) {
    rapidjson::Value unit(rapidjson::kObjectType);
    json_text::setInt(unit, "id", id, allocator);
    for (const char* field : {"name", "title", "weapon_name"})
        json_text::setString(unit, field, json_text::getString(owned, field), allocator);
    json_text::setInt(unit, "level", json_text::getInt(owned, "level"), allocator);
    if (withMen)
        json_text::setInt(unit, "curr_peoples", json_text::getInt(owned, "curr_peoples"),
                          allocator);
    return unit;
}

// The layout in the reply's form. Squads carry no id of their own, so
// they are numbered within the layout.
void buildStored(const rapidjson::Value& record, const Layout& layout, rapidjson::Value& out,
                 Allocator& allocator) {
    out.SetObject();
    rapidjson::Value combat(rapidjson::kArrayType);
    rapidjson::Value squads(rapidjson::kArrayType);
    rapidjson::Value heroes(rapidjson::kArrayType);
    int squadId = 0;
    for (const Placed& squad : layout.soldiers) {
        const rapidjson::Value* owned = findUnit(record, UnitKind::Squad, squad.name);
        // Numbers start at 1. The same number goes into "fighters_id" and the squad's "id", which
        // ties the position to the unit: the third squad listed is 3 in both places.
        ++squadId;
        addCombat(combat, 0, squad.point, std::to_string(squadId), allocator);
        rapidjson::Value entry(rapidjson::kObjectType);
        // owned cannot be null here, since checkUnits has found the same name in the same record.
        entry.AddMember("Soldier", unitOf(*owned, squadId, true, allocator), allocator);
        entry.AddMember("listSoldSkill", skillsOf(*owned, "soldier_skills", allocator), allocator);
        squads.PushBack(entry, allocator);
    }
    for (const Placed& hero : layout.supers) {
        const rapidjson::Value* owned = heroWithId(record, hero.id);
        addCombat(combat, 1, hero.point, std::to_string(hero.id), allocator);
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("super", unitOf(*owned, hero.id, false, allocator), allocator);
        entry.AddMember("listSuperSkill", skillsOf(*owned, "super_skills", allocator), allocator);
        heroes.PushBack(entry, allocator);
    }
    for (const Placed& mine : layout.mines) addCombat(combat, 2, mine.point, "", allocator);
    for (const Placed& fort : layout.bunker) addCombat(combat, 3, fort.point, fort.name, allocator);
    for (const Placed& flag : layout.flags) addCombat(combat, 4, flag.point, "", allocator);
    out.AddMember("lstCombat", combat, allocator);
    out.AddMember("soldiersARR", squads, allocator);
    out.AddMember("supersARR", heroes, allocator);
}

// Placed heroes get the map id in their "smdList", removed ones lose it.
void updateHeroMaps(rapidjson::Document& record, const Layout& layout, int mapId) {
    auto heroes = record.FindMember("superHeros");
    if (heroes == record.MemberEnd() || !heroes->value.IsArray()) return;
    Allocator& allocator = record.GetAllocator();
    for (rapidjson::Value& hero : heroes->value.GetArray()) {
        if (!hero.IsObject()) continue;
        const int id = json_text::getInt(hero, "id", -1);
        bool placed = false;
        for (const Placed& p : layout.supers) placed = placed || p.id == id;
        bool removed = false;
        for (int r : layout.removedSupers) removed = removed || r == id;
        // Heroes the request does not mention keep their entries. One dropped from a layout
        // therefore loses the map only if it is named in "remove_supers".
        if (!placed && !removed) continue;
        rapidjson::Value& maps = player_record::ensureArray(hero, "smdList", allocator);
        bool held = false;
        // Keeps the first entry for this map if the hero is placed and erases the rest. For map 3,
        // a list of 3, 5, 3 becomes 3, 5 when placed and 5 when removed. Erase returns the next
        // position, so the iterator moves on only when nothing was erased, and End is read afresh
        // each round because the list shrinks.
        for (auto it = maps.Begin(); it != maps.End();) {
            if (it->IsObject() && json_text::getInt(*it, "mapId", -1) == mapId) {
                if (placed && !held) {
                    held = true;
                    ++it;
                } else {
                    it = maps.Erase(it);
                }
            } else {
                ++it;
            }
        }
        if (placed && !held) {
            rapidjson::Value entry(rapidjson::kObjectType);
            json_text::setInt(entry, "mapId", mapId, allocator);
            maps.PushBack(entry, allocator);
        }
    }
}

}  // namespace

ServerReply saveLayout(GameTables& tables, MessageContext& context) {
    const rapidjson::Value& msg = context.message();
    const int mapId = json_text::getInt(msg, "battle_id", -1);
    const tinyxml2::XMLElement* map = tables.pvpMap(mapId);
    if (!map) return ServerReply::ruleRefusal("unknown map");
    // Without a size the map counts as 0 by 0, and the only point that still passes is "0,0".
    const tinyxml2::XMLElement* size = map->FirstChildElement("map");
    const int width = size ? size->IntAttribute("width", 0) : 0;
    const int height = size ? size->IntAttribute("height", 0) : 0;

    Layout layout;
    const struct {
        const char* name;
        std::vector<Placed>* out;
    } lists[] = {{"soldiers", &layout.soldiers}, {"supers", &layout.supers},
                 {"tanks", &layout.tanks},       {"bunker", &layout.bunker},
                 {"mines", &layout.mines},       {"flags", &layout.flags}};
    for (const auto& list : lists) {
        const std::string refusal = readList(msg, list.name, true, *list.out, width, height);
        if (!refusal.empty()) return ServerReply::ruleRefusal(refusal);
    }
    std::vector<Placed> removed;
    const std::string refusal = readList(msg, "remove_supers", false, removed, width, height);
    if (!refusal.empty()) return ServerReply::ruleRefusal(refusal);
    for (const Placed& hero : removed) layout.removedSupers.push_back(hero.id);

    rapidjson::Document& record = context.account->record;
    // Both checks have run by the time the loop starts. If both object, the player is told about
    // the units, as that text comes first.
    for (const std::string& check : {checkUnits(record, layout), checkLimits(*map, layout)}) {
        if (!check.empty()) return ServerReply::ruleRefusal(check);
    }

    rapidjson::Document& state = context.account->battleState;
    // A state that is not yet an object has to become one before members can be looked up in it.
    if (!state.IsObject()) state.SetObject();
    Allocator& allocator = state.GetAllocator();
    rapidjson::Value& layouts = player_record::ensureObject(state, "pvpLayouts", allocator);
    rapidjson::Value stored;
    // Built with the state's own allocator, because AddMember below moves the value in without
    // copying it.
    buildStored(record, layout, stored, allocator);
    const std::string key = std::to_string(mapId);
    // AddMember does not replace, so the old layout of this map goes first. Layouts of other maps
    // stay.
    layouts.RemoveMember(key.c_str());
    layouts.AddMember(text(key, allocator), stored, allocator);
    updateHeroMaps(record, layout, mapId);
    // Reached only after both the battle state and the record have been updated; the refusals
    // above leave the flag alone.
    context.changed = true;
    rapidjson::Document result;
    result.SetObject();
    return ServerReply::ruleSuccess(result);
}
