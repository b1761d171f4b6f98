/*
 * Checks skills whose effect is visible right after doSkill(), with no wait in between. A use
 * changes the squad's buffers or flags, its members, or the world the battle runs in, and the
 * tests read the result from there. Two skills also work without a tap: type 21 copies the
 * hold-ground flag into its state, and type 25 adds its bonus on creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/unit/RkBufferBase.h"
#include "engine/AudioEngine.h"
#include "tests/battle/skill/RkBattleSkillFixture.h"

// The skills that act at once when tapped: the effect carriers, cloaking,
// the charge, target marking, hold ground, retreat, the map centring and
// the passive command bonus.
namespace {

class BattleSkillOrdersTest : public RkBattleSkillFixture {};

TEST_F(BattleSkillOrdersTest, EachCarrierPutsItsTimedBufferOnTheSquad) {
    struct Case {
        int type;
        int buffer;
    };
    // Row types 4 to 7 give the buffer type of the same number, but type 12 gives 11, so the two
    // numbers cannot be swapped for one another.
    const Case cases[] = {{4, 4}, {5, 5}, {6, 6}, {7, 7}, {12, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RkBattleSoldier* squad = squadAt({300, 300});
        RkBattleSkillBase* skill =
            squad->createSkill(row(c.type, "duration=\"8\" def=\"7\" dodge=\"5\""), 1);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(squad->getBuffers().size(), 0) << "nothing before the tap";
        skill->doSkill();
        ASSERT_EQ(squad->getBuffers().size(), 1);
        const RkBufferBase* buffer = squad->getBuffers().at(0);
        EXPECT_EQ(buffer->type, c.buffer);
        EXPECT_TRUE(buffer->timed);
        // The end is the start time plus the row's duration of 8 seconds.
        EXPECT_EQ(buffer->endTime.GetSeconds(), 1700000000 + 8);
    }
    // The list is not reset between cases, so five uses leave five entries.
    EXPECT_EQ(skillUses().size(), 5u);
}

TEST_F(BattleSkillOrdersTest, CloakingSwitchesOnAndOff) {
    RkBattleSoldier* squad = squadAt({300, 300}, 2);
    RkBattleSkillBase* skill = squad->createSkill(row(3), 1);
    skill->doSkill();
    EXPECT_TRUE(squad->isCloaking());
    for (RkBattlePlayer* member : squad->getPlayers()) {
        EXPECT_TRUE(member->isCascadeOpacityEnabled());
        EXPECT_EQ(member->opacity(), 125);
    }
    // The second tap removes the buffer, and the members must go from 125 back to full opacity.
    skill->doSkill();
    EXPECT_FALSE(squad->isCloaking());
    EXPECT_EQ(squad->getBuffers().size(), 0);
    for (RkBattlePlayer* member : squad->getPlayers()) EXPECT_EQ(member->opacity(), 255);
}

TEST_F(BattleSkillOrdersTest, ChargeUncloaksEveryoneAndSetsTheBattleCharging) {
    RkBattleSoldier* own = squadAt({300, 300}, 2);
    RkBattleSoldier* enemy = squadAt({800, 300}, 1, kSideEnemy);
    RkBattleSkillBase* cloak = enemy->createSkill(row(3), 1);
    cloak->doSkill();
    // Set by hand so that there is something for the charge to clear. The cloaked squad belongs to
    // the enemy, as the charge has to reach beyond its own side.
    world.cloakingMap = 1;
    own->createSkill(row(13), 1)->doSkill();
    EXPECT_EQ(world.chargeMode, 1);
    EXPECT_EQ(world.chargeSide, kSideOwn);
    EXPECT_EQ(world.cloakingMap, 0);
    EXPECT_FALSE(enemy->isCloaking());
    EXPECT_EQ(enemy->getLeader()->opacity(), 255);
    bool heard = false;
    for (const auto& call : engine::AudioEngine::getInstance().getCalls())
        heard = heard || call.path == "music/rush.ogg";
    EXPECT_TRUE(heard);
}

TEST_F(BattleSkillOrdersTest, HoldGroundTogglesOutsideAChargeAndTheStateFollows) {
    RkBattleSoldier* squad = squadAt({300, 300});
    // Written to the field before the skill exists, so state 2 below must come from reading the
    // flag at creation and not from a change notice.
    squad->holdGround = true;
    RkBattleSkillBase* skill = squad->createSkill(row(21), 1);
    EXPECT_EQ(skill->state.get(), 2) << "the state follows the flag from creation";
    skill->doSkill();
    EXPECT_FALSE(squad->holdGround);
    EXPECT_EQ(skill->state.get(), 1);
    world.chargeMode = 1;
    skill->doSkill();
    EXPECT_FALSE(squad->holdGround) << "refused during a charge";
    world.chargeMode = 0;
    skill->doSkill();
    EXPECT_TRUE(squad->holdGround);
    EXPECT_EQ(skill->state.get(), 2);
    squad->setHoldGround(false);
    EXPECT_EQ(skill->state.get(), 1);
    squad->releaseSkills();
    squad->setHoldGround(true);
    EXPECT_EQ(skill->state.get(), 1) << "a skill let go follows the squad no more";
}

TEST_F(BattleSkillOrdersTest, TargetMarkRetreatCentreAndCommand) {
    RkBattleSoldier* squad = squadAt({320, 240}, 2);
    // Marking keeps type 14 in the current slot. The skills used after it still take effect, so
    // the steps below can share this one squad.
    squad->createSkill(row(14), 1)->doSkill();
    EXPECT_TRUE(squad->targetOrdered);
    EXPECT_EQ(squad->orderState, 1);
    ASSERT_NE(squad->getCurrSkill(), nullptr);
    EXPECT_EQ(squad->getCurrSkill()->getType(), 14);

    squad->createSkill(row(17), 1)->doSkill();
    EXPECT_EQ(world.mapCentres, std::vector<engine::Vec2>{engine::Vec2(320, 240)});

    squad->createSkill(row(25, "att_angle=\"100\""), 1);
    EXPECT_EQ(squad->auraRangeBonus.get(), 100) << "at creation, without a tap";

    squad->createSkill(row(20), 1)->doSkill();
    for (RkBattlePlayer* member : squad->getPlayers())
        EXPECT_EQ(member->getSoldierState(), kSoldierWithdrawOrdered);
}

}  // namespace
