/*
 * Runs the shipped tables through the game's own table classes and follows the names and ids in
 * their rows to the rows they point at. The helpers of SampleDataTest append one line per broken
 * reference to a shared list and carry on, and a test that uses them ends with expectNoProblems(),
 * which turns the list into a single failure. Other tests check that tables hold rows and that
 * fixed lists of type codes are each covered by at least one row. One test reads the game's source
 * text instead, so that a capital literal in code needs either a text or an entry in the exception
 * list.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/data/RkAIData.h"
#include "Classes/data/RkAnimationData.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleTreeData.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkInstructorData.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkShopData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserLevelConfigData.h"
#include "engine/Log.h"
#include "tests/support/RkTestAssetRoot.h"

// The shipped data set, loaded with the real tables: every name one file
// uses must exist in the file that defines it.
namespace {

// Text keys the game looks up by name (beyond the per-row "_NAME" and
// "_DESC" keys, which are derived from the rows below).
const char* const kTextKeys[] = {
    "GAME_OIL",
    "GAME_AMMOS",
    "GAME_MONEY",
    "GAME_WEAPONDEBRIS",
    "GAME_SUPER",
    "GAME_SOLDIER",
    "GAME_WEAPON",
    "GAME_GUNNERY",
    "GAME_TANK",
    "GAME_SKILL",
    "GAME_BUILDING",
    "GAME_PARENT_LOCK",
    "GAME_PEOPLES",
    "GAME_MEDAL",
    "GAME_UNLOCK",
    "SOLDIER_SUPER",
    "SOLDIER_ROCKETTUBE",
    "SOLDIER_ASSAULT",
    "SOLDIER_GUNNERY",
    "SOLDIER_MACHINE_GUN",
    "SOLDIER_ANTIAIRCRAFT_MACHINE_GUN",
    "SOLDIER_ARCHIBALD",
    "SOLDIER_MEDICAL",
    "SOLDIER_SAPPER",
    "GUNNERY_MORTAR",
    "GUNNERY_FLAT_TRAJECTORY_GUN",
    "TANK_HEAVY",
    "TANK_MIDDLE",
    "TANK_MOBILE_ARTILLERY",
    "TANK_KATYUSHA",
    "BUILDING_HOSTORY",
    "MSG_GET_AWARD_FORMAT",
    "MSG_GET_AWARD_SUPER_FORMAT",
    "MSG_GET_AWARD_WEAPON_FORMAT",
    "MSG_GET_AWARD_TANK_FORMAT",
    "MSG_GET_AWARD_UNLOCK_FORMAT",
    "NOMARL_SOLDIER",
    "ADVANCED_SOLDIER",
    "NUMBERS",
    "ONE_NAMES",
    "TWO_NAMES",
    "ALL_LEVEL",
    "ALL_SOLDIER",
    "NOT_ALL_SOLDIER",
    "ALREADY_HAVE",
    "AWARD_GET_BEEN",
    "BATTLE_FLAGS_MSG",
    "BATTLE_FLAGS_NAME",
    "BATTLE_MODE_NAME",
    "BATTLE_MODE_DESC",
    "BATTLE_MODE_MAP_SRC",
    "SEASON_MODE_NAME",
    "SEASON_MODE_DESC",
    "SEASON_MODE_MAP_SRC",
    "TEACH_MODE_NAME",
    "TEACH_MODE_DESC",
    "TEACH_MODE_MAP_SRC",
    "BATTLE_TEXT",
    "BEEN_SIGNIN_TITLE",
    "SIGNIN",
    "SIGNED_SUPPLEMENT",
    "NOT_DATE",
    "DIALOG_TITLE",
    "FLAG_NAME",
    "FORT_NAME",
    "MINE_NAME",
    "GET_AWARD_CONDITION_LACK",
    "GET_AWARD_FAILURE",
    "GET_AWARD_SUCCESS",
    "INPUT_DATA_ERROR",
    "MENT_SOIDIER_ERROR",
    "MSG_ALL_DEATH",
    "MSG_MIN_DEATH",
    "MSG_MULT_DEATH",
    "MSG_BATTLE_AMMO_INSUFFICIENT",
    "MSG_BATTLE_INSTANCE_NOT_COUNT",
    "MSG_BATTLE_NOT_OPEN",
    "MSG_BATTLE_OIL_INSUFFICIENT",
    "MSG_BATTLE_PEOPLES_INSUFFICIENT",
    "MSG_BUY_SUCCESS",
    "MSG_CURE_CONFIRM",
    "MSG_CURE_MONEY_LACK",
    "MSG_DATA_HAVE_CHANGE",
    "MSG_EXIT",
    "MSG_FACTORY_WEAPON_UPPER_LIMIT",
    "MSG_GO_CAMP_ADD_SOLDIER",
    "MSG_GO_HOSPITAL_CURE",
    "MSG_LEGION_APPROVALING",
    "MSG_NET_ERROR",
    "MSG_NEW_LEGION_DESC",
    "MSG_NOT_MOVE",
    "MSG_NOT_MOVE1",
    "MSG_NO_WEAPON_CHANGE",
    "MSG_PEOPLE_OVERFLOW",
    "MSG_PLAYED_FORMAT",
    "MSG_PRODUCTION_PEOPLE_LACK",
    "MSG_PVP_LAYOUT_OBSTACLE",
    "MSG_SAME_WEAPON_PRODUCTIONING",
    "MSG_SELL_SUCCESS",
    "MSG_SOLDIER_HURT",
    "MSG_STUDY_SKILL_NO_CONSUME",
    "MSG_TAKE_PEOPLE_LACK",
    "MSG_TAKE_SUPER_LACK",
    "MSG_USERNAME_FORMAT_FAILURE",
    "MSG_USER_FILE_FAILURE",
    "MSG_USE_SKILL_AND_MONEY_CONSUME_PROMPT",
    "MSG_WEAPON_LACK",
    "NO_NEED_UPGRADE",
    "PVP_MINE_COUNT_LACK",
    "SHOP_WEAPON_ERROR_FORMAT",
    "TAKE_NOT_CONDTION_FORMAT",
    "TAKE_NOT_COUNT",
    "SKILL_UPGRADE_DIALOG_MSG_ERROR",
    "SUPER_DIE",
    "TANK_DIE",
    "TANK_NAME_FORMAT",
    "TEXT_ALL_PLAYED",
    "TEXT_PLAYED",
    "TITLE_BATTLE_LOSS",
    "TITLE_FIGHTING_FAIL",
    "TITLE_FIGHTING_WIN",
    "TITLE_SEASON_SELECT",
    "TITLE_ZONE_SELECT",
    "USER_MEDAL_LACK",
    "USER_MONEY_LACK",
};

// Text keys are written in capitals with underscores; these literals of the
// game's sources look the same but name something else.
const char* const kCapitalLiteralsThatAreNotTextKeys[] = {
    "KEY_ESCAPE",  // the back key, as the quit path reports it
    "KEY_MENU",    // the menu key, likewise
    "SOLDIER",     // title prefixes that pick an opponent's template file
    "SUPER",      "TANK",
    "CDK",     // the gift-code field of the redeem message
    "WEAPON",  // weapon name prefixes that pick a weapon list
    "GUNNERY",
    "BUNKER",    // the name a defensive layout's bunker fights under
    "SKILL_01",  // the skill rows the layout editor offers a squad and lends it
    "SKILL_16",   "SKILL_998",
};

// Every literal such as "MSG_NET_ERROR" in the .h/.cpp files under dir, with
// the file it was first seen in.
std::vector<std::pair<std::string, std::string>> capitalLiteralsIn(const std::string& dir) {
    // The quotes belong to the pattern, so the key must fill the whole literal: "MSG_EXIT"
    // matches, while "MSG_EXIT: %d" does not. The first character must be a letter and the last a
    // letter or digit, which leaves out suffixes such as "_NAME" and prefixes such as "SKILL_". A
    // single letter is too short to match.
    static const std::regex literal("\"([A-Z][A-Z0-9_]*[A-Z0-9])\"");
    std::vector<std::pair<std::string, std::string>> found;
    std::set<std::string> seen;
    // The order in which the iterator visits files is unspecified, so for a literal used in
    // several files the name reported with it can differ between machines.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it needs a name and must live as long as
        // the loop below. A temporary would be gone after the first statement.
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            // insert() reports true only for a literal not met before, in this file or an earlier
            // one. Group 1 is the text between the quotes.
            if (seen.insert((*it)[1].str()).second)
                found.emplace_back((*it)[1].str(), entry.path().filename().string());
        }
    }
    return found;
}

// GoogleTest builds a new fixture object for each test, so the problem list starts out empty and
// the asset root is in place before a test body asks for its first table.
class SampleDataTest : public ::testing::Test {
protected:
    // The shipped assets with an empty scratch writable directory: no synced
    // copy, so "battle.xml" and "pvpMap.xml" come from "xml/", and nothing is
    // written under res/.
    RkTestAssetRoot sample{"rk-sample-", RK_RES_DIR};

    // Records a finding without failing the test on the spot, so that one run shows the broken
    // references together instead of one at a time.
    void problem(const std::string& text) { problems.push_back(text); }
    // Has to be the last step of a test that uses the helpers below. They only fill the list, so
    // without this call a broken reference would not fail anything. The message gives the count
    // first and then one indented line per finding.
    void expectNoProblems() {
        std::ostringstream all;
        for (const std::string& p : problems) all << "\n  " << p;
        EXPECT_TRUE(problems.empty()) << problems.size() << " dangling references:" << all.str();
    }

    // An id of zero or less stands for no lock and passes. A positive id must be one for which
    // getParent() returns a row: 0 is accepted at once, while 12 is looked up and reported if
    // nothing is found.
    void needModule(int id, const std::string& where) {
        if (id > 0 && !RkModuelData::getRkModuelData()->getParent(id)) {
            problem(where + ": module " + std::to_string(id));
        }
    }
    // An empty result counts as missing, so a key whose row exists but holds no text is reported
    // too.
    void needText(const std::string& key, const std::string& where) {
        if (RkConfigData::getRkConfigData()->getString(key).empty())
            problem(where + ": text " + key);
    }
    // A unit's weapon kind as its sprite sees it: the hand weapon's type, or
    // the tank's for a tank unit.
    int weaponKind(RkSoldierBase* unit) {
        RkArmamentData* arms = RkArmamentData::getRkArmamentData();
        // Type 18 is the tank unit, whose weapon_name is looked up among the tanks and not among
        // the weapons. In both branches a name without a row gives -1, which checkUnit() reports
        // as an unknown weapon.
        if (unit->type.get() == 18) {
            RkTankTemplate* tank = arms->getTank(unit->weapon_name.getString());
            return tank ? tank->type.get() : -1;
        }
        RkWeaponTemplate* weapon = arms->getWeapon(unit->weapon_name.getString());
        return weapon ? weapon->type.get() : -1;
    }
    // Takes the common base type, so rows of soldier.xml and super.xml go through the same checks.
    // One wrong weapon name can give three findings: the weapon itself, and then a missing
    // animation for each of the two sides, because kind -1 is what gets searched for there.
    void checkUnit(RkSoldierBase* unit, const std::string& file) {
        const std::string where = file + " " + unit->name.getString();
        RkArmamentData* arms = RkArmamentData::getRkArmamentData();
        if (weaponKind(unit) < 0) problem(where + ": weapon " + unit->weapon_name.getString());
        // A second weapon is optional, so an empty name passes and only a name that is present
        // must have a weapon row.
        const std::string other = unit->other_weapon_name.getString();
        if (!other.empty() && !arms->getWeapons().getByName(other))
            problem(where + ": other weapon " + other);
        // Unlike a lock, the AI row is not optional: there is no value that skips this lookup.
        if (!RkAIData::getRkAIData()->getAI(unit->ai_name.get())) {
            problem(where + ": AI row " + std::to_string(unit->ai_name.get()));
        }
        // The unit's weapon kind needs an animation row under both camp values. If kind 2 has a
        // row for camp 10 alone, the finding reads "animation for side 20", and camp 10 adds
        // nothing.
        for (int camp : {10, 20}) {
            bool found = false;
            for (RkAnimationItem* row :
                 RkAnimationData::getRkAnimationData()->getAnimations().getRows()) {
                // Camp and weapon must match in the same row. Once found is true the rest of the
                // expression is skipped, so later rows cannot reset it.
                found = found || (row->camp.get() == camp && row->weapon.get() == weaponKind(unit));
            }
            if (!found) problem(where + ": animation for side " + std::to_string(camp));
        }
        for (RkUserSkill* skill : unit->skills.getRows()) {
            if (!RkSkillData::getRkSkillData()->getSkills().getByName(skill->name.getString())) {
                problem(where + ": skill " + skill->name.getString());
            }
        }
        if (unit->render.empty()) problem(where + ": no member layouts");
        needModule(unit->lock_id.get(), where);
    }
    // The award's type decides how its value text is read: as a hero name for 5, a weapon name for
    // 7, a tank name for 9 and a module id for 15. Other types pass without a lookup, since no
    // table is consulted for them here.
    void checkAward(RkAwardItem* award, const std::string& where) {
        const std::string value = award->value.getString();
        switch (award->type.get()) {
            case 5:
                if (!RkSuperData::getRkSuperData()->getSuper(value))
                    problem(where + ": hero " + value);
                break;
            case 7:
                if (!RkArmamentData::getRkArmamentData()->getWeapons().getByName(value)) {
                    problem(where + ": weapon " + value);
                }
                break;
            case 9:
                if (!RkArmamentData::getRkArmamentData()->getTanks().getByName(value))
                    problem(where + ": tank " + value);
                break;
            case 15:
                // The value is text even when it holds a module id, so it is converted first: "12"
                // becomes 12, which is then checked like a lock id.
                needModule(std::atoi(value.c_str()), where);
                break;
            default:
                break;
        }
    }
    // One map name leads to two sets of data, the obstacle polygons under mapXml and the trees.
    // The early returns keep later checks from working on an empty name or an unread document, so
    // such a map gives one finding and not a string of follow-ups.
    void checkMap(const std::string& map, const std::string& where) {
        if (map.empty()) {
            problem(where + ": no usable map name");
            return;
        }
        tinyxml2::XMLDocument obstacles;
        std::string path = std::string(RK_RES_DIR) + "/mapXml/" + map + ".xml";
        // The root is tested separately because a file with nothing but a comment in it can load
        // without an error and still have no element. The loop below dereferences the root.
        if (obstacles.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS ||
            !obstacles.FirstChildElement()) {
            problem(where + ": obstacle file of " + map);
            return;
        }
        std::set<std::string> colours;
        for (auto* p = obstacles.FirstChildElement()->FirstChildElement(); p;
             p = p->NextSiblingElement()) {
            // A std::string cannot be built from a null pointer, so a missing attribute is stored
            // as empty text. That matches none of the wanted colours and therefore does not count
            // towards them.
            colours.insert(p->Attribute("color") ? p->Attribute("color") : "");
            if (!p->FirstChildElement()) problem(where + ": empty polygon in " + map);
        }
        // Each of these five colours must occur at least once. Repeats and further colours do no
        // harm: a map with two white polygons and a red one gives three findings, for "0,128,0",
        // "0,0,255" and "255,255,128".
        for (const char* c : {"255,255,255", "255,0,0", "0,128,0", "0,0,255", "255,255,128"}) {
            if (!colours.count(c)) problem(where + ": " + map + " has no polygon of colour " + c);
        }
        // This object is given back by the release() below, so its trees have to be looked at
        // before that call.
        RkBattleTreeData* trees = RkBattleTreeData::create(map);
        if (trees->getTrees().empty()) problem(where + ": no trees for " + map);
        trees->release();
    }
    // Serves the campaign's battles and instances as well as the PVP maps. The campaign flag adds
    // the check of lock_id, which is made for rows of battle.xml and skipped for those of
    // pvpMap.xml.
    void checkBattle(RkBattleItem* battle, const std::string& file, bool campaign) {
        const std::string where = file + " " + battle->name.getString();
        if (campaign) needModule(battle->lock_id.get(), where);
        checkMap(battle->getMapName(), where);
        for (RkBattleMapItem* tile : battle->maps.getRows()) {
            if (tile->getMapName().empty()) problem(where + ": tile without a usable picture name");
        }
        // Both sides hold the same kind of row, so the loop runs over pointers to the two lists
        // and neither list is copied.
        for (auto* list : {&battle->opponent, &battle->own_side}) {
            for (RkBattleOpponent* row : list->getRows()) {
                const std::string who = where + " row " + row->name.getString();
                // The title did not lead to a unit. The row is left at that, so it shows up once
                // and its weapon, skill and spawn points are not examined.
                if (!row->getTemplate()) {
                    problem(who + ": unit " + row->title.getString());
                    continue;
                }
                const std::string weapon = row->weapon_name.getString();
                RkArmamentData* arms = RkArmamentData::getRkArmamentData();
                // An empty name passes. A name that is present may belong to a weapon or to a
                // tank, so it is a finding only when both tables lack it.
                if (!weapon.empty() && !arms->getWeapons().getByName(weapon) &&
                    !arms->getTanks().getByName(weapon)) {
                    problem(who + ": weapon " + weapon);
                }
                const std::string skill = row->skill_name.getString();
                if (!skill.empty() &&
                    !RkSkillData::getRkSkillData()->getSkills().getByName(skill)) {
                    problem(who + ": skill " + skill);
                }
                if (row->getPoints().empty()) problem(who + ": no spawn point");
            }
        }
        for (RkAwardItem* award : battle->award.getRows()) checkAward(award, where);
        // Both lists need at least one entry, and they are reported separately, so a battle that
        // lacks both gives two findings.
        RkBattleResultCondition* condition = battle->getResultCondition();
        if (condition->victory.empty()) problem(where + ": no victory condition");
        if (condition->end.empty()) problem(where + ": no end condition");
    }
    // Compares each row with each other row in both directions, so the order of the rows does not
    // matter. With rows "GUN_1" and "GUN_10" the first five characters agree and the pair is
    // reported once. Two rows with the same name are reported twice, once from each side. A longer
    // x never matches a shorter y, because compare() then sees texts of different length.
    template <class T>
    void checkNoNameIsAPrefixOfAnother(const RkVectorDataTemplate<T>& rows,
                                       const std::string& file) {
        for (T* a : rows.getRows()) {
            for (T* b : rows.getRows()) {
                const std::string x = a->name.getString();
                const std::string y = b->name.getString();
                // The pointers are compared and not the names: this leaves out a row's comparison
                // with itself but still catches two rows that share a name.
                if (a != b && y.compare(0, x.size(), x) == 0)
                    problem(file + ": " + x + " is a prefix of " + y);
            }
        }
    }

    std::vector<std::string> problems;
};

// Asks for at least one row in each table listed. An empty table would otherwise slip through the
// other tests, because their loops would have nothing to go over and so nothing to report.
TEST_F(SampleDataTest, EveryFileLoads) {
    EXPECT_FALSE(RkConfigData::getRkConfigData()->getRows().empty());
    EXPECT_FALSE(RkSoldierData::getRkSoldierData()->getSoldiers().empty());
    EXPECT_FALSE(RkSuperData::getRkSuperData()->getSupers().empty());
    EXPECT_FALSE(RkSuperData::getRkSuperData()->getTakeConsume().empty());
    EXPECT_FALSE(RkArmamentData::getRkArmamentData()->getWeapons().empty());
    EXPECT_FALSE(RkSkillData::getRkSkillData()->getSkills().empty());
    EXPECT_FALSE(RkSkillData::getRkSkillData()->getUpgrades().empty());
    EXPECT_FALSE(RkInstructorData::getRkInstructorData()->getInstructors().empty());
    EXPECT_FALSE(RkAIData::getRkAIData()->getMAI().empty());
    EXPECT_FALSE(RkAnimationData::getRkAnimationData()->getAnimations().empty());
    EXPECT_FALSE(RkBuildingData::getRkBuildingData()->getBuilds().empty());
    EXPECT_FALSE(RkModuelData::getRkModuelData()->getModules().empty());
    EXPECT_FALSE(RkMeritData::getRkMeritData()->getSuppresses().empty());
    EXPECT_FALSE(RkShopData::getRkShopData()->getPay().empty());
    EXPECT_FALSE(RkBattleData::getRkBattleData()->getInstances().empty());
    EXPECT_FALSE(RkPvpBattleData::getRkPvpBattleData()->getMaps().empty());
    EXPECT_FALSE(
        RkUserLevelConfigData::getRkUserLevelConfigData()->levels_building_soldier.empty());
    // Comes after the getters above, so that a load failure they write to the log is already there
    // to be found. The captured log is printed along with the failure.
    EXPECT_FALSE(engine::LogCapture::contains("file load error!")) << engine::LogCapture::text();
}

// Follows the references of units, tanks, skills, weapons and instructors, then compares the names
// inside each table. The findings of all these steps land in one list, which is reported at the
// end.
TEST_F(SampleDataTest, UnitsWeaponsAndSkillsReferToExistingRows) {
    for (RkSoldierTemplate* unit : RkSoldierData::getRkSoldierData()->getSoldiers().getRows()) {
        checkUnit(unit, "soldier.xml");
    }
    for (RkSuperTemplate* hero : RkSuperData::getRkSuperData()->getSupers().getRows())
        checkUnit(hero, "super.xml");
    RkArmamentData* arms = RkArmamentData::getRkArmamentData();
    for (RkTankTemplate* tank : arms->getTanks().getRows()) {
        // A tank fights as the soldier row named like it.
        if (!RkSoldierData::getRkSoldierData()->getSoldier(tank->name.getString())) {
            problem("weapon.xml " + tank->name.getString() + ": no soldier row drives it");
        }
    }
    for (RkSkillTemplate* skill : RkSkillData::getRkSkillData()->getSkills().getRows()) {
        const std::string where = "skill.xml " + skill->name.getString();
        needModule(skill->lock_id.get(), where);
        // The instructor is not optional: an empty name is looked up like any other and reported
        // if no row carries it.
        if (!RkInstructorData::getRkInstructorData()->getInstructors().getByName(
                skill->instructor.getString())) {
            problem(where + ": instructor " + skill->instructor.getString());
        }
        if (skill->levels.empty()) problem(where + ": no levels");
    }
    for (auto* list : {&arms->getWeapons()}) {
        for (RkWeaponTemplate* w : list->getRows())
            needModule(w->lock_id.get(), "weapon.xml " + w->name.getString());
    }
    for (RkInstructorTemplate* i :
         RkInstructorData::getRkInstructorData()->getInstructors().getRows()) {
        needModule(i->lock_id.get(), "instructor.xml " + i->name.getString());
    }
    // Each call stays within one table. A weapon and a soldier whose names begin alike are not
    // compared with each other.
    checkNoNameIsAPrefixOfAnother(arms->getWeapons(), "weapon.xml");
    checkNoNameIsAPrefixOfAnother(arms->getTanks(), "weapon.xml");
    checkNoNameIsAPrefixOfAnother(arms->getGunnerys(), "weapon.xml");
    checkNoNameIsAPrefixOfAnother(RkSoldierData::getRkSoldierData()->getSoldiers(), "soldier.xml");
    checkNoNameIsAPrefixOfAnother(RkSuperData::getRkSuperData()->getSupers(), "super.xml");
    checkNoNameIsAPrefixOfAnother(RkSkillData::getRkSkillData()->getSkills(), "skill.xml");
    expectNoProblems();
}

// Walks from groups to battles to their maps, units and awards. Battles and instances have the
// same group type and share one loop, while the PVP maps form a flat list without groups.
TEST_F(SampleDataTest, BattlesAndMapsReferToExistingRows) {
    for (auto* groups : {&RkBattleData::getRkBattleData()->getBattles(),
                         &RkBattleData::getRkBattleData()->getInstances()}) {
        for (RkBattleGroupTemplate* group : groups->getRows()) {
            needModule(group->lock_id.get(), "battle.xml " + group->name.getString());
            for (RkBattleItem* battle : group->battles.getRows())
                checkBattle(battle, "battle.xml", true);
        }
    }
    // This one is an ASSERT because the next line reads group 0 and needs it to exist. The first
    // group must then hold three battles or more.
    ASSERT_FALSE(RkBattleData::getRkBattleData()->getBattles().empty());
    EXPECT_GE(RkBattleData::getRkBattleData()->getBattles().at(0)->battles.size(), 3u);
    for (RkPVPBattleItem* map : RkPvpBattleData::getRkPvpBattleData()->getMaps().getRows()) {
        checkBattle(map, "pvpMap.xml", false);
        // A PVP map must allow at least one mine, so zero and negative counts are both reported.
        if (map->mine_count.get() <= 0)
            problem("pvpMap.xml " + map->name.getString() + ": no mines");
    }
    expectNoProblems();
}

// Covers buildings, shop goods and the user level limits. The awards of goods go through the same
// checkAward() as those of battles, so both follow the same reading of type and value.
TEST_F(SampleDataTest, EconomyTablesReferToExistingRows) {
    for (RkBuildingTemplate* building :
         RkBuildingData::getRkBuildingData()->getBuilds().getRows()) {
        const std::string where = "buildingUpgrade.xml " + building->name.getString();
        if (building->levels.size() < 2) problem(where + ": fewer than two levels");
        // max_level must equal the number of level rows: a building with five rows has to state 5,
        // and both 4 and 6 are reported. The cast avoids comparing a signed with an unsigned
        // number.
        if (static_cast<int>(building->levels.size()) != building->max_level.get())
            problem(where + ": max_level");
        needModule(building->lock_id.get(), where);
        for (RkBuildingLevel* level : building->levels.getRows()) {
            needModule(level->lock_id.get(), where);
            // A level can unlock several modules, and each id in the list is checked separately,
            // beside the level's own lock.
            for (int id : level->getUnlockIds()) needModule(id, where);
        }
    }
    // Goes the opposite way to the loop above: it starts from the building codes 1 to 8 and asks
    // for a row for each, so a building that has been left out of the table is noticed.
    for (int code = 1; code <= 8; ++code) {
        std::string key = RkConfigData::getRkBuildingTypeToString(code);
        if (!RkBuildingData::getRkBuildingData()->getBuildingTemplate(key))
            problem("buildingUpgrade.xml: no " + key);
    }
    for (auto* list :
         {&RkShopData::getRkShopData()->getShop(), &RkShopData::getRkShopData()->getPay()}) {
        for (RkGoodsTemplate* goods : list->getRows()) {
            // The award is tested for null first because checkAward() dereferences it at once.
            // Goods without an award still have their name text checked below.
            RkAwardItem* award = goods->award.getObject();
            if (!award) {
                problem("shop.xml " + goods->name.getString() + ": no award");
            } else {
                checkAward(award, "shop.xml " + goods->name.getString());
            }
            // The payment notice names the goods by this text.
            needText(goods->name.getString() + "_NAME", "shop.xml");
        }
    }
    RkUserLevelConfigData* caps = RkUserLevelConfigData::getRkUserLevelConfigData();
    if (caps->levels_building_soldier.empty() || caps->levels_building_super.empty() ||
        caps->levels_building_gunnery_and_tank.empty()) {
        problem("userLevelConfig.xml: a list is empty");
    }
    for (RkUserLevelConfig* level : caps->levels_building_soldier.getRows()) {
        for (RkUserLevelConfigItem* entry : level->items.getRows()) {
            // The entry's id is a soldier's name and not a number, which is why it is looked up by
            // name.
            if (!RkSoldierData::getRkSoldierData()->getSoldiers().getByName(
                    entry->id.getString())) {
                problem("userLevelConfig.xml: soldier " + entry->id.getString());
            }
        }
    }
    expectNoProblems();
}

// Gathers keys from three sources: the fixed list at the top, the names that RkConfigData gives
// for type codes, and the row names with their suffixes. Because the code names come from the
// game's own conversion functions, renaming one there without adding its text fails here.
TEST_F(SampleDataTest, TheTextTableHoldsEveryKeyTheGameUses) {
    for (const char* key : kTextKeys) needText(key, "code");
    for (int code = 1; code <= 15; ++code)
        needText(RkConfigData::getRkGameObjectTypeToString(code), "resource code");
    // A building needs three texts. For a key K these are K itself, K_NAME and K_DESC.
    for (int code = 1; code <= 8; ++code) {
        std::string key = RkConfigData::getRkBuildingTypeToString(code);
        needText(key, "building code");
        needText(key + "_NAME", "building");
        needText(key + "_DESC", "building");
    }
    // The unit codes jump from 1 to 10, so they are listed singly and not counted through as
    // above.
    for (int code : {1, 10, 11, 12, 13, 14, 15, 16, 17})
        needText(RkConfigData::getRkSoldierTypeToString(code), "unit code");
    for (int code : {301, 302}) needText(RkConfigData::getRkGunneryTypeToString(code), "gun code");
    for (int code : {401, 402, 403, 404})
        needText(RkConfigData::getRkTankTypeToString(code), "tank code");
    RkArmamentData* arms = RkArmamentData::getRkArmamentData();
    for (RkWeaponTemplate* w : arms->getWeapons().getRows()) {
        needText(w->name.getString() + "_NAME", "weapon.xml");
        needText(w->name.getString() + "_DESC", "weapon.xml");
    }
    // Guns and tanks need a name text only, whereas weapons and skills also need a description.
    for (RkGunneryTemplate* g : arms->getGunnerys().getRows())
        needText(g->name.getString() + "_NAME", "weapon.xml");
    for (RkTankTemplate* t : arms->getTanks().getRows())
        needText(t->name.getString() + "_NAME", "weapon.xml");
    for (RkSkillTemplate* s : RkSkillData::getRkSkillData()->getSkills().getRows()) {
        needText(s->name.getString() + "_NAME", "skill.xml");
        needText(s->name.getString() + "_DESC", "skill.xml");
    }
    std::vector<std::string> words;
    std::string numbers = RkConfigData::getRkConfigData()->getString("NUMBERS");
    // The words are separated by commas, so ten words mean nine commas, just as "a,b,c" has three
    // words and two commas.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), ','), 9) << "NUMBERS needs ten words";
    expectNoProblems();
}

// Complements the fixed key list: a key newly written in the sources is picked up by the scan
// without being added there. A capital literal that is not a text key has to be entered in the
// exception list, or this test reports it as a missing text.
TEST_F(SampleDataTest, TheTextTableHoldsEveryKeyWrittenInTheGamesSources) {
    const auto literals = capitalLiteralsIn(std::string(RK_SOURCE_DIR) + "/Classes");
    // With no literals the loop below would not run and the test would pass without having checked
    // anything.
    ASSERT_FALSE(literals.empty());
    const std::set<std::string> notKeys(std::begin(kCapitalLiteralsThatAreNotTextKeys),
                                        std::end(kCapitalLiteralsThatAreNotTextKeys));
    // The file in which the literal was first seen becomes the place named in the finding.
    for (const auto& [key, file] : literals) {
        if (!notKeys.count(key)) needText(key, file);
    }
    expectNoProblems();
}

// Works from codes to rows: the types that occur are collected in sets, and each expected code
// must be among them. Further types in the tables are not reported, but a new code that needs a
// row has to be added to these lists by hand.
TEST_F(SampleDataTest, EveryKindTheBattleKnowsIsPresent) {
    std::set<int> unitTypes;
    for (RkSoldierTemplate* unit : RkSoldierData::getRkSoldierData()->getSoldiers().getRows()) {
        unitTypes.insert(unit->type.get());
    }
    for (int type : {10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        EXPECT_TRUE(unitTypes.count(type)) << "unit type " << type;
    // Weapons, guns and tanks share one set, so a kind counts as present whichever of the three
    // tables supplies it.
    std::set<int> kinds;
    for (RkWeaponTemplate* w : RkArmamentData::getRkArmamentData()->getWeapons().getRows())
        kinds.insert(w->type.get());
    for (RkGunneryTemplate* g : RkArmamentData::getRkArmamentData()->getGunnerys().getRows())
        kinds.insert(g->type.get());
    for (RkTankTemplate* t : RkArmamentData::getRkArmamentData()->getTanks().getRows())
        kinds.insert(t->type.get());
    for (int kind : {1, 2, 3, 50, 51, 52, 101, 102, 1000, 2000, 301, 302, 401, 402, 403, 404}) {
        EXPECT_TRUE(kinds.count(kind)) << "weapon kind " << kind;
    }
    std::set<int> skillTypes;
    for (RkSkillTemplate* s : RkSkillData::getRkSkillData()->getSkills().getRows())
        skillTypes.insert(s->type.get());
    // The list has gaps: 10, 11, 22 and 23 are not in it, so no skill of those types is asked for.
    for (int type :
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28}) {
        EXPECT_TRUE(skillTypes.count(type)) << "skill type " << type;
    }
    // Skills some screens name directly.
    for (const char* name : {"SKILL_01", "SKILL_16", "SKILL_19", "SKILL_998"}) {
        EXPECT_NE(RkSkillData::getRkSkillData()->getSkills().getByName(name), nullptr) << name;
    }
    EXPECT_NE(RkArmamentData::getRkArmamentData()->getWeapons().getByName("WEAPON_DP-28"), nullptr);
    EXPECT_NE(RkAIData::getRkAIData()->getAI(10001), nullptr);  // the layout bunker's AI row
}

}  // namespace
