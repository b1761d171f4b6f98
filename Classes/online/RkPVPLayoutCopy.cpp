/*
 * Rebuilds a PVP layout record from a parsed reply. Copier empties the record, then walks
 * "lstCombat", whose entries give a type, a point and an id. Squads and heroes are looked up by
 * that id in "soldiersARR" and "supersARR"; mines, forts and flags need only the entry and are
 * held to the map's allowances. Kinds, weapons and skills must match the game's tables by exact
 * name, and levels and head counts are clamped. An entry that fails a check is logged and counted
 * as skipped, and the walk goes on.
 */
#include "Classes/online/RkPVPLayoutCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/online/RkReplyFields.h"
#include "engine/Log.h"

namespace {

using RkReplyFields::arrayOf;
using RkReplyFields::entryWithId;
using RkReplyFields::intOf;
using RkReplyFields::wholeNumber;

const int kFirstFacing = 1;
const int kLastFacing = 4;

// "x,y", two finite numbers inside the map; written back as whole numbers.
bool pointInside(const std::string& text, const RkPVPBattleItem& map, std::string& out) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos || text.size() > 40) return false;
    const std::string xs = text.substr(0, comma);
    const std::string ys = text.substr(comma + 1);
    // strtod stops at once on empty text, which the end check would pass as a zero.
    if (xs.empty() || ys.empty()) return false;
    char* end = nullptr;
    const double x = std::strtod(xs.c_str(), &end);
    // Refuses text left over after the number, such as "12px". A third part fails likewise: in
    // "1,2,3" the second number stops at the comma.
    if (!end || *end != '\0') return false;
    const double y = std::strtod(ys.c_str(), &end);
    // strtod also reads "nan" and "inf". NaN must be caught here, because every comparison in the
    // range check would be false for it.
    if (!end || *end != '\0' || !std::isfinite(x) || !std::isfinite(y)) return false;
    if (x < 0 || y < 0 || x > map.map_width.get() || y > map.map_height.get()) return false;
    // Both values are within the map by now, so the casts cannot overflow. They drop the fraction:
    // "12.7,30" becomes "12,30".
    out = std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    return true;
}

RkSoldierTemplate* squadTemplate(const std::string& title) {
    for (RkSoldierTemplate* row : RkSoldierData::getRkSoldierData()->getSoldiers().getRows()) {
        if (row->name.getString() == title) return row;
    }
    return nullptr;
}

RkSuperTemplate* heroTemplate(const std::string& title) {
    // The table's lookup takes the first name that begins with title; only
    // a row of exactly that name counts.
    RkSuperTemplate* row = title.empty() ? nullptr : RkSuperData::getRkSuperData()->getSuper(title);
    return row && row->name.getString() == title ? row : nullptr;
}

int levelWithin(int level, size_t tableSize) {
    // With 60 rows, level 99 becomes 60 and level 0 becomes 1. An empty table still allows level
    // 1, since std::clamp needs an upper bound no lower than the first.
    return std::clamp(level, 1, std::max(1, static_cast<int>(tableSize)));
}

void copyWeapon(RkUserSoldierBase& unit, const std::string& weapon) {
    const RkWeaponTemplate* row =
        weapon.empty() ? nullptr : RkArmamentData::getRkArmamentData()->getWeapon(weapon);
    // An empty, unknown or merely similar name leaves the unit with the weapon it already has; the
    // unit itself is still copied.
    if (!row || row->name.getString() != weapon) {
        engine::log("layout copy: unit %s keeps its own weapon, not \"%s\"",
                    unit.name.getString().c_str(), weapon.c_str());
        return;
    }
    unit.weapon_name.set(RkStringStruct(weapon));
}

// The skill list sits beside the unit's object in the entry, not inside it, so callers pass the
// whole entry. Without a list the unit's skills stay as they are.
void copySkills(RkUserSoldierBase& unit, const rapidjson::Value& entry, const char* listKey) {
    const rapidjson::Value* list = arrayOf(entry, listKey);
    if (!list) return;
    const int top = std::max(1, RkSkillData::getRkSkillData()->max_level.get());
    for (const rapidjson::Value& skill : list->GetArray()) {
        const std::string name = RkNetWorkScene::getReplyText(skill, "name");
        const RkSkillTemplate* row =
            name.empty() ? nullptr : RkSkillData::getRkSkillData()->getSkill(name);
        int level = 1;
        intOf(skill, "level", level);
        // Asking the unit as well keeps a skill it already holds from being added again.
        if (!row || row->name.getString() != name || unit.isHaveSkill(name)) {
            engine::log("layout copy: skill \"%s\" of %s skipped", name.c_str(),
                        unit.name.getString().c_str());
            continue;
        }
        if (RkUserSkill* made = RkUserSkill::createRkUserSkill(name, std::clamp(level, 1, top),
                                                               unit.skills.getXmlElement())) {
            unit.addSkill(made);
        }
    }
}

// Good for one run: run() empties the record but does not reset the counters or the set of placed
// units.
class Copier {
public:
    Copier(const rapidjson::Value& value, const RkPVPBattleItem& map, RkPVPData& pvp)
        : _value(value), _map(map), _pvp(pvp) {}

