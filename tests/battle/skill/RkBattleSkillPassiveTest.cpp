/*
 * Checks skills that are set going by createSkill() itself. Permanent buffers add to the squad's
 * totals, the aura lends one buffer to squads of its own side while they are near, healing adds hp
 * on a timer, and aimed fire sets its factor at once but waits for doSkill() to switch on. Aura
 * and healing work in ticks, so their tests let a second pass before reading results. A buffer
 * that a skill gave has to go when the skill leaves its squad.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/battle/skill/RkBattleSkillArcheryTraditions.h"
#include "Classes/battle/skill/RkBattleSkillHealing.h"
#include "Classes/battle/skill/RkBattleSkillPassiveBuffer.h"
#include "Classes/battle/skill/RkBattleSkillTactical.h"
#include "tests/battle/skill/RkBattleSkillFixture.h"

// The skills that work from the squad's creation: permanent buffers, the
// tactical aura, healing over time and aimed fire.
namespace {

class BattleSkillPassiveTest : public RkBattleSkillFixture {};

TEST_F(BattleSkillPassiveTest, TwoPermanentBuffersBothCountAndEachLeavesAlone) {
    RkBattleSoldier* squad = squadAt({300, 300});
    squad->createSkill(row(28, "att=\"5\" def=\"3\""), 1);
    // Built through the factory, outside the squad's list, so that it can be removed alone. The
    // squad and the row are set before doNormalSkill(), which puts the buffer on.
    engine::RefPtr<RkBattleSkillBase> second(RkBattleSkillBase::create(28, squad->getLeader()));
    second->setSoldier(squad);
    second->skillRow.set(row(28, "att=\"7\" def=\"2\" hp=\"40\""));
    second->doNormalSkill();
    EXPECT_EQ(squad->getBuffers().size(), 2);
    // Sums over both buffers: 5 + 7 = 12 for attack and 3 + 2 = 5 for defence. Once the second
    // leaves, the first one's 5 is the attack that remains.
    EXPECT_EQ(squad->getBuffers().getAttOff(), 12);
    EXPECT_EQ(squad->getBuffers().getDefOff(), 5);
    EXPECT_EQ(squad->getBuffers().getHpOff(), 40);
    second->leaveSoldier();
    second.reset();
    engine::testkit::stepFixedFrames(1);
    ASSERT_EQ(squad->getBuffers().size(), 1);
    EXPECT_EQ(squad->getBuffers().getAttOff(), 5);
    EXPECT_EQ(squad->getBuffers().getHpOff(), 0);
    squad->releaseSkills();
    EXPECT_EQ(squad->getBuffers().size(), 0);
}

class TacticalAuraTest : public BattleSkillPassiveTest {
protected:
    void SetUp() override {
        BattleSkillPassiveTest::SetUp();
        lender = squadAt({300, 300});
        // A squad with tempId 0 lends nothing, so the lender needs another value here; one test
        // sets it back to 0.
        lender->tempId = 1;
        // Range 100 + the command bonus of 50.
        lender->createSkill(row(25, "att_angle=\"50\""), 1);
        aura = dynamic_cast<RkBattleSkillTactical*>(lender->createSkill(
            row(26,
                "att=\"5\" def=\"4\" speed=\"0.5\" hp=\"20\" detect_range=\"1\" "
                "att_angle=\"100\""),
            1));
        ASSERT_NE(aura, nullptr);
    }
    bool holds(RkBattleSoldier* squad) const {
        return squad->getBuffers().haveBuffer(aura->getBuffer());
    }

    RkBattleSoldier* lender = nullptr;
    RkBattleSkillTactical* aura = nullptr;
};

TEST_F(TacticalAuraTest, LentBelowTheRangeAndTakenBackAtIt) {
    // 140 from the lender, inside the range of 150. The next squad stands at exactly 150 and gets
    // nothing, and the enemy is just 20 away but on the other side.
    RkBattleSoldier* near = squadAt({440, 300});
    RkBattleSoldier* atRange = squadAt({300, 450});
    RkBattleSoldier* enemy = squadAt({320, 300}, 1, kSideEnemy);
    waitSeconds(1.f);
    EXPECT_FLOAT_EQ(aura->getRange(), 150.f);
    EXPECT_TRUE(holds(near));
    EXPECT_FALSE(holds(atRange));
    EXPECT_FALSE(holds(enemy));
    EXPECT_FALSE(holds(lender));
    EXPECT_EQ(near->getBuffers().getAttOff(), 5);
    near->getLeader()->getOuterNode()->setPosition({450, 300});
    waitSeconds(1.f);
    EXPECT_FALSE(holds(near));
}

TEST_F(TacticalAuraTest, AnUnplacedSquadLendsNothing) {
    RkBattleSoldier* near = squadAt({340, 300});
    lender->tempId = 0;
    waitSeconds(1.f);
    EXPECT_FALSE(holds(near));
}

TEST_F(TacticalAuraTest, AWipedLenderTakesItsAuraBack) {
    RkBattleSoldier* near = squadAt({340, 300});
    waitSeconds(1.f);
    ASSERT_TRUE(holds(near));
    // Removes the sole member while the skill itself stays, so the aura has to notice the empty
    // squad and take the buffer back.
    lender->removePlayer(lender->getLeader());
    waitSeconds(1.f);
    EXPECT_EQ(near->getBuffers().size(), 0);
}

TEST_F(TacticalAuraTest, TheLenderGoingLeavesNoBufferBehind) {
    RkBattleSoldier* near = squadAt({340, 300});
    waitSeconds(1.f);
    ASSERT_EQ(near->getBuffers().size(), 1);
    lender->releaseSkills();
    // Checked with no wait: letting the skills go takes the buffer back at once.
    EXPECT_EQ(near->getBuffers().size(), 0);
    EXPECT_EQ(near->getBuffers().getAttOff(), 0);
    waitSeconds(2.f);
    EXPECT_EQ(near->getBuffers().size(), 0) << "no timer is left to lend it again";
}

TEST_F(BattleSkillPassiveTest, HealingStopsAtItsTotalAndSkipsTheDeadAndTheWhole) {
    RkBattleSoldier* squad = squadAt({300, 300}, 1, kSideOwn, 100);
    RkBattlePlayer* member = squad->getLeader();
    member->hp.set(20);
    auto* healing = dynamic_cast<RkBattleSkillHealing*>(
        squad->createSkill(row(27, "speed=\"1\" att=\"30\" hp=\"50\""), 1));
    ASSERT_NE(healing, nullptr);
    // First tick: 20 + 30 = 50. The total of 50 then has 20 left, so the next tick ends at 70
    // although a full 30 would fit under the maximum of 100.
    waitSeconds(1.f);
    EXPECT_EQ(member->hp.get(), 50);
    waitSeconds(1.f);
    EXPECT_EQ(member->hp.get(), 70) << "the last tick adds what is left of the total";
    waitSeconds(1.f);
    EXPECT_EQ(member->hp.get(), 70);
    EXPECT_EQ(healing->getTotalHealed(), 50);

    RkBattleSoldier* whole = squadAt({500, 300});
    auto* idle = dynamic_cast<RkBattleSkillHealing*>(
        whole->createSkill(row(27, "speed=\"1\" att=\"30\" hp=\"50\""), 1));
    RkBattleSoldier* fallen = squadAt({600, 300});
    fallen->getLeader()->hp.set(0);
    fallen->createSkill(row(27, "speed=\"1\" att=\"30\" hp=\"50\""), 1);
    waitSeconds(2.f);
    EXPECT_EQ(whole->getLeader()->hp.get(), 100);
    EXPECT_EQ(idle->getTotalHealed(), 0);
    EXPECT_EQ(fallen->getLeader()->hp.get(), 0);
}

TEST_F(BattleSkillPassiveTest, AimedFireEndsAfterItsTimeOrItsShots) {
    RkBattleSoldier* squad = squadAt({300, 300});
    auto* archery = dynamic_cast<RkBattleSkillArcheryTraditions*>(
        squad->createSkill(row(24, "speed=\"1.5\" ammos=\"2\" att_angle=\"3\" hit=\"2\""), 1));
    ASSERT_NE(archery, nullptr);
    EXPECT_FLOAT_EQ(squad->aimedShotFactor, 1.5f);
    EXPECT_FALSE(squad->aimedShot);
    archery->doSkill();
    EXPECT_TRUE(squad->aimedShot);
    waitSeconds(2.f);
    EXPECT_TRUE(squad->aimedShot);
    // The two waits add up to a little over 3 seconds, the row's "att_angle".
    waitSeconds(1.f);
    EXPECT_FALSE(squad->aimedShot) << "after \"att_angle\" seconds";

    archery->doSkill();
    for (int shot = 0; shot < 2; ++shot) squad->aimedShotEvent.raiseEvent(nullptr);
    EXPECT_TRUE(squad->aimedShot);
    // Two shots are counted and leave the aim on; the third one ends it and sets the count back to
    // 0.
    squad->aimedShotEvent.raiseEvent(nullptr);
    EXPECT_FALSE(squad->aimedShot) << "after \"hit\" counted shots";
    EXPECT_EQ(archery->getShotCount(), 0);

    archery->doSkill();
    EXPECT_FALSE(squad->aimedShot) << "only \"ammos\" uses";
    EXPECT_EQ(archery->getUseCount(), 2);
}

}  // namespace
