/*
 * Follows one barrage skill through its phases: Aiming after doSkill(), Walking if the tapped
 * target is out of reach, SettingUp, CountingDown, Firing and back to Idle. moveToPoint() supplies
 * the target and playAction() reports that a member has arrived. The settings in the user record
 * fix the area and the number of shots, while the skill row fixes price, free uses, use limit,
 * reach and blast. player() runs before the skill is used, since it loads the record that holds
 * these settings and the ammunition. Phases advance as frames pass, so the waits follow the set-up
 * second, the count-down and the shot interval.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/battle/skill/RkBattleSkillKatyusha.h"
#include "tests/battle/skill/RkBattleSkillFixture.h"

namespace {

using Phase = RkBattleSkillKatyusha::Phase;

class BattleSkillKatyushaTest : public RkBattleSkillFixture {
protected:
    // The player's ammunition and the barrage's settings: a 300 x 200 area
    // of 2 rows and 3 columns, six shots a second apart.
    void player(int ammunition, const std::string& rows = "2", const std::string& shots = "6") {
        loadUser("curr_ammos=\"" + std::to_string(ammunition) + "\"", "",
                 setting("katyusha_width", "300") + setting("katyusha_height", "200") +
                     setting("katyusha_row", rows) + setting("katyusha_col", "3") +
                     setting("katyusha_attack_count", shots) +
                     setting("katyusha_attack_interval", "1"));
    }
    // Looks the record up again on each call, because player() destroys the old one and a kept
    // pointer would dangle.
    int ammunition() const { return RkUserData::getRkUserData()->curr_ammos.get(); }

    // Three uses at most, the first two free, then 20 ammunition each; a
    // two-second count-down; blasts of 60 doing 50; fired from 200 away.
    RkBattleSkillKatyusha* barrage(RkBattleSoldier* squad, const std::string& ammos = "1") {
        // "ammos" acts as the last free use counted from 0: "1" makes two uses free and "0" one.
        // Tests of charging pass "0" so that the second use already costs the 20 of "def".
        auto* skill = dynamic_cast<RkBattleSkillKatyusha*>(squad->createSkill(
            row(18, "hp=\"3\" ammos=\"" + ammos +
                        "\" def=\"20\" duration=\"2\" att_angle=\"60\" att=\"50\" "
                        "detect_range=\"200\""),
            1));
        EXPECT_NE(skill, nullptr);
        return skill;
    }
    // A squad the player does not steer, so its move goes to the point
    // given.
    RkBattleSoldier* crew(int members = 1) {
        RkBattleSoldier* squad = squadAt({300, 300}, members);
        squad->isAIControlled = true;
        return squad;
    }
    // Set-up, count-down and six shots, with a little to spare.
    static void runThrough() { waitSeconds(1.f + 2.f + 6.f + 1.f); }
};

TEST_F(BattleSkillKatyushaTest, OffsetsCoverEachRowOfTheArea) {
    player(0);
    RkBattleSkillKatyusha* skill = barrage(crew());
    skill->doSkill();
    skill->randomBombPoints();
    const std::vector<engine::Vec2>& points = skill->getBombPoints();
    ASSERT_EQ(points.size(), 6u);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(points[i].x, -150.f);
        EXPECT_LE(points[i].x, 150.f);
        // Points run row by row with 3 columns, so indices 0 to 2 lie in the first row. The height
        // of 200 splits into two bands of 100 around the target, -100 to 0 and 0 to 100, while x
        // is bounded by the full width of 300 in both rows.
        EXPECT_GE(points[i].y, i < 3 ? -100.f : 0.f);
        EXPECT_LE(points[i].y, i < 3 ? 0.f : 100.f);
    }
    EXPECT_EQ(skill->getShotsLeft(), 6);
}

TEST_F(BattleSkillKatyushaTest, MissingRowsAndTooManyShotsAreBoundByTheArea) {
    struct Case {
        const char* rows;
        const char* shots;
        size_t points;
        int shotsLeft;
    };
    // Zero or missing rows count as one, which gives 1 * 3 = 3 points. With 2 * 3 = 6 points, 50
    // shots are cut to 6; uncut, the skill would still be firing when runThrough() ends after
    // about 10 seconds.
    for (const Case& c : {Case{"0", "6", 3, 3}, Case{"", "2", 3, 2}, Case{"2", "50", 6, 6}}) {
        SCOPED_TRACE(std::string("rows ") + c.rows + ", shots " + c.shots);
        player(0, c.rows, c.shots);
        RkBattleSoldier* squad = crew();
        RkBattleSkillKatyusha* skill = barrage(squad);
        skill->doSkill();
        ASSERT_TRUE(skill->moveToPoint({400, 300}));
        runThrough();
        EXPECT_EQ(skill->getBombPoints().size(), c.points);
        EXPECT_EQ(skill->getPhase(), Phase::Idle);
        EXPECT_EQ(squad->getCurrSkill(), nullptr);
    }
}

TEST_F(BattleSkillKatyushaTest, TheRingShowsWhileAimingAndGoesWithTheCancel) {
    player(0);
    RkBattleSoldier* squad = crew();
    RkBattleSkillKatyusha* skill = barrage(squad);
    skill->doSkill();
    EXPECT_EQ(skill->getPhase(), Phase::Aiming);
    EXPECT_EQ(squad->getCurrSkill(), skill);
    engine::Node* shade = squad->getLeader()->findInChildByName("icon_shade_1");
    ASSERT_NE(shade, nullptr);
    engine::Node* ring = shade->childByTag(RkBattleSkillKatyusha::kRingTag);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->position(), engine::Vec2(43, 32));
    // The reach of 200 as a diameter, 400, over 256 gives 1.5625. The last check of the test
    // passes 0 as the divisor, for which ringScale() answers 1.
    EXPECT_FLOAT_EQ(ring->scale(), 2.f * 200.f / 256.f);
    skill->stopSkill();
    EXPECT_EQ(shade->childByTag(RkBattleSkillKatyusha::kRingTag), nullptr);
    EXPECT_EQ(skill->getPhase(), Phase::Idle);
    EXPECT_EQ(squad->getCurrSkill(), nullptr);
    EXPECT_FLOAT_EQ(RkBattleSkillKatyusha::ringScale(200.f, 0.f), 1.f);
}

TEST_F(BattleSkillKatyushaTest, ATargetInRangeSetsUpAtOnceAndAFarOneIsApproached) {
    player(0);
    RkBattleSoldier* near = crew();
    RkBattleSkillKatyusha* skill = barrage(near);
    skill->doSkill();
    EXPECT_TRUE(skill->moveToPoint({450, 300}));
    EXPECT_EQ(skill->getPhase(), Phase::SettingUp);
    EXPECT_FALSE(skill->cancelAllowed);
    skill->stopSkill();
    EXPECT_EQ(skill->getPhase(), Phase::SettingUp) << "no cancel once the target is chosen";

    RkBattleSoldier* far = squadAt({300, 800});
    far->isAIControlled = true;
    RkBattleSkillKatyusha* walker = barrage(far);
    walker->doSkill();
    EXPECT_TRUE(walker->moveToPoint({550, 800}));
    EXPECT_EQ(walker->getPhase(), Phase::Walking);
    EXPECT_EQ(far->targetPoint, engine::Vec2(350, 800)) << "50 of the 250 toward the target";
}

TEST_F(BattleSkillKatyushaTest, ThreeMembersArrivingSetUpOnceAndChargeOnce) {
    player(100);
    RkBattleSoldier* squad = crew(3);
    RkBattleSkillKatyusha* skill = barrage(squad, "0");
    // The first use is free.
    skill->doSkill();
    skill->moveToPoint({480, 300});
    runThrough();
    ASSERT_EQ(skill->getUseCount(), 1);
    EXPECT_EQ(ammunition(), 100);

    skill->doSkill();
    EXPECT_EQ(skill->getPhase(), Phase::Aiming);
    // This target is 300 from the leader, beyond the reach of 200, so the squad has to walk and
    // the charge waits for the arrival.
    skill->moveToPoint({600, 300});
    EXPECT_EQ(ammunition(), 100) << "nothing is charged for the tap";
    // Each member reports its own arrival. The first moves the phase on to SettingUp and pays 20;
    // the other two must not pay again.
    for (int arrival = 0; arrival < 3; ++arrival) skill->playAction();
    EXPECT_EQ(ammunition(), 80);
    EXPECT_EQ(skill->getPhase(), Phase::SettingUp);
    waitSeconds(1.f);
    EXPECT_EQ(skill->getUseCount(), 2);
    EXPECT_EQ(skill->getPhase(), Phase::CountingDown);
    EXPECT_TRUE(skill->moveToPoint({900, 900})) << "the tap is taken";
    skill->playAction();
    EXPECT_EQ(squad->skillPoint.get(), engine::Vec2(600, 300)) << "and changes nothing";
    EXPECT_EQ(ammunition(), 80);
    runThrough();
    EXPECT_EQ(skill->getUseCount(), 2);
    EXPECT_EQ(ammunition(), 80);
}

TEST_F(BattleSkillKatyushaTest, TheCountDownShowsEachUseInFullAndTheShotsHitBothSides) {
    player(100);
    RkBattleSoldier* squad = crew();
    RkBattlePlayer* ownNear = squadAt({510, 300})->getLeader();
    RkBattlePlayer* enemyNear = squadAt({480, 330}, 1, kSideEnemy)->getLeader();
    // Seen from the target at (480, 300), the two squads above are 30 away and this one 120, so a
    // blast of 60 reaches friend and foe nearby but not this one.
    RkBattlePlayer* enemyFar = squadAt({600, 300}, 1, kSideEnemy)->getLeader();
    // Every offset (0, 0): x = 150 - 150; y = 100 - 100 in the first row,
    // 100 + 0 - 100 in the second.
    injectRandom({150, 100, 150, 100, 150, 100, 150, 0, 150, 0, 150, 0});
    RkBattleSkillKatyusha* skill = barrage(squad);
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        // Cleared for each use, so that the second one has to show its own count-down from 2 in
        // full.
        hud.simpleInfo.clear();
        skill->doSkill();
        skill->moveToPoint({480, 300});
        waitSeconds(1.f);
        EXPECT_EQ(skill->getPhase(), Phase::CountingDown);
        waitSeconds(2.f);
        EXPECT_EQ(hud.simpleInfo, (std::vector<std::string>{"00:00:02", "00:00:01", ""}));
        EXPECT_EQ(skill->getPhase(), Phase::Firing);
        waitSeconds(6.f);
        EXPECT_EQ(skill->getPhase(), Phase::Idle);
        EXPECT_EQ(squad->getCurrSkill(), nullptr);
        EXPECT_EQ(squad->skillPoint.get(), engine::Vec2()) << "no old target for the next use";
    }
    EXPECT_LT(ownNear->hp.get(), 100);
    EXPECT_LT(enemyNear->hp.get(), 100);
    EXPECT_EQ(enemyFar->hp.get(), 100);
    EXPECT_EQ(std::count(effectLayouts.begin(), effectLayouts.end(), "LayerEffectExplode12.csb"),
              12);
}

TEST_F(BattleSkillKatyushaTest, UsesStopAtTheLimitAndAtTheAmmunition) {
    player(10);
    RkBattleSoldier* squad = crew();
    RkBattleSkillKatyusha* skill = barrage(squad, "0");
    skill->doSkill();
    skill->moveToPoint({480, 300});
    runThrough();
    // The first use was free and ran despite the 10 ammunition; this second one is refused before
    // aiming starts.
    skill->doSkill();
    EXPECT_EQ(skill->getPhase(), Phase::Idle) << "10 ammunition do not pay 20";
    EXPECT_EQ(squad->getCurrSkill(), nullptr);

    player(30);
    skill->doSkill();
    ASSERT_EQ(skill->getPhase(), Phase::Aiming);
    // The 30 were enough when aiming began. Dropping to 5 before the set-up shows that the price
    // is checked again there, and that a failed check ends the skill without charging.
    RkUserData::getRkUserData()->curr_ammos.set(5);
    skill->moveToPoint({480, 300});
    EXPECT_EQ(skill->getPhase(), Phase::Idle) << "spent meanwhile: no set-up";
    EXPECT_EQ(ammunition(), 5);
    EXPECT_EQ(squad->getCurrSkill(), nullptr);

    player(100);
    // The abandoned attempt did not count as a use, so two more are left under the limit of 3; at
    // 20 each, 100 ammunition cover them.
    for (int use = 2; use <= 3; ++use) {
        skill->doSkill();
        skill->moveToPoint({480, 300});
        runThrough();
    }
    EXPECT_EQ(skill->getUseCount(), 3);
    skill->doSkill();
    EXPECT_EQ(skill->getPhase(), Phase::Idle) << "\"hp\" uses at most";
    EXPECT_FALSE(skill->moveToPoint({480, 300}));
}

}  // namespace
