/*
 * Tests how a soldier template row turns its XML attributes and its weapon into a type, hit
 * points, lists and a battle AI. The fixture writes small weapon, AI and soldier tables before a
 * test asks for a row, and the tests then change that row in place through its pointer. Fakes
 * stand in for the player's stock and for the AI maker, recording what the row asks of them. The
 * weapon matters throughout: it sets the type, and the type in turn chooses the AI.
 */
#include <gtest/gtest.h>

#include "Classes/data/RkAIData.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "engine/Log.h"
#include "tests/data/RkDataFakes.h"
#include "tests/data/RkDataTestEnv.h"

namespace {

// The five soldiers cover a light weapon, two heavy ones, a weapon name without a row and no
// weapon at all. WEAPON_sniper and WEAPON_tool are carried by nobody in the table and are equipped
// by the tests.
class SoldierBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeAsset("xml/weapon.xml", RkDataTestEnv::file(R"(
<weapons>
  <item name="WEAPON_rifle" type="1" hp="20"/><item name="WEAPON_sniper" type="2" hp="5"/>
  <item name="WEAPON_mg" type="101" hp="40"/><item name="WEAPON_aa" type="102" hp="30"/>
  <item name="WEAPON_tool" type="5" hp="1"/>
</weapons>)"));
        env.writeAsset("xml/ai.xml", RkDataTestEnv::file(R"(
<c_ai><item name="10001" range="200"/></c_ai><m_ai><item name="20001" range="400"/></m_ai>)"));
        env.writeAsset("xml/soldier.xml", RkDataTestEnv::file(R"(
<soldiers>
  <item name="SOLDIER_rifle" type="10" weapon_name="WEAPON_rifle" hp="100" ai_name="10001">
    <skills><item name="SKILL_01" level="2"/></skills>
    <smdList><item mapId="3"/><item mapId="5"/></smdList>
    <render><item img="LayerA.csb"/><item img="LayerB.csb"/></render>
    <shopping><item type="2" num="10"/></shopping>
  </item>
  <item name="SOLDIER_mg" type="13" weapon_name="WEAPON_mg" hp="100" ai_name="10001"/>
  <item name="SOLDIER_aa" type="15" weapon_name="WEAPON_aa" hp="100" ai_name="10001"/>
  <item name="SOLDIER_none" type="16" weapon_name="WEAPON_missing" hp="70" ai_name="999"/>
  <item name="SOLDIER_bare" type="17" hp="60" ai_name="10001"/>
</soldiers>)"));
    }

    // Returns the row held by the shared soldier data, not a fresh soldier, so a change made
    // through the pointer is seen by later lookups of the same row within the test.
    RkSoldierTemplate* soldier(const char* name) {
        return RkSoldierData::getRkSoldierData()->getSoldier(name);
    }

    RkDataTestEnv env;
};

TEST_F(SoldierBaseTest, TypeFollowsTheEquippedWeapon) {
    // The table says type 10; the rifle's weapon type 1 turns it into 11, so the XML value alone
    // does not decide the result.
    EXPECT_EQ(soldier("SOLDIER_rifle")->type.get(), 11);  // weapon type 1
    EXPECT_EQ(soldier("SOLDIER_mg")->type.get(), 13);     // 101
    // Here too the weapon wins: the row says 15 and weapon type 102 makes it 14.
    EXPECT_EQ(soldier("SOLDIER_aa")->type.get(), 14);     // 102
    EXPECT_EQ(soldier("SOLDIER_none")->type.get(), 16);   // no weapon row keeps "type"
    EXPECT_EQ(soldier("SOLDIER_bare")->type.get(), 17);   // no weapon at all

    // Setting weapon_name is enough to update type; no further call is needed. A weapon type
    // without a mapping leaves the last derived value in place and does not go back to the 17 from
    // the table.
    RkSoldierTemplate* unit = soldier("SOLDIER_bare");
    unit->weapon_name.set(RkStringStruct("WEAPON_mg"));
    EXPECT_EQ(unit->type.get(), 13);
    unit->weapon_name.set(RkStringStruct("WEAPON_tool"));  // type 5 keeps 13
    EXPECT_EQ(unit->type.get(), 13);
    unit->weapon_name.set(RkStringStruct("WEAPON_sniper"));
    EXPECT_EQ(unit->type.get(), 11);
}

TEST_F(SoldierBaseTest, MaxHpAddsTheWeaponsHp) {
    // 100 from the soldier row plus 20 from WEAPON_rifle. A weapon name without a row adds 0, so
    // SOLDIER_none stays at 70.
    EXPECT_EQ(soldier("SOLDIER_rifle")->getMaxHp(), 120);
    EXPECT_EQ(soldier("SOLDIER_none")->getMaxHp(), 70);
    EXPECT_EQ(soldier("SOLDIER_bare")->getMaxHp(), 60);  // an empty weapon name matches no row
    EXPECT_TRUE(soldier("SOLDIER_mg")->isHeavyWeaponSoldier());
    EXPECT_FALSE(soldier("SOLDIER_rifle")->isHeavyWeaponSoldier());
    EXPECT_FALSE(soldier("SOLDIER_bare")->isHeavyWeaponSoldier());
}

TEST_F(SoldierBaseTest, TemplateRowsBindTheirListsInTheirOwnDocument) {
    FakePlayer player;
    RkSoldierTemplate* rifle = soldier("SOLDIER_rifle");
    ASSERT_EQ(rifle->skills.size(), 1u);
    EXPECT_EQ(rifle->skills.at(0)->name.getString(), "SKILL_01");
    EXPECT_EQ(rifle->skills.at(0)->level.get(), 2);
    EXPECT_EQ(rifle->getMapIds(), (std::vector<int>{3, 5}));
    EXPECT_EQ(rifle->render.size(), 2u);
    EXPECT_EQ(rifle->shopping.size(), 1u);

    RkSoldierTemplate* mg = soldier("SOLDIER_mg");
    // The row has no skills element, yet its list is bound to an element in the template's own
    // document. Were it bound to the player's document instead, template data would end up in the
    // player file, which the last expectation rules out.
    EXPECT_TRUE(mg->skills.empty());
    ASSERT_NE(mg->skills.getXmlElement(), nullptr);
    EXPECT_EQ(mg->skills.getXmlElement()->GetDocument(), mg->getXmlRoot()->GetDocument());
    EXPECT_NE(mg->learning_skills.getXmlElement(), nullptr);
    EXPECT_EQ(player.document.FirstChild(), nullptr);  // the player file is untouched
}

TEST_F(SoldierBaseTest, EquippingTakesStockFromTheEntryOfThatExactName) {
    FakePlayer player;
    // WEAPON_mg2 begins with the name being equipped, so a lookup by prefix could take from the
    // wrong entry.
    player.stock = {{"WEAPON_mg2", 10}, {"WEAPON_mg", 10}, {"WEAPON_rifle", 10}};
    RkSoldierTemplate* unit = soldier("SOLDIER_bare");
    unit->loadWeapon("WEAPON_mg");  // heavy: one per squad
    EXPECT_EQ(unit->type.get(), 13);
    EXPECT_EQ(player.stock["WEAPON_mg2"], 10);
    EXPECT_EQ(player.stock["WEAPON_mg"], 9);
    // The name is stored even though neither the stock nor the weapon table knows it.
    unit->loadWeapon("WEAPON_absent");
    EXPECT_EQ(unit->weapon_name.getString(), "WEAPON_absent");
}

TEST_F(SoldierBaseTest, AIFactoryPicksTheClassByTypeSideAndLeader) {
    FakeAIFactory factory;
    using K = RkUnitAIKind;
    // own is the kind expected for side 10, enemy the one for side 20. Types 10, 16 and 19 use the
    // same kind on both sides, and type 13 gets a machine gun AI only when the unit leads.
    struct Case {
        int type;
        bool leader;
        K own;
        K enemy;
    };
    const Case cases[] = {
        {1, false, K::BattleRoleAI, K::BattleUSARoleAI},
        {10, false, K::BattleCHNRocketTubeAI, K::BattleCHNRocketTubeAI},
        {11, false, K::BattleRoleAI, K::BattleUSARoleAI},
        {12, false, K::BattleRoleAI, K::BattleUSARoleAI},
        {13, true, K::BattleMachineGunAI, K::BattleUSAMachineGunAI},
        {13, false, K::BattleRoleAI, K::BattleUSARoleAI},
        {14, false, K::BattleRoleAI, K::BattleUSARoleAI},
        {15, false, K::BattleRoleAI, K::BattleUSARoleAI},
        {16, false, K::BatCHNCureAI, K::BatCHNCureAI},
        {17, false, K::BattleRoleAI, K::BattleUSARoleAI},
        {18, false, K::BattleTankAI, K::BattleUSATankAI},
        {19, false, K::BattleSpyAI, K::BattleSpyAI},
    };
    // This soldier has no weapon, so the types set in the loop are not derived from one.
    RkSoldierTemplate* unit = soldier("SOLDIER_bare");
    for (const Case& c : cases) {
        unit->type.set(c.type);
        unit->leader.set(c.leader);
        // Cleared for each case so that index 0 is the call for side 10 and index 1 the call for
        // side 20.
        factory.kinds.clear();
        EXPECT_NE(unit->createBattleAIBase(10), nullptr);
        EXPECT_NE(unit->createBattleAIBase(20), nullptr);
        ASSERT_EQ(factory.kinds.size(), 2u);
        EXPECT_EQ(factory.kinds[0], c.own) << c.type;
        EXPECT_EQ(factory.kinds[1], c.enemy) << c.type;
    }
    // The maker is also handed the AI row found through ai_name, which is 10001 for this soldier.
    EXPECT_EQ(factory.rows.back(), RkAIData::getRkAIData()->getAI(10001));
}

TEST_F(SoldierBaseTest, MachineGunSquadGetsOneGunnerAndTwoRiflemen) {
    FakeAIFactory factory;
    RkSoldierTemplate* mg = soldier("SOLDIER_mg");
    for (int member = 0; member < 3; ++member) {
        // Only the first member leads. Type 13 gives a machine gun AI to a leader alone, so the
        // other two fall back to the plain role AI.
        mg->leader.set(member == 0);
        mg->createBattleAIBase(10);
    }
    EXPECT_EQ(factory.kinds,
              (std::vector<RkUnitAIKind>{RkUnitAIKind::BattleMachineGunAI,
                                         RkUnitAIKind::BattleRoleAI, RkUnitAIKind::BattleRoleAI}));
}

TEST_F(SoldierBaseTest, UnknownTypesAndMissingRowsAreLogged) {
    FakeAIFactory factory;
    RkSoldierTemplate* unit = soldier("SOLDIER_bare");
    unit->type.set(99);
    EXPECT_EQ(unit->createBattleAIBase(10), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("error not find dataType 99"));
    // An unknown type is turned down before the maker is called, so nothing is recorded.
    EXPECT_TRUE(factory.kinds.empty());

    RkSoldierTemplate* none = soldier("SOLDIER_none");  // ai_name 999 has no row
    // A missing AI row is logged but does not stop the AI from being made; the maker receives a
    // null row and has to cope with it.
    EXPECT_NE(none->createBattleAIBase(10), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("error not find AI 999"));
    EXPECT_EQ(factory.rows.back(), nullptr);

    // SOLDIER_none has type 16, which would give BatCHNCureAI in battle; the NPC path ignores that
    // and asks for BattleNPCAI.
    EXPECT_NE(none->createNPCAI(10), nullptr);
    EXPECT_EQ(factory.kinds.back(), RkUnitAIKind::BattleNPCAI);
}

// No FakeAIFactory is created here, unlike in the other AI tests, so the call returns null and
// logs the soldier's name.
TEST_F(SoldierBaseTest, WithoutAnAIMakerNoAIIsMade) {
    EXPECT_EQ(soldier("SOLDIER_rifle")->createBattleAIBase(10), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("no unit AI maker installed for SOLDIER_rifle"));
}

}  // namespace
