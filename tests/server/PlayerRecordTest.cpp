/*
 * Checks how costs are tested against a player's JSON record, how they are paid and how awards
 * change it, all without a server. Every test starts from a newly parsed record and from two small
 * game tables in a temporary directory. Costs and awards say what they mean by a type number, some
 * with a name or id beside it. Tank and hero awards also need the tables, which supply full names
 * and starting values.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TempDir.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

using player_record::Award;
using player_record::Cost;

// names and heads are comma-separated lists, filled here for hero awards only.
Award award(int type, const std::string& value, int num, const std::string& names = "",
            const std::string& heads = "") {
    return Award{type, value, num, names, heads};
}

const char kRecord[] = R"({
  "curr_oil": 80, "curr_ammos": 10, "diamond": 5, "curr_peoples": 980, "peoples_max": 1000,
  "medal": 3, "debris": 50,
  "moduels": [{"id": 13001, "state": 1}, {"id": 13002, "state": 0}],
  "buildings": [{"name": "BUILDING_HEADQUARTERS", "level": 3}],
  "superHeros": [{"id": 4, "name": "Zhang", "title": "SUPER_zhang_1001", "hp": 300}],
  "weapons": [{"name": "WEAPON_garand", "count": 2}, {"name": "TANK_sherman", "count": 1, "type": 402}]
})";

class PlayerRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(json_text::parse(kRecord, _record));
        ASSERT_TRUE(_dir.ok());
        std::ofstream(_dir.path() + "weapon.xml")
            << R"(<data><tanks><item name="TANK_sherman" type="402"/></tanks></data>)";
        std::ofstream(_dir.path() + "super.xml")
            << R"(<data><supers><item name="SUPER_li_1002" weapon_name="WEAPON_garand" peoples="1" )"
               R"(hp="250" def="8" speed="1.25" att="18" hit="75" ai_name="10000">)"
               R"(<skills><item name="SKILL_13" level="2"/></skills></item></supers></data>)";
    }

    rapidjson::Document _record;
    // Declared before _tables, which takes its path on construction. The XML files are written
    // later, in SetUp, so the tests rely on GameTables reading them after that.
    engine::TempDir _dir{"rk_record_test_"};
    GameTables _tables{_dir.path()};
};

TEST_F(PlayerRecordTest, CostsAreMetByTheGamesRules) {
    // missing lists the type of each unmet cost in the order given, repeats included. Amounts are
    // scaled and cut to whole numbers: at 0.5, 161 oil becomes 80, which is just held, while 22
    // ammo becomes 11 and only 10 are there. Building levels are not scaled, so level 3 suffices
    // even at 2.0. A hero's title must match in full, a module must have state 1, and types 4, 6
    // and 12 are unmet even for 0.
    const struct {
        std::vector<Cost> costs;
        float multiplier;
        std::vector<int> missing;
    } cases[] = {
        {{{1, "", 100}, {2, "", 50}}, 1.0f, {1, 2}},
        {{{1, "", 100}, {2, "", 50}}, 0.0f, {}},
        {{{1, "", 160}, {2, "", 21}}, 0.5f, {}},
        {{{1, "", 161}, {2, "", 22}}, 0.5f, {2}},
        {{{3, "", 5}, {13, "", 980}, {14, "", 3}}, 1.0f, {}},
        {{{5, "SUPER_zhang_1001", 0}, {5, "SUPER_zhang", 0}}, 1.0f, {5}},
        {{{11, "BUILDING_HEADQUARTERS", 3}, {11, "BUILDING_HEADQUARTERS", 4}}, 2.0f, {11}},
        {{{15, "13001", 0}, {15, "13002", 0}, {15, "x", 0}}, 1.0f, {15, 15}},
        {{{4, "", 1}, {6, "", 0}, {12, "", 0}}, 1.0f, {4, 6, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(player_record::missing(_record, c.costs, c.multiplier), c.missing)
            << json_text::write(_record);
    }
}

TEST_F(PlayerRecordTest, PayingTakesTheScaledAmountsOrNothing) {
    EXPECT_EQ(player_record::scaledAmount(7, 0.5f), 3);
    // The oil would suffice, but 11 ammo is more than the 10 held, so nothing at all is taken.
    EXPECT_FALSE(player_record::pay(_record, {{1, "", 50}, {2, "", 11}}, 1.0f));
    EXPECT_EQ(json_text::getInt(_record, "curr_oil"), 80);
    // Half of 50 and 11 is 25 and 5.5, cut to 5, which leaves 55 oil and 5 ammo.
    EXPECT_TRUE(player_record::pay(_record, {{1, "", 50}, {2, "", 11}}, 0.5f));
    EXPECT_EQ(json_text::getInt(_record, "curr_oil"), 55);
    EXPECT_EQ(json_text::getInt(_record, "curr_ammos"), 5);
}

TEST_F(PlayerRecordTest, AwardsGrowTheRecordAsTheGameGrantsThem) {
    player_record::applyAward(_record, award(13, "", 50), _tables);
    EXPECT_EQ(json_text::getInt(_record, "curr_peoples"), 1030);  // above the cap
    player_record::applyAward(_record, award(7, "WEAPON_garand", 3), _tables);
    player_record::applyAward(_record, award(7, "WEAPON_bazooka", 1), _tables);
    // A shortened tank name is completed from the table, so this adds 2 to the one TANK_sherman.
    // TANK_none has no match and adds no entry, and type 4 leaves the debris alone.
    player_record::applyAward(_record, award(9, "TANK_sher", 2), _tables);
    player_record::applyAward(_record, award(9, "TANK_none", 2), _tables);
    player_record::applyAward(_record, award(4, "", 9), _tables);
    EXPECT_EQ(json_text::getInt(_record, "debris"), 50);
    EXPECT_EQ(player_record::tankCount(_record, "TANK_sherman"), 3);
    ASSERT_EQ(_record["weapons"].Size(), 3u);
    EXPECT_EQ(json_text::getInt(_record["weapons"][0], "count"), 5);
    EXPECT_EQ(json_text::getString(_record["weapons"][2], "name"), "WEAPON_bazooka");

    // 13002 is in the record with state 0 and is raised to 1; 13005 is not and gets a new entry,
    // the third.
    player_record::applyAward(_record, award(15, "13002", 1), _tables);
    player_record::applyAward(_record, award(15, "13005", 1), _tables);
    EXPECT_EQ(player_record::moduleState(_record, 13002), 1);
    EXPECT_EQ(player_record::moduleState(_record, 13005), 1);
    player_record::raiseModuleState(_record, 13005, 2);
    // A lower state is ignored, so 13005 stays at 2.
    player_record::raiseModuleState(_record, 13005, 1);
    EXPECT_EQ(player_record::moduleState(_record, 13005), 2);
    EXPECT_EQ(_record["moduels"].Size(), 3u);
}

TEST_F(PlayerRecordTest, AHeroAwardMakesOneHeroPerNameAndHead) {
    // The names decide how many heroes are made, not the number 3, and the comma at the end adds
    // none. Ids go on from the highest held, 4, so Li gets 5. Each hero takes the table's 1 from
    // curr_peoples: 980 becomes 978.
    player_record::applyAward(_record, award(5, "SUPER_li", 3, "Li,Wu,", "a.png,b.png"), _tables);
    ASSERT_EQ(_record["superHeros"].Size(), 3u);
    // Refers into the array, which the next hero award may move, so it is read only before that.
    const rapidjson::Value& li = _record["superHeros"][1];
    EXPECT_EQ(json_text::getString(li, "name"), "Li");
    EXPECT_EQ(json_text::getString(li, "title"), "SUPER_li_1002");
    EXPECT_EQ(json_text::getString(li, "headImg"), "a.png");
    EXPECT_EQ(json_text::getInt(li, "id"), 5);
    EXPECT_EQ(json_text::getInt(li, "maxHp"), 250);
    EXPECT_EQ(json_text::getString(li["super_skills"][0], "name"), "SKILL_13");
    EXPECT_EQ(json_text::getString(_record["superHeros"][2], "name"), "Wu");
    EXPECT_EQ(json_text::getInt(_record, "curr_peoples"), 978);
    // The result message names no heroes, so such an award makes none.
    player_record::applyAward(_record, award(5, "SUPER_li", 1), _tables);
    EXPECT_EQ(_record["superHeros"].Size(), 3u);
}

TEST_F(PlayerRecordTest, StarsKeepTheBestAndInstancesCountEntries) {
    player_record::addBattleStar(_record, "G", "B", 2);
    // The lower result must not replace the 2 stars already earned.
    player_record::addBattleStar(_record, "G", "B", 1);
    player_record::addBattleStar(_record, "G", "C", 3);
    EXPECT_EQ(player_record::bestStars(_record, "G", "B"), 2);
    EXPECT_EQ(player_record::bestStars(_record, "G", "C"), 3);
    // B and C share one group entry, which the first star had to create.
    EXPECT_EQ(_record["battleGroups"].Size(), 1u);
    EXPECT_EQ(player_record::instanceCount(_record, "I"), 0);
    player_record::setInstanceCount(_record, "I", 2);
    EXPECT_EQ(player_record::instanceCount(_record, "I"), 2);
}

}  // namespace