    RkPVPLayoutCopy::Result run() {
        // Emptied before the list is looked for, so a layout without one leaves an empty record,
        // not the previous layout.
        _pvp.clearAllData();
        const rapidjson::Value* entries = arrayOf(_value, "lstCombat");
        if (!entries) {
            engine::log("layout copy: the layout has no entry list");
            return _result;
        }
        for (const rapidjson::Value& entry : entries->GetArray()) {
            if (!copyEntry(entry)) ++_result.skipped;
        }
        return _result;
    }

private:
    bool copyEntry(const rapidjson::Value& entry) {
        int type = -1;
        std::string point;
        if (!intOf(entry, "type", type)) return skip("an entry without a type");
        if (!pointInside(RkNetWorkScene::getReplyText(entry, "coordinates"), _map, point))
            return skip("a point outside the map");
        long id = 0;
        // Read for every entry but required only by units and forts; a mine or flag without an id
        // is still accepted.
        const bool hasId = wholeNumber(RkNetWorkScene::getReplyText(entry, "fighters_id"), id);
        switch (type) {
            case 0:
            case 1:
                if (!hasId) return skip("a unit without an id");
                // Type and id count together: squad 5 and hero 5 can both stand, a second squad 5
                // cannot. The pair is noted before copying, so a repeat is refused even if the
                // first attempt failed.
                if (!_placed.insert({type, id}).second) return skip("a unit placed twice");
                return type == 0 ? copySquad(id, point) : copyHero(id, point);
            case 2:
                return copyOther(RkPVPLayoutCopy::kMineKind, point, 1, _mines,
                                 _map.mine_count.get());
            case 3:
                // For a fort this field holds the facing instead of an id: 3 is accepted, 0 and 5
                // are not.
                if (!hasId || id < kFirstFacing || id > kLastFacing)
                    return skip("a fort without a known facing");
                return copyOther(RkPVPLayoutCopy::kFortKind, point, static_cast<int>(id), _forts,
                                 _map.fort_count.get());
            case 4:
                return copyOther(RkPVPLayoutCopy::kFlagKind, point, 1, _flags,
                                 _map.flag_count.get());
            default:
                return skip("an entry of an unknown type");
        }
    }

    bool copySquad(long id, const std::string& point) {
        const rapidjson::Value* entry = entryWithId(arrayOf(_value, "soldiersARR"), "Soldier", id);
        if (!entry) return skip("a squad the layout does not describe");
        const rapidjson::Value& unit = (*entry)["Soldier"];
        RkSoldierTemplate* row = squadTemplate(RkNetWorkScene::getReplyText(unit, "title"));
        if (!row) return skip("a squad of no known kind");
        // The description and the kind are checked before the record is touched, so a squad
        // failing there leaves nothing half made.
        RkPVPSoldier* squad =
            _pvp.createRkPVPSoldier(row, RkNetWorkScene::getReplyText(unit, "name"));
        if (!squad) return skip("a squad the record cannot take");
        int level = 1;
        intOf(unit, "level", level);
        squad->level.set(levelWithin(level, RkMeritData::getRkMeritData()->getLevelUps().size()));
        int men = row->peoples.get();
        intOf(unit, "curr_peoples", men);
        // A squad of 50 reported with 80 men gets 50, and one reported with 0 gets 1.
        squad->curr_peoples.set(std::clamp(men, 1, std::max(1, row->peoples.get())));
        copyWeapon(*squad, RkNetWorkScene::getReplyText(unit, "weapon_name"));
        squad->point.set(RkStringStruct(point));
        copySkills(*squad, *entry, "listSoldSkill");
        ++_result.squads;
        return true;
    }

    bool copyHero(long id, const std::string& point) {
        const rapidjson::Value* entry = entryWithId(arrayOf(_value, "supersARR"), "super", id);
        if (!entry) return skip("a hero the layout does not describe");
        const rapidjson::Value& unit = (*entry)["super"];
        RkSuperTemplate* row = heroTemplate(RkNetWorkScene::getReplyText(unit, "title"));
        if (!row) return skip("a hero of no known kind");
        RkPVPSuper* hero = _pvp.createRkPVPSuper(row, RkNetWorkScene::getReplyText(unit, "name"));
        if (!hero) return skip("a hero the record cannot take");
        int level = 1;
        intOf(unit, "level", level);
        hero->level.set(
            levelWithin(level, RkMeritData::getRkMeritData()->getSuperLevelUps().size()));
        copyWeapon(*hero, RkNetWorkScene::getReplyText(unit, "weapon_name"));
        // A new weapon rewrites the unit's kind, which a hero keeps at 1,
        // and brings its own hit points.
        hero->type.set(1);
        // No hit points are read from the layout; every copied hero starts at its maximum.
        hero->curr_hp.set(hero->getMaxHp());
        hero->point.set(RkStringStruct(point));
        copySkills(*hero, *entry, "listSuperSkill");
        ++_result.heroes;
        return true;
    }

    // The counter is the caller's own member, passed by reference. It rises only once the record
    // has taken the object, so a refused one uses up none of the allowance: with 2 allowed, the
    // third accepted point is skipped.
    bool copyOther(int kind, const std::string& point, int direction, int& count, int allowed) {
        if (count >= allowed) return skip("more of a kind than the map allows");
        if (!_pvp.createRkPVPOtherTemplate(kind, point, direction))
            return skip("an object the record cannot take");
        ++count;
        ++_result.others;
        return true;
    }

    // Always false, so a check can log its reason and refuse the entry in one return statement.
    bool skip(const char* what) {
        engine::log("layout copy: %s skipped", what);
        return false;
    }

    // The layout, map and record are borrowed and must outlive the Copier; copy() keeps to this by
    // using a temporary that ends with the call.
    const rapidjson::Value& _value;
    const RkPVPBattleItem& _map;
    RkPVPData& _pvp;
    RkPVPLayoutCopy::Result _result;
    std::set<std::pair<int, long>> _placed;
    int _mines = 0;
    int _forts = 0;
    int _flags = 0;
};

}  // namespace

RkPVPLayoutCopy::Result RkPVPLayoutCopy::copy(const rapidjson::Value& value,
                                              const RkPVPBattleItem& map, RkPVPData& pvp) {
    return Copier(value, map, pvp).run();
}
