#pragma once

#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

class GameTables;
namespace tinyxml2 {
class XMLElement;
}

// Reading and changing the stored player record (the JSON object that a
// login sends whole) by the same rules the game applies to its copy, so
// that the record the next login brings matches what the game showed.
// Lists missing from a record are created when first written.
namespace player_record {

// One cost or requirement: a type code, the row name or module id the code
// needs, and an amount.
struct Cost {
    int type = 0;
    std::string value;
    int num = 0;
};

// One reward with its amount already drawn. For heroes, names and heads
// are the "," separated lists of the award row.
struct Award {
    int type = 0;
    std::string value;
    int num = 0;
    std::string names;
    std::string heads;
};

enum class UnitKind { Squad, Hero, Tank };

// The array (or object) member name of object, made (or made over a value
// of another kind) when needed.
rapidjson::Value& ensureArray(rapidjson::Value& object, const char* name,
                              rapidjson::Document::AllocatorType& allocator);
rapidjson::Value& ensureObject(rapidjson::Value& object, const char* name,
                               rapidjson::Document::AllocatorType& allocator);

// The cost items ("type", "value", "num") that are the child elements of
// a table element; none for null.
std::vector<Cost> costList(const tinyxml2::XMLElement* list);

// An award amount drawn evenly between low and high (low when high is not
// above it).
int drawAmount(int low, int high);

// floor(num x multiplier), in single precision as the game computes it.
int scaledAmount(int num, float multiplier);

// The held amount of a resource type code (1 oil, 2 ammunition, 3 money,
// 13 people, 14 medals); nothing for other codes.
std::optional<int> resource(const rapidjson::Value& record, int type);
// The level of the record's building of that name; none when it has no such
// building.
std::optional<int> buildingLevel(const rapidjson::Value& record, const std::string& name);
// Adds delta (which may be negative) to a resource; false for other codes.
bool addResource(rapidjson::Document& record, int type, int delta);

// The type codes of the costs that cannot be met, in list order.
std::vector<int> missing(const rapidjson::Value& record, const std::vector<Cost>& costs,
                         float multiplier);
// Pays every resource cost when the whole list can be met; otherwise
// changes nothing and gives false.
bool pay(rapidjson::Document& record, const std::vector<Cost>& costs, float multiplier);

// Grants a reward: resources, weapons, tanks, heroes (from their template
// rows) and module unlocks; other codes grant nothing.
void applyAward(rapidjson::Document& record, const Award& award, GameTables& tables);

// The state of a module (0 when the record has none); unlocked when non-zero.
int moduleState(const rapidjson::Value& record, int id);
bool isUnlocked(const rapidjson::Value& record, int id);
// Raises a module's state to state (states never go down); one entry per id.
void raiseModuleState(rapidjson::Document& record, int id, int state);
// Marks a tutorial step or story scene done in "inductions" (state 1, one
// entry per id); false when it was done already.
bool markInductionDone(rapidjson::Document& record, int id);

// An owned squad, hero or tank entry whose "name" equals name exactly.
const rapidjson::Value* findUnit(const rapidjson::Value& record, UnitKind kind,
                                 const std::string& name);
rapidjson::Value* findUnit(rapidjson::Document& record, UnitKind kind, const std::string& name);
// The learned-skill list of an owned squad ("soldier_skills") or hero
// ("super_skills"), made when missing.
rapidjson::Value& unitSkills(rapidjson::Document& record, rapidjson::Value& unit, UnitKind kind);
// Adds count tanks of a row (its exact name and tank type) to "weapons".
void addTanks(rapidjson::Document& record, const std::string& name, int type, int count);
// How many tanks of that name the player owns.
int tankCount(const rapidjson::Value& record, const std::string& name);

// The count of the weapon stock entry (not a tank) named exactly name; 0
// when there is none.
int weaponCount(const rapidjson::Value& record, const std::string& name);
// Adds delta (which may be negative) to that entry, made when missing; the
// count never goes below 0.
void addWeaponStock(rapidjson::Document& record, const std::string& name, int delta);
// A new hero of the template row in the record's own form (full HP with
// the template's weapon, the template's values and skills), its men paid
// from the player's people. Gives the new entry.
rapidjson::Value& addHeroFromTemplate(rapidjson::Document& record, const tinyxml2::XMLElement& row,
                                      const std::string& name, const std::string& head,
                                      int weaponHp);

// Keeps the best stars of a battle, creating its group and entry as needed.
void addBattleStar(rapidjson::Document& record, const std::string& group, const std::string& battle,
                   int stars);
int bestStars(const rapidjson::Value& record, const std::string& group, const std::string& battle);
// Entries used of an instance battle.
int instanceCount(const rapidjson::Value& record, const std::string& name);
void setInstanceCount(rapidjson::Document& record, const std::string& name, int count);

// A server setting of the record's configuration list, by exact name, as
// an integer; 0 when the row is missing.
int settingInt(const rapidjson::Value& record, const std::string& name);
// The same as a real number.
double settingReal(const rapidjson::Value& record, const std::string& name);
// Sets the text of a server setting, adding its row (and the list) when
// the record has none.
void setSetting(rapidjson::Document& record, const std::string& name, const std::string& value);

}  // namespace player_record
