#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <tinyxml2.h>

// The server's own reading of the XML tables in its data directory (the
// same files the start-up sync hands to the game). A file is parsed on
// first use and again whenever the MD5 of its bytes changes, so a table
// edited while the server runs is seen by the next message. Not
// thread-safe: handlers use it under the server's lock. Elements handed
// out stay valid until the next lookup in the same file.
class GameTables {
public:
    explicit GameTables(std::string dir) : _dir(std::move(dir)) {}

    // The parsed file; null (with a log line) when it is missing or not
    // well-formed XML.
    const tinyxml2::XMLDocument* document(const std::string& name);

    // A battle of "battle.xml": list is "battles" or "instances"; the group
    // and the battle are matched by their exact names.
    const tinyxml2::XMLElement* battle(const std::string& list, const std::string& group,
                                       const std::string& name);
    // The map of "pvpMap.xml" whose "lock_id" is the map id.
    const tinyxml2::XMLElement* pvpMap(int mapId);
    // The tutorial step ("inductions") or story scene ("scenarios") of
    // "induction.xml" whose "id" is id; null when there is none.
    const tinyxml2::XMLElement* tutorialItem(int id);
    // The first tank row of "weapon.xml" and hero row of "super.xml" whose
    // name begins with the given name, as the game looks them up.
    const tinyxml2::XMLElement* tank(const std::string& name);
    const tinyxml2::XMLElement* heroTemplate(const std::string& name);
    // A goods row of "shop.xml" (list "shop" or "pay") by its exact "id",
    // or by its exact "name", the goods code.
    const tinyxml2::XMLElement* goodsById(const std::string& list, int id);
    const tinyxml2::XMLElement* goodsByCode(const std::string& list, const std::string& code);

    // The skill row of "skill.xml" named exactly name, and the table's
    // elements that carry "reset_consume_medal" ("skills") and "max_level"
    // with the ladder rows ("upgrade").
    const tinyxml2::XMLElement* skill(const std::string& name);
    const tinyxml2::XMLElement* skillList();
    const tinyxml2::XMLElement* skillUpgrades();
    // The "upgrade" row whose level text begins with the decimal text of
    // level, as the game finds it.
    const tinyxml2::XMLElement* skillUpgrade(int level);
    // The instructor row of "instructor.xml" named exactly name.
    const tinyxml2::XMLElement* instructor(const std::string& name);
    // A gun or tank row of "weapon.xml" named exactly name.
    const tinyxml2::XMLElement* gunExact(const std::string& name);
    const tinyxml2::XMLElement* tankExact(const std::string& name);
    // How many guns and tanks a factory of that level holds
    // ("userLevelConfig.xml", "levels_building_gunnery_and_tank"); 0 when
    // the level has no row.
    int factoryCap(int level);
    // The level row of that exact level of a building row.
    static const tinyxml2::XMLElement* buildingLevel(const tinyxml2::XMLElement* building,
                                                     int level);
    // The squads an army camp of that level holds ("userLevelConfig.xml",
    // "levels_building_soldier": rows of "id" a template name and "num");
    // null when the level has no row.
    const tinyxml2::XMLElement* armyCampSquads(int level);
    // The squad template of "soldier.xml" whose name begins with name.
    const tinyxml2::XMLElement* soldierTemplate(const std::string& name);

    // A hand-weapon row of "weapon.xml" named exactly name.
    const tinyxml2::XMLElement* weaponExact(const std::string& name);
    // The hand-weapon rows named exactly first and second (null where
    // there is none), from one reading of the file, so both stay valid
    // together.
    std::pair<const tinyxml2::XMLElement*, const tinyxml2::XMLElement*> weaponsExact(
        const std::string& first, const std::string& second);
    // One reading of "super.xml": the hero templates ("supers") and a take
    // ladder ("take_consume", or "take_consume_advanced" when advanced).
    struct HeroTables {
        const tinyxml2::XMLElement* supers = nullptr;
        const tinyxml2::XMLElement* ladder = nullptr;
    };
    HeroTables heroTables(bool advanced);
    // The building row of "buildingUpgrade.xml" named exactly name.
    const tinyxml2::XMLElement* building(const std::string& name);
    // How many heroes a political department of that level holds
    // ("userLevelConfig.xml", "levels_building_super"); 0 when the level has
    // no row.
    int heroCap(int level);

    // How many times a file was parsed; tests watch it.
    int parseCount(const std::string& name) const;

private:
    int levelCount(const char* list, int level);

    struct Table {
        std::string md5;
        std::unique_ptr<tinyxml2::XMLDocument> doc;
        int parses = 0;
    };
    const tinyxml2::XMLElement* rowByNamePrefix(const std::string& file, const char* list,
                                                const std::string& name);

    std::string _dir;
    std::map<std::string, Table> _tables;
};
