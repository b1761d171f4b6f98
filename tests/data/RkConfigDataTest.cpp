/*
 * Checks the text table read from xml/config.xml, which maps a string key to a display text, and
 * the fixed tables that turn numeric type codes into such keys. A lookup by type code takes two
 * steps, code to key and key to text, so code 3 becomes GAME_MONEY and then "Gold". The table is
 * one shared instance that reads its file when it is created, so a case must write the file before
 * its first getRkConfigData call. The key tables are static functions and are tested without a
 * fixture or a file.
 */
#include "Classes/data/RkConfigData.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/data/RkDataBaseTestDir.h"

namespace {

// Adds nothing to the base. It gives the cases their own suite name, while the inherited SetUp
// builds a new environment for each of them.
class RkConfigDataTest : public RkDataBaseTestDir {};

// Seven rows: the one tagged "row" counts like those tagged "s" and repeats the key GAME_MONEY to
// test duplicates. EMPTY has no value attribute at all.
const char* kConfig =
    "<config version=\"4\"><strings>"
    "<s name=\"GAME_MONEY\" value=\"Gold\"/>"
    "<row name=\"GAME_MONEY\" value=\"Second\"/>"
    "<s name=\"1001_NAME\" value=\"Ivan\"/>"
    "<s name=\"1001_DESC\" value=\"A sniper\"/>"
    "<s name=\"BUILDING_SKILL\" value=\"Staff\"/>"
    "<s name=\"TANK_HEAVY\" value=\"Heavy tank\"/>"
    "<s name=\"EMPTY\"/>"
    "</strings></config>";

TEST_F(RkConfigDataTest, TextLookupsAreExactAndFirstWins) {
    writeAsset("xml/config.xml", kConfig);
    RkConfigData* config = RkConfigData::getRkConfigData();
    EXPECT_EQ(RkConfigData::getRkConfigData(), config);
    EXPECT_EQ(config->getVersion(), "4");
    // The duplicate GAME_MONEY is kept as a row, hence 7 and not 6; it just never wins a lookup.
    EXPECT_EQ(config->getRows().size(), 7u);

    // A key must match in full: one letter less or one more finds nothing. An unknown key, a row
    // without a value and an empty key all read as an empty text, so a caller cannot tell them
    // apart by the result.
    EXPECT_EQ(config->getString("GAME_MONEY"), "Gold");
    EXPECT_EQ(config->getString("GAME_MONE"), "");
    EXPECT_EQ(config->getString("GAME_MONEYX"), "");
    EXPECT_EQ(config->getString("EMPTY"), "");
    EXPECT_EQ(config->getString(""), "");

    // Emptied first because the next check compares the whole log, not just a part of it.
    engine::LogCapture::clear();
    // The id gets the suffix _NAME before the lookup, as the logged key shows. The description
    // lookup below uses _DESC and must log nothing.
    EXPECT_EQ(config->getStringForName("1001"), "Ivan");
    EXPECT_EQ(engine::LogCapture::text(), "RkConfigData getString key:1001_NAME\n");
    engine::LogCapture::clear();
    EXPECT_EQ(config->getStringForDesc("1001"), "A sniper");
    EXPECT_EQ(engine::LogCapture::text(), "");

    // These go through the key tables: 3 gives GAME_MONEY, 6 gives BUILDING_SKILL and 401 gives
    // TANK_HEAVY. A code that leads to no text, such as 99, ends as an empty string.
    EXPECT_EQ(config->getGameObjectTypeString(3), "Gold");
    EXPECT_EQ(config->getBuildingTypeString(6), "Staff");
    EXPECT_EQ(config->getTankTypeString(401), "Heavy tank");
    EXPECT_EQ(config->getSoldierTypeString(99), "");
}

TEST_F(RkConfigDataTest, MissingOrMalformedTableGivesEmptyTexts) {
    // The empty entry stands for a missing file, since nothing is written on that pass. The second
    // text never closes its "strings" element, so it fails to parse.
    for (const char* text : {"", "<config><strings><s name=\"A\" value=\"x\"></config>"}) {
        if (*text) writeAsset("xml/config.xml", text);
        engine::LogCapture::clear();
        RkConfigData* config = RkConfigData::getRkConfigData();
        EXPECT_TRUE(engine::LogCapture::contains("file load error! xml/config.xml "));
        EXPECT_TRUE(config->getRows().empty());
        EXPECT_EQ(config->getString("A"), "");
        EXPECT_EQ(config->getGameObjectTypeString(3), "");
        // Without this the second pass would get the instance left by the first, no new load would
        // happen, and the cleared log would lack the expected error line.
        RkConfigData::destroyRkConfigData();
    }
}

// One expected result: the static function to call, the code to pass and the key it must return.
// An empty key means the code is unknown to that table.
struct KeyCase {
    std::string (*table)(int);
    int code;
    const char* key;
};

TEST(RkConfigDataKeys, TypeCodeTables) {
    // Each table has its own code range, and the rows just outside it pin the limits. For example
    // 301 is a gunnery code and gives an empty key as a soldier code, and soldier code 2 falls in
    // the gap between 1 and 10.
    const KeyCase cases[] = {
        {RkConfigData::getRkGameObjectTypeToString, 1, "GAME_OIL"},
        {RkConfigData::getRkGameObjectTypeToString, 2, "GAME_AMMOS"},
        {RkConfigData::getRkGameObjectTypeToString, 3, "GAME_MONEY"},
        {RkConfigData::getRkGameObjectTypeToString, 4, "GAME_WEAPONDEBRIS"},
        {RkConfigData::getRkGameObjectTypeToString, 5, "GAME_SUPER"},
        {RkConfigData::getRkGameObjectTypeToString, 6, "GAME_SOLDIER"},
        {RkConfigData::getRkGameObjectTypeToString, 7, "GAME_WEAPON"},
        {RkConfigData::getRkGameObjectTypeToString, 8, "GAME_GUNNERY"},
        {RkConfigData::getRkGameObjectTypeToString, 9, "GAME_TANK"},
        {RkConfigData::getRkGameObjectTypeToString, 10, "GAME_SKILL"},
        {RkConfigData::getRkGameObjectTypeToString, 11, "GAME_BUILDING"},
        {RkConfigData::getRkGameObjectTypeToString, 12, "GAME_PARENT_LOCK"},
        {RkConfigData::getRkGameObjectTypeToString, 13, "GAME_PEOPLES"},
        {RkConfigData::getRkGameObjectTypeToString, 14, "GAME_MEDAL"},
        {RkConfigData::getRkGameObjectTypeToString, 15, "GAME_UNLOCK"},
        {RkConfigData::getRkGameObjectTypeToString, 0, ""},
        {RkConfigData::getRkGameObjectTypeToString, 16, ""},
        {RkConfigData::getRkBuildingTypeToString, 1, "BUILDING_HEADQUARTERS"},
        {RkConfigData::getRkBuildingTypeToString, 2, "BUILDING_SUPER"},
        {RkConfigData::getRkBuildingTypeToString, 3, "BUILDING_SOLDIER"},
        {RkConfigData::getRkBuildingTypeToString, 4, "BUILDING_WEAPON"},
        {RkConfigData::getRkBuildingTypeToString, 5, "BUILDING_GUNNERY_AND_TANK"},
        {RkConfigData::getRkBuildingTypeToString, 6, "BUILDING_SKILL"},
        {RkConfigData::getRkBuildingTypeToString, 7, "BUILDING_HOSPITAL"},
        {RkConfigData::getRkBuildingTypeToString, 8, "BUILDING_HISTORY"},
        {RkConfigData::getRkBuildingTypeToString, 0, ""},
        {RkConfigData::getRkSoldierTypeToString, 1, "SOLDIER_SUPER"},
        {RkConfigData::getRkSoldierTypeToString, 10, "SOLDIER_ROCKETTUBE"},
        {RkConfigData::getRkSoldierTypeToString, 11, "SOLDIER_ASSAULT"},
        {RkConfigData::getRkSoldierTypeToString, 12, "SOLDIER_GUNNERY"},
        {RkConfigData::getRkSoldierTypeToString, 13, "SOLDIER_MACHINE_GUN"},
        {RkConfigData::getRkSoldierTypeToString, 14, "SOLDIER_ANTIAIRCRAFT_MACHINE_GUN"},
        {RkConfigData::getRkSoldierTypeToString, 15, "SOLDIER_ARCHIBALD"},
        {RkConfigData::getRkSoldierTypeToString, 16, "SOLDIER_MEDICAL"},
        {RkConfigData::getRkSoldierTypeToString, 17, "SOLDIER_SAPPER"},
        {RkConfigData::getRkSoldierTypeToString, 2, ""},
        {RkConfigData::getRkSoldierTypeToString, 301, ""},
        {RkConfigData::getRkGunneryTypeToString, 301, "GUNNERY_MORTAR"},
        {RkConfigData::getRkGunneryTypeToString, 302, "GUNNERY_FLAT_TRAJECTORY_GUN"},
        {RkConfigData::getRkGunneryTypeToString, 401, ""},
        {RkConfigData::getRkTankTypeToString, 401, "TANK_HEAVY"},
        {RkConfigData::getRkTankTypeToString, 402, "TANK_MIDDLE"},
        {RkConfigData::getRkTankTypeToString, 403, "TANK_MOBILE_ARTILLERY"},
        {RkConfigData::getRkTankTypeToString, 404, "TANK_KATYUSHA"},
        {RkConfigData::getRkTankTypeToString, 405, ""},
    };
    // The code is added to the failure message because one assertion serves all the rows.
    for (const auto& c : cases) EXPECT_EQ(c.table(c.code), c.key) << c.code;

    EXPECT_EQ(RkConfigData::getRkGameObjectType("GAME_MONEY"), 3);
    // Runs every object code through both directions, so a key changed in one table but not in the
    // other shows up here.
    for (int code = 1; code <= 15; ++code) {
        EXPECT_EQ(
            RkConfigData::getRkGameObjectType(RkConfigData::getRkGameObjectTypeToString(code)),
            code);
    }
    // The reverse lookup needs the exact key and returns -1 otherwise, which cannot be mistaken
    // for a code from 1 to 15. Keys of other tables, such as BUILDING_SKILL, are refused too.
    EXPECT_EQ(RkConfigData::getRkGameObjectType("GAME_MONEYX"), -1);
    EXPECT_EQ(RkConfigData::getRkGameObjectType(""), -1);
    EXPECT_EQ(RkConfigData::getRkGameObjectType("BUILDING_SKILL"), -1);
}

}  // namespace
