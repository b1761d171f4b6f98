/*
 * Checks how the level tables of the weapon, hero and merit data turn a figure into a level, rank
 * or row. The tests write their XML through RkDataTestEnv before they fetch the data object, so
 * the rows are in place when the table is asked. The lookups differ in direction and in what
 * happens past the last row: some answer one level more, others stay at the last one. Empty or
 * absent tables are covered too, since callers still get a usable level or an untouched row
 * pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkSuperData.h"
#include "tests/data/RkDataTestEnv.h"

namespace {

// GoogleTest builds a new fixture object for each test, so env and the assets written through it
// belong to one test alone.
class LevelTablesTest : public ::testing::Test {
protected:
    RkDataTestEnv env;
};

// Attack rows rise and hit rows fall, so "reaches" is read in opposite directions. Attack 101 is
// past 100 but within 200, giving level 2, while 201 is past both rows and gives 3. Hit 70 is
// below 90 but still meets 60, giving level 2, while 50 meets neither and gives 3.
TEST_F(LevelTablesTest, WeaponLevelsTakeTheFirstRowThatReachesElseOneMore) {
    env.writeAsset("xml/weapon.xml", RkDataTestEnv::file(R"(
<weapons><item name="WEAPON_A" att="150" att_angle="250" hit="70" speed="3.5"/></weapons>
<att_level><item level="1" value="100"/><item level="2" value="200"/></att_level>
<att_range_level/>
<hit_level><item level="1" value="90"/><item level="2" value="60"/></hit_level>)"));
    RkArmamentData* data = RkArmamentData::getRkArmamentData();
    struct Case {
        const char* table;
        int figure;
        int level;
    };
    const Case cases[] = {
        {"att", 100, 1},   {"att", 101, 2}, {"att", 200, 2}, {"att", 201, 3}, {"att", -5, 1},
        {"range", 999, 1},  // an empty table gives 1
        {"hit", 95, 1},    {"hit", 90, 1},  {"hit", 70, 2},  {"hit", 60, 2},  {"hit", 50, 3},
    };
    for (const Case& c : cases) {
        // The copy into std::string makes the comparisons below compare text instead of pointers.
        std::string t = c.table;
        // Names other than "att" and "range" fall through to the hit table, so a case for a
        // further table needs its own branch here.
        int got = t == "att"     ? data->getWeaponAttLevel(c.figure)
                  : t == "range" ? data->getWeaponAttRangeLevel(c.figure)
                                 : data->getWeaponHitLevel(c.figure);
        EXPECT_EQ(got, c.level) << c.table << " " << c.figure;
    }
    // The XML has no weight table at all, and that answers like an empty one: level 1 whatever the
    // weight.
    EXPECT_EQ(data->getWeaponWeightLevel(0.f), 1);
    EXPECT_EQ(data->getWeaponWeightLevel(1000.f), 1);

    // The template answers from its own row through the same tables: attack 150 lies between 100
    // and 200, and hit 70 between 90 and 60, so both give level 2.
    RkWeaponTemplate* weapon = data->getWeapon("WEAPON_A");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->getAttLevel(), 2);
    EXPECT_EQ(weapon->getAttRangeLevel(), 1);
    EXPECT_EQ(weapon->getHitLevel(), 2);
    EXPECT_EQ(weapon->getWeightLevel(), 1);
}

// The tested edges are 4999 to 5000 and 9999 to 10000, where the type steps from 0 to 1 and from 1
// to 2. A name with no underscore, or with nothing after the last one, counts as type 0.
TEST_F(LevelTablesTest, HeroTypeFollowsTheNumberAfterTheLastUnderscore) {
    env.writeAsset("xml/super.xml", RkDataTestEnv::file(R"(
<supers>
  <item name="SUPER_a_4999"/><item name="SUPER_b_5000"/><item name="SUPER_c_9999"/>
  <item name="SUPER_d_10000"/><item name="SUPERE"/><item name="S"/><item name="SUPER_f_"/>
</supers>
<att_level><item level="1" value="30"/><item level="2" value="60"/></att_level>)"));
    RkSuperData* data = RkSuperData::getRkSuperData();
    struct Case {
        const char* name;
        int superType;
    };
    // The entries stand in the order of the XML rows, because the loop below pairs them by index.
    const Case cases[] = {{"SUPER_a_4999", 0},  {"SUPER_b_5000", 1}, {"SUPER_c_9999", 1},
                          {"SUPER_d_10000", 2}, {"SUPERE", 0},       {"S", 0},
                          {"SUPER_f_", 0}};
    const auto& rows = data->getSupers().getRows();
    // This must stop the test on a mismatch, since further rows would read past the end of cases.
    ASSERT_EQ(rows.size(), 7u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->name.getString(), cases[i].name);
        EXPECT_EQ(rows[i]->getSuperType(), cases[i].superType) << cases[i].name;
    }
    std::vector<RkSuperTemplate*> advanced;
    // Two is the number of type 1 rows, 5000 and 9999; the type 2 row is not counted in.
    data->getAdvancedSoldiers(advanced);
    EXPECT_EQ(advanced.size(), 2u);
    // Here too a figure equal to a row's value belongs to that row, and 61, past the last value of
    // 60, gives one level more.
    EXPECT_EQ(data->getAttLevel(60), 2);
    EXPECT_EQ(data->getAttLevel(61), 3);
}

// The political department reads the limits and odds of recruitment and
// a cost ladder per kind from the three elements of super.xml.
TEST_F(LevelTablesTest, RecruitmentLimitsAndCostLaddersOfTheHeroTable) {
    // The limits are attributes of each element, and the ladder steps are its nested items. Steps
    // may leave gaps: the first ladder has levels 1 and 3 but no 2.
    env.writeAsset("xml/super.xml", RkDataTestEnv::file(R"(
<supers><item name="SUPER_a_1001"/></supers>
<take_consume max_level="3" max_free_count="1">
  <item level="1"><item type="1" num="100"/></item>
  <item level="3"><item type="1" num="400"/><item type="2" num="100"/></item>
</take_consume>
<take_consume_advanced max_level="4" max_free_count="2" hit_probability="20" max_failure_times="5">
  <item level="1"><item type="3" num="50"/></item>
</take_consume_advanced>
<easter_consume max_level="2"><item level="2"><item type="14" num="60"/></item></easter_consume>)"));
    RkSuperData* data = RkSuperData::getRkSuperData();
    struct Limit {
        const char* what;
        int value;
        int expected;
    };
    // Apart from the 2 shared by the advanced free count and the easter level, the values all
    // differ, so a limit read from the wrong attribute shows up.
    const Limit limits[] = {
        {"take max_level", data->take_max_level.get(), 3},
        {"take max_free_count", data->take_max_free_count.get(), 1},
        {"advanced max_level", data->advanced_max_level.get(), 4},
        {"advanced max_free_count", data->advanced_max_free_count.get(), 2},
        {"advanced hit_probability", data->advanced_hit_probability.get(), 20},
        {"advanced max_failure_times", data->advanced_max_failure_times.get(), 5},
        {"easter max_level", data->easter_max_level.get(), 2},
    };
    for (const Limit& l : limits) EXPECT_EQ(l.value, l.expected) << l.what;

    const auto& take = data->getTakeConsume().getRows();
    ASSERT_EQ(take.size(), 2u);
    // Index 1 holds level 3, so a step's level must be read from the row and not worked out from
    // its position.
    EXPECT_EQ(take[1]->level.get(), 3);
    ASSERT_EQ(take[1]->consumes.size(), 2u);
    EXPECT_EQ(take[1]->consumes.at(0)->num.get(), 400);
    EXPECT_EQ(take[1]->consumes.at(1)->type.get(), 2);
    ASSERT_EQ(data->getTakeConsumeAdvanced().size(), 1u);
    EXPECT_EQ(data->getTakeConsumeAdvanced().at(0)->consumes.at(0)->type.get(), 3);
    ASSERT_EQ(data->getEasterConsume().size(), 1u);
    EXPECT_EQ(data->getEasterConsume().at(0)->level.get(), 2);
    // Ladder steps and costs use the same item tag as heroes, so only the items under supers may
    // be counted.
    EXPECT_EQ(data->getSupers().size(), 1u) << "the ladders are not heroes";
}

// An absent element reads as 0 and an empty ladder, so a caller cannot tell it from a limit
// written as 0.
TEST_F(LevelTablesTest, AHeroTableWithoutRecruitmentElementsReadsNoLimits) {
    env.writeAsset("xml/super.xml",
                   RkDataTestEnv::file(R"(<supers><item name="SUPER_a_1001"/></supers>)"));
    RkSuperData* data = RkSuperData::getRkSuperData();
    for (int limit : {data->take_max_level.get(), data->take_max_free_count.get(),
                      data->advanced_max_level.get(), data->advanced_max_free_count.get(),
                      data->advanced_hit_probability.get(), data->advanced_max_failure_times.get(),
                      data->easter_max_level.get()}) {
        EXPECT_EQ(limit, 0);
    }
    EXPECT_TRUE(data->getTakeConsume().empty());
    EXPECT_TRUE(data->getTakeConsumeAdvanced().empty());
    EXPECT_TRUE(data->getEasterConsume().empty());
}

// Adds a filled merit table to the base fixture. SetUp runs before the test body, so the file
// exists by the time the body fetches the data.
class MeritTest : public LevelTablesTest {
protected:
    void SetUp() override {
        env.writeAsset("xml/merit.xml", RkDataTestEnv::file(R"(
<merit><item name="MERIT_1" merit_num="100"/></merit>
<levelUp><item level="1" hit="10"/><item level="2" hit="30"/><item level="3" hit="60"/></levelUp>
<superLevelUp hit="1" kill="5"><item level="1" hit="20"/><item level="2" hit="60"/></superLevelUp>
<user_level><item level="1" name="Private" value="0"/><item level="2" name="Corporal" value="100"/>
  <item level="3" name="Sergeant" value="300"/></user_level>
<suppress time="3" range="120"><item level="1" suppress="0.5"/><item level="2" suppress="1.5"/></suppress>)"));
    }
};

// A hit row's value is the last count that still belongs to its level, while a rank's value is the
// first that earns it. That is why 10 hits stay at level 1 but 300 is already Sergeant.
TEST_F(MeritTest, LevelsRanksAndSuppression) {
    RkMeritData* merit = RkMeritData::getRkMeritData();
    EXPECT_EQ(merit->getLevelByHit(0), 1);
    EXPECT_EQ(merit->getLevelByHit(10), 1);
    EXPECT_EQ(merit->getLevelByHit(11), 2);
    EXPECT_EQ(merit->getLevelByHit(1000), 3);  // the last level, not one more
    // The reverse lookup gives the value of the level before: level 3 starts after the 30 of level
    // 2. Level 1 has none before it and level 9 does not exist, so both give 0.
    EXPECT_EQ(merit->getHitCountByLevel(1), 0);
    EXPECT_EQ(merit->getHitCountByLevel(3), 30);
    EXPECT_EQ(merit->getHitCountByLevel(9), 0);
    EXPECT_EQ(merit->getSuperLevel(10, 2), 1);  // 10 + 2 x 5 = 20
    EXPECT_EQ(merit->getSuperLevel(11, 2), 2);
    EXPECT_EQ(merit->getSuperLevel(100, 100), 2);
    EXPECT_EQ(merit->getUserLevelName(299), "Corporal");
    EXPECT_EQ(merit->getUserLevelName(300), "Sergeant");
    // A figure below the first rank's 0 gives an empty name.
    EXPECT_EQ(merit->getUserLevelName(-1), "");
    EXPECT_EQ(merit->suppressRange.get(), 120);

    // The answer comes in two parts, the return value and the row. 0.2 is below the first row's
    // 0.5 and leaves the row null.
    RkMeritSuppress* row = nullptr;
    EXPECT_FALSE(merit->getSuppress(0.2f, row));
    EXPECT_EQ(row, nullptr);
    // 1.0 lies between 0.5 and 1.5, so the row is set although the result is false; callers must
    // not take false to mean there is no row. Only 2.0, past the last row, gives true here.
    EXPECT_FALSE(merit->getSuppress(1.0f, row));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->level.get(), 1);
    EXPECT_TRUE(merit->getSuppress(2.0f, row));
    EXPECT_EQ(row->level.get(), 2);
}

// Uses the base fixture, so no merit.xml is written. Levels fall back to 1, not 0, and the row
// pointer stays null.
TEST_F(LevelTablesTest, AnEmptyMeritTableAnswersLevelOne) {
    RkMeritData* merit = RkMeritData::getRkMeritData();
    EXPECT_EQ(merit->getLevelByHit(50), 1);
    EXPECT_EQ(merit->getSuperLevel(5, 5), 1);
    RkMeritSuppress* row = nullptr;
    EXPECT_FALSE(merit->getSuppress(9.f, row));
    EXPECT_EQ(row, nullptr);
}

}  // namespace
