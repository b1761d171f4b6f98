/*
 * Turns type codes into key names through constant tables, and keys into player text through the
 * rows of the loaded document. The two steps are independent: the static functions work without
 * any file, while getString() and its suffix variants search _rows, which init() fills once the
 * document has been loaded. A miss gives empty text at either step, except in the reverse lookup
 * from key to code, which gives -1.
 */
#include "Classes/data/RkConfigData.h"

#include <cstring>

#include "engine/Log.h"

namespace {

struct CodeKey {
    int code;
    const char* key;
};

const CodeKey kGameObjectKeys[] = {
    {1, "GAME_OIL"},      {2, "GAME_AMMOS"},   {3, "GAME_MONEY"},     {4, "GAME_WEAPONDEBRIS"},
    {5, "GAME_SUPER"},    {6, "GAME_SOLDIER"}, {7, "GAME_WEAPON"},    {8, "GAME_GUNNERY"},
    {9, "GAME_TANK"},     {10, "GAME_SKILL"},  {11, "GAME_BUILDING"}, {12, "GAME_PARENT_LOCK"},
    {13, "GAME_PEOPLES"}, {14, "GAME_MEDAL"},  {15, "GAME_UNLOCK"},
};

const CodeKey kBuildingKeys[] = {
    {1, "BUILDING_HEADQUARTERS"},     {2, "BUILDING_SUPER"},
    {3, "BUILDING_SOLDIER"},          {4, "BUILDING_WEAPON"},
    {5, "BUILDING_GUNNERY_AND_TANK"}, {6, "BUILDING_SKILL"},
    {7, "BUILDING_HOSPITAL"},         {8, "BUILDING_HISTORY"},
};

const CodeKey kSoldierKeys[] = {
    {1, "SOLDIER_SUPER"},        {10, "SOLDIER_ROCKETTUBE"},
    {11, "SOLDIER_ASSAULT"},     {12, "SOLDIER_GUNNERY"},
    {13, "SOLDIER_MACHINE_GUN"}, {14, "SOLDIER_ANTIAIRCRAFT_MACHINE_GUN"},
    {15, "SOLDIER_ARCHIBALD"},   {16, "SOLDIER_MEDICAL"},
    {17, "SOLDIER_SAPPER"},
};

const CodeKey kGunneryKeys[] = {{301, "GUNNERY_MORTAR"}, {302, "GUNNERY_FLAT_TRAJECTORY_GUN"}};

const CodeKey kTankKeys[] = {{401, "TANK_HEAVY"},
                             {402, "TANK_MIDDLE"},
                             {403, "TANK_MOBILE_ARTILLERY"},
                             {404, "TANK_KATYUSHA"}};

// N is deduced from the array, so a table can grow without a separate count. The scan suits tables
// with gaps: in kSoldierKeys code 10 gives "SOLDIER_ROCKETTUBE", while 2 matches no entry and
// gives "".
template <size_t N>
std::string keyOf(const CodeKey (&table)[N], int code) {
    for (const CodeKey& entry : table) {
        if (entry.code == code) return entry.key;
    }
    return std::string();
}

}  // namespace

RkConfigData::RkConfigData() {
    setFilePath(RkString("xml/config.xml"));
}

bool RkConfigData::init() {
    _rows.loadChilds(findChildByTag("strings"));
    // True even when "strings" is absent, so the result does not tell whether texts were loaded.
    return true;
}

std::string RkConfigData::getString(const std::string& key) const {
    const RkKeyToStringTemplate* row = _rows.getByName(key);
    return row ? row->value.getString() : std::string();
}

// The suffix is part of the row key: "GAME_OIL" looks up "GAME_OIL_NAME", not "GAME_OIL".
std::string RkConfigData::getStringForName(const std::string& id) const {
    std::string key = id + "_NAME";
    engine::log("RkConfigData getString key:%s", key.c_str());
    return getString(key);
}

std::string RkConfigData::getStringForDesc(const std::string& id) const {
    return getString(id + "_DESC");
}

std::string RkConfigData::getRkGameObjectTypeToString(int code) {
    return keyOf(kGameObjectKeys, code);
}
std::string RkConfigData::getRkBuildingTypeToString(int code) {
    return keyOf(kBuildingKeys, code);
}
std::string RkConfigData::getRkSoldierTypeToString(int code) {
    return keyOf(kSoldierKeys, code);
}
std::string RkConfigData::getRkGunneryTypeToString(int code) {
    return keyOf(kGunneryKeys, code);
}
std::string RkConfigData::getRkTankTypeToString(int code) {
    return keyOf(kTankKeys, code);
}

// Searches the game object table alone: "GAME_OIL" gives 1, "TANK_HEAVY" gives -1. No code there
// is negative, so -1 cannot be mistaken for a match.
int RkConfigData::getRkGameObjectType(const std::string& key) {
    for (const CodeKey& entry : kGameObjectKeys) {
        if (key == entry.key) return entry.code;
    }
    return -1;
}
