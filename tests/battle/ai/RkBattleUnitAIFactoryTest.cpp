/*
 * Checks that a unit template yields the right AI class for its type, its side and whether it is a
 * leader, and that each AI carries the tuning row the template names. The tests change one shared
 * template record in place, so the fixture saves its type and puts it back. The factory is
 * installed for the length of a test and removed before the base fixture is torn down.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "Classes/battle/ai/RkBatCHNCureAI.h"
#include "Classes/battle/ai/RkBattleMachineGunAI.h"
#include "Classes/battle/ai/RkBattleNPCAI.h"
#include "Classes/battle/ai/RkBattleRoleAI.h"
#include "Classes/battle/ai/RkBattleSpyAI.h"
#include "Classes/battle/ai/RkBattleTankAI.h"
#include "Classes/battle/ai/RkBattleUnitAIFactory.h"
#include "Classes/data/RkSoldierData.h"
#include "tests/battle/ai/RkBattleAIFixture.h"

namespace {

class BattleUnitAIFactoryTest : public RkBattleAIFixture {
protected:
    void SetUp() override {
        RkBattleAIFixture::SetUp();
        RkUnitAIFactory::install(&RkBattleUnitAIFactory::getInstance());
        unit = RkSoldierData::getRkSoldierData()->getSoldier("SOLDIER_assault");
        ASSERT_NE(unit, nullptr);
        // Kept because the record belongs to the soldier data shared by the whole program; a type
        // left behind would reach later tests.
        type = unit->type.get();
    }
    void TearDown() override {
        unit->type.set(type);
        unit->leader.set(false);
        RkUnitAIFactory::install(nullptr);
        RkBattleAIFixture::TearDown();
    }

    // The class the unit template gives for side, held as a member would.
    const std::type_info* made(int side) {
        engine::RefPtr<RkBatAIBase> ai(unit->createBattleAIBase(side));
        if (!ai) return nullptr;
        EXPECT_EQ(ai->getAITemplate(), aiRow(unit->ai_name.get()));
        return &typeid(*ai);
    }

    RkSoldierTemplate* unit = nullptr;
    int type = 0;
};

TEST_F(BattleUnitAIFactoryTest, TheUnitTemplateGivesTheClassOfItsTypeSideAndLeader) {
    struct Case {
        int type;
        bool leader;
        // Type information cannot be copied, so the table holds references to it.
        const std::type_info& own;
        const std::type_info& enemy;
    };
    // Type 13 appears twice because the leader flag decides there: a leader gets the machine gun
    // class, the others the plain role class. Types 10, 16 and 19 give both sides the same class.
    const Case cases[] = {
        {1, false, typeid(RkBattleRoleAI), typeid(RkBattleUSARoleAI)},
        {10, false, typeid(RkBattleCHNRocketTubeAI), typeid(RkBattleCHNRocketTubeAI)},
        {11, true, typeid(RkBattleRoleAI), typeid(RkBattleUSARoleAI)},
        {12, false, typeid(RkBattleRoleAI), typeid(RkBattleUSARoleAI)},
        {13, true, typeid(RkBattleMachineGunAI), typeid(RkBattleUSAMachineGunAI)},
        {13, false, typeid(RkBattleRoleAI), typeid(RkBattleUSARoleAI)},
        {14, false, typeid(RkBattleRoleAI), typeid(RkBattleUSARoleAI)},
        {15, false, typeid(RkBattleRoleAI), typeid(RkBattleUSARoleAI)},
        {16, false, typeid(RkBatCHNCureAI), typeid(RkBatCHNCureAI)},
        {17, false, typeid(RkBattleRoleAI), typeid(RkBattleUSARoleAI)},
        {18, false, typeid(RkBattleTankAI), typeid(RkBattleUSATankAI)},
        {19, false, typeid(RkBattleSpyAI), typeid(RkBattleSpyAI)},
    };
    for (const Case& c : cases) {
        unit->type.set(c.type);
        unit->leader.set(c.leader);
        const std::type_info* own = made(kSideOwn);
        const std::type_info* enemy = made(kSideEnemy);
        ASSERT_NE(own, nullptr) << c.type;
        ASSERT_NE(enemy, nullptr) << c.type;
        EXPECT_EQ(*own, c.own) << c.type << (c.leader ? " leader" : "");
        EXPECT_EQ(*enemy, c.enemy) << c.type << (c.leader ? " leader" : "");
    }
    unit->type.set(99);
    EXPECT_EQ(made(kSideOwn), nullptr) << "a type without AI class";
    // The template still has type 99 here, so this also shows that the escort AI does not depend
    // on the type.
    engine::RefPtr<RkBatAIBase> escort(unit->createNPCAI(kSideOwn));
    ASSERT_TRUE(escort);
    EXPECT_EQ(typeid(*escort), typeid(RkBattleNPCAI));
}

// Without a row the answer must be 0 in all 120 calls. The reference held here keeps the AI alive
// after the member drops it, so that its owner can still be read.
TEST_F(BattleUnitAIFactoryTest, AnAIWithoutATuningRowNeverDecides) {
    engine::RefPtr<RkBatAIBase> ai(
        RkBattleUnitAIFactory::getInstance().createAI(RkUnitAIKind::BattleRoleAI, nullptr));
    RkBattlePlayer* member = addMember(engine::Vec2(500, 500), kSideOwn, "WEAPON_garand");
    member->setBattleAI(ai.get());
    for (int i = 0; i < 120; ++i) EXPECT_EQ(ai->getAction(1.f / 60.f), 0);
    member->setBattleAI(nullptr);
    EXPECT_EQ(ai->getOwner(), nullptr) << "the member let it go";
}

}  // namespace
