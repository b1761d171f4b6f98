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
        env.writeAsset("xml/soldier.xml", RkDataTestEnv::file(R"(
<soldiers><item name="SOLDIER_assault" type="11"/><item name="TANK_sherman" type="18"/></soldiers>)"));
        env.writeAsset("xml/skill.xml", RkDataTestEnv::file(R"(
<skills><item name="SKILL_01" type="1"/><item name="SKILL_012" type="2"/></skills>)"));
        env.writeAsset("xml/module.xml", RkDataTestEnv::file(R"(
<modules><item id="12" desc="twelve"/><item id="1" desc="one"/></modules>)"));
        env.writeAsset("xml/buildingUpgrade.xml", RkDataTestEnv::file(R"(
<build><item name="BUILDING_SOLDIER_X"/><item name="BUILDING_SOLDIER"/></build>)"));
        env.writeAsset("xml/ai.xml", RkDataTestEnv::file(R"(
<c_ai><item name="10011" range="1"/><item name="" range="2"/><item name="20001" range="3"/></c_ai>
<m_ai><item name="20001" range="4"/><item name="19999" range="5"/></m_ai>)"));
        env.writeWritable("pvpMap.xml", RkDataTestEnv::file(R"(
<pvp><item name="PVP_1X" lock_id="1"/><item name="PVP_1" lock_id="2"/></pvp>)"));
    }

    RkDataTestEnv env;
};

struct NameCase {
    const char* table;
    const char* searched;
    const char* found;  // "" when nothing is found
};

std::string found(const char* table, const std::string& name) {
    std::string t = table;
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
    return "?";
}

TEST_F(DataLookupTest, NameLookupsFollowTheirRule) {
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
    ASSERT_NE(modules->getParent(1), nullptr);
    EXPECT_EQ(modules->getParent(1)->desc.getString(), "one");
    EXPECT_EQ(modules->getParent(12)->desc.getString(), "twelve");
    EXPECT_EQ(modules->getParent(2), nullptr);

    struct AICase {
        int id;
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
    pvp->getBattleItems({2, 2, 7, 1}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->name.getString(), "PVP_1X");  // table order, not id order
    EXPECT_EQ(out[1]->name.getString(), "PVP_1");
}

}  // namespace
