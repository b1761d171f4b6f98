/*
 * Pins the lookup rules of the data tables, which are not the same everywhere: some accept a name
 * prefix and return the first row in file order, others need the exact name or compare integer
 * ids. The fixture writes small files whose row order makes the two rules give different answers.
 * Name cases run through one dispatcher that reduces any row to its name, while ids, map lists and
 * skill levels have tests of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/RkAIData.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "tests/data/RkDataTestEnv.h"

namespace {

class DataLookupTest : public ::testing::Test {
protected:
    // Several files put a longer name before its own prefix, such as WEAPON_M10 before WEAPON_M1
    // and BUILDING_SOLDIER_X before BUILDING_SOLDIER. Sorting these rows would make a prefix
    // search and an exact one agree, and the cases would no longer tell them apart.
    void SetUp() override {
        env.writeAsset("xml/weapon.xml", RkDataTestEnv::file(R"(
<weapons>
  <item name="WEAPON_M10" type="2" hp="40"/>
  <item name="WEAPON_M1" type="1" hp="100"/>
  <item name="WEAPON_MG" type="101" hp="0"/>
</weapons>
<gunnerys><item name="GUNNERY_M2" type="301"/></gunnerys>
<tanks><item name="TANK_sherman" type="402" peoples="4"/></tanks>)"));
        env.writeAsset("xml/super.xml", RkDataTestEnv::file(R"(
<supers><item name="SUPER_li_1001" weapon_name="WEAPON_M1"/><item name="SUPER_li_5001"/></supers>)"));
        // The second row has a tank's name, so the same name can be looked up in both the soldier
        // table and the tank table.
        env.writeAsset("xml/soldier.xml", RkDataTestEnv::file(R"(
<soldiers><item name="SOLDIER_assault" type="11"/><item name="TANK_sherman" type="18"/></soldiers>)"));
        env.writeAsset("xml/skill.xml", RkDataTestEnv::file(R"(
<skills><item name="SKILL_01" type="1"/><item name="SKILL_012" type="2"/></skills>)"));
        env.writeAsset("xml/module.xml", RkDataTestEnv::file(R"(
<modules><item id="12" desc="twelve"/><item id="1" desc="one"/></modules>)"));
        env.writeAsset("xml/buildingUpgrade.xml", RkDataTestEnv::file(R"(
<build><item name="BUILDING_SOLDIER_X"/><item name="BUILDING_SOLDIER"/></build>)"));
        // Id 20001 is in both lists with different ranges, and 19999 is only in the second, so the
        // range that comes back reveals which list was searched.
        env.writeAsset("xml/ai.xml", RkDataTestEnv::file(R"(
<c_ai><item name="10011" range="1"/><item name="" range="2"/><item name="20001" range="3"/></c_ai>
<m_ai><item name="20001" range="4"/><item name="19999" range="5"/></m_ai>)"));
        // Goes to the writable directory, unlike the files above, because a later test checks that
        // this copy is the one loaded.
        env.writeWritable("pvpMap.xml", RkDataTestEnv::file(R"(
<pvp><item name="PVP_1X" lock_id="1"/><item name="PVP_1" lock_id="2"/></pvp>)"));
    }

    // Built anew for each test, as GoogleTest creates a new fixture object every time.
    RkDataTestEnv env;
};

struct NameCase {
    const char* table;
    const char* searched;
    const char* found;  // "" when nothing is found
};

// Finds a row in the table given by its label and returns the row's name, or an empty string when
// there is no row.
std::string found(const char* table, const std::string& name) {
    std::string t = table;
    // The parameter is auto because every table has its own row type; all they need in common is a
    // name field.
    auto nameOf = [](auto* row) { return row ? row->name.getString() : std::string(); };
    if (t == "weapon") return nameOf(RkArmamentData::getRkArmamentData()->getWeapon(name));
    if (t == "weapon exact")
        return nameOf(RkArmamentData::getRkArmamentData()->getWeapons().getByName(name));
    if (t == "gunnery") return nameOf(RkArmamentData::getRkArmamentData()->getGunnery(name));
    if (t == "tank") return nameOf(RkArmamentData::getRkArmamentData()->getTank(name));
    if (t == "super") return nameOf(RkSuperData::getRkSuperData()->getSuper(name));
    if (t == "soldier") return nameOf(RkSoldierData::getRkSoldierData()->getSoldier(name));
    if (t == "skill") return nameOf(RkSkillData::getRkSkillData()->getSkill(name));
    if (t == "building")
        return nameOf(RkBuildingData::getRkBuildingData()->getBuildingTemplate(name));
    if (t == "pvp") return nameOf(RkPvpBattleData::getRkPvpBattleData()->getBattleItem(name));
    // A mistyped label must fail the test. An empty string here would pass in the cases that
    // expect nothing to be found.
    return "?";
}

TEST_F(DataLookupTest, NameLookupsFollowTheirRule) {
    // Adding "exact" to the weapon label skips getWeapon and asks the list itself, so WEAPON_M1
    // finds its own row there but WEAPON_M10 through getWeapon. The two skill names give the same
    // result under either rule.
    const NameCase cases[] = {
        {"weapon", "WEA", "WEAPON_M10"},             // a short prefix: the first row in file order
        {"weapon", "WEAPON_M1", "WEAPON_M10"},       // prefix rule: M10 comes first
        {"weapon", "WEAPON_M100", ""},               // longer than any row
        {"weapon", "", ""},                          // an empty name finds nothing
        {"weapon exact", "WEAPON_M1", "WEAPON_M1"},  // owned records compare exactly
        {"weapon exact", "WEAPON_M", ""},
        {"gunnery", "GUNNERY", "GUNNERY_M2"},
        {"tank", "TANK_sher", "TANK_sherman"},
        {"tank", "", ""},
        {"super", "SUPER_li", "SUPER_li_1001"},
        {"super", "SUPER_li_5", "SUPER_li_5001"},
        {"soldier", "TANK_sherman", "TANK_sherman"},
        {"skill", "SKILL_01", "SKILL_01"},
        {"skill", "SKILL_012", "SKILL_012"},
        {"building", "BUILDING_SOLDIER", "BUILDING_SOLDIER"},  // exact, not the first prefix match
        {"building", "BUILDING_SOL", ""},
        {"pvp", "PVP_1", "PVP_1"},
        {"pvp", "PVP", ""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(found(c.table, c.searched), c.found) << c.table << " '" << c.searched << "'";
    }
}

TEST_F(DataLookupTest, IdLookupsCompareIntegers) {
    RkModuelData* modules = RkModuelData::getRkModuelData();
    // Row 12 comes first in the file, so comparing ids as text prefixes would return "twelve" for
    // id 1.
    ASSERT_NE(modules->getParent(1), nullptr);
    EXPECT_EQ(modules->getParent(1)->desc.getString(), "one");
    EXPECT_EQ(modules->getParent(12)->desc.getString(), "twelve");
    EXPECT_EQ(modules->getParent(2), nullptr);

    struct AICase {
        int id;
        // Can double as the mark for "no row" because every row in the file has a range from 1 to
        // 5.
        int range;  // 0 when no row
    };
    const AICase cases[] = {
        {10011, 1}, {0, 2},  // an empty "name" reads 0
        {19999, 0},          // only in m_ai, but 19999 is served by c_ai
        {20001, 4},          // 20000 and up come from m_ai, not the c_ai row
        {10012, 0},
    };
    RkAIData* ai = RkAIData::getRkAIData();
    for (const AICase& c : cases) {
        RkAITemplate* row = ai->getAI(c.id);
        EXPECT_EQ(row ? row->range.get() : 0, c.range) << c.id;
    }
}

TEST_F(DataLookupTest, PvpMapsComeFromTheWritableCopyAndAreListedOnce) {
    RkPvpBattleData* pvp = RkPvpBattleData::getRkPvpBattleData();
    EXPECT_NE(pvp->getFilePath().getString().find("writable/pvpMap.xml"), std::string::npos);
    std::vector<RkPVPBattleItem*> out;
    // Id 2 is given twice but its map is listed once, and 7 matches no row, so four ids give two
    // maps. The order comes from the table: lock_id 1 stands before 2.
    pvp->getBattleItems({2, 2, 7, 1}, out);
    // Must stop the test on failure, since the lines below index into the list.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->name.getString(), "PVP_1X");  // table order, not id order
    EXPECT_EQ(out[1]->name.getString(), "PVP_1");
}

// Uses an environment of its own instead of the fixture, because it needs a different skill.xml.
TEST(SkillLevelFigures, ComeFromTheRowOfThatLevelAndAreNoneWithoutOne) {
    RkDataTestEnv env;
    // Within one level all the figures differ, so a getter that reads the wrong attribute is
    // caught. The skill's own hp of 999 would show up if a missing level fell back to it.
    env.writeAsset("xml/skill.xml", RkDataTestEnv::file(R"(
<skills><item name="SKILL_9" type="3" hp="999">
  <level>
    <item level="1" hp="10" def="2" speed="0.5" dodge="3" att="4" hit="5" att_angle="6" oil="7"
          ammos="8" duration="9" detect_range="1.5"/>
    <item level="2" hp="20" def="12" speed="1.25" dodge="13" att="14" hit="15" att_angle="16"
          oil="17" ammos="18" duration="19" detect_range="2.75"/>
  </level>
</item></skills>)"));
    RkSkillTemplate* skill = RkSkillData::getRkSkillData()->getSkill("SKILL_9");
    ASSERT_NE(skill, nullptr);
    // Filled by position, and the order is not that of the XML: speed and detect come last. The
    // range field holds what getAttRange returns, which is the att_angle attribute.
    struct Case {
        int level;
        int hp, def, dodge, att, hit, range, oil, ammos, duration;
        float speed, detect;
    };
    const Case cases[] = {
        {1, 10, 2, 3, 4, 5, 6, 7, 8, 9, 0.5f, 1.5f},
        {2, 20, 12, 13, 14, 15, 16, 17, 18, 19, 1.25f, 2.75f},
        {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.f, 0.f},  // no row: not the skill's own "hp"
    };
    for (const Case& c : cases) {
        // Adds the level to every failure message in the block, as the checks themselves do not
        // print it.
        SCOPED_TRACE(c.level);
        EXPECT_EQ(skill->getHp(c.level), c.hp);
        EXPECT_EQ(skill->getDef(c.level), c.def);
        EXPECT_EQ(skill->getDodge(c.level), c.dodge);
        EXPECT_EQ(skill->getAtt(c.level), c.att);
        EXPECT_EQ(skill->getHit(c.level), c.hit);
        EXPECT_EQ(skill->getAttRange(c.level), c.range);
        EXPECT_EQ(skill->getOil(c.level), c.oil);
        EXPECT_EQ(skill->getAmmos(c.level), c.ammos);
        EXPECT_EQ(skill->getDuration(c.level), c.duration);
        EXPECT_FLOAT_EQ(skill->getSpeed(c.level), c.speed);
        EXPECT_FLOAT_EQ(skill->getDetectRange(c.level), c.detect);
    }
}

}  // namespace
