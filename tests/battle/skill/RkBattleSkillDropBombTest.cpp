/*
 * Checks the thrown skill of type 2 and the approach calculation for reaching a target. doSkill()
 * makes the skill current, moveToPoint() hands the target to squad and thrower and sets a walk if
 * it is out of reach, and a rise of throwCount ends the skill. The tests play the AI's part by
 * changing that counter themselves.
 */
#include <gtest/gtest.h>

#include "Classes/battle/skill/RkBattleSkillApproach.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "tests/battle/skill/RkBattleSkillFixture.h"

namespace {

class BattleSkillDropBombTest : public RkBattleSkillFixture {};

TEST_F(BattleSkillDropBombTest, TheApproachStopsAtTheReach) {
    struct Case {
        engine::Vec2 target;
        bool inRange;
        engine::Vec2 stand;
    };
    // The reach is 200 and the start is the origin. A target 250 away leaves 50 to walk, one 150
    // away none. At exactly 200 the target does not count as in range, yet the stand point is
    // still the start because 200 - 200 = 0.
    const Case cases[] = {
        {{250, 0}, false, {50, 0}},
        {{150, 0}, true, {0, 0}},
        {{0, -200}, false, {0, 0}},
        {{0, 400}, false, {0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.y);
        const RkBattleSkillApproach::Step step =
            RkBattleSkillApproach::toward(engine::Vec2(), c.target, 200.f);
        EXPECT_EQ(step.inRange, c.inRange);
        EXPECT_NEAR(step.standPoint.x, c.stand.x, 1e-3f);
        EXPECT_NEAR(step.standPoint.y, c.stand.y, 1e-3f);
    }
}

TEST_F(BattleSkillDropBombTest, TheTapAimsTheThrowAndTheThrowEndsTheSkill) {
    RkBattleSoldier* squad = squadAt({300, 300}, 2);
    squad->isAIControlled = true;
    RkBattleSkillBase* grenade =
        squad->createSkill(row(2, "ammos=\"2\" detect_range=\"200\" att=\"80\""), 1);
    grenade->doSkill();
    ASSERT_EQ(squad->getCurrSkill(), grenade);
    EXPECT_EQ(squad->currSkillType, 2) << "the AI reads the type of the skill under way";
    ASSERT_NE(squad->currSkillRow, nullptr);
    EXPECT_EQ(squad->currSkillRow->att.get(), 80);

    EXPECT_TRUE(grenade->moveToPoint({550, 300}));
    EXPECT_EQ(squad->throwPoint, engine::Vec2(550, 300));
    EXPECT_EQ(squad->getPlayers()[0]->throwPoint, engine::Vec2(550, 300));
    EXPECT_EQ(squad->targetPoint, engine::Vec2(350, 300)) << "walks 50 into range";

    // The AI's throw counts it and ends the skill.
    squad->currSkillType = 0;
    squad->throwCount.add(1);
    EXPECT_EQ(squad->getCurrSkill(), nullptr);

    grenade->doSkill();
    EXPECT_EQ(squad->getCurrSkill(), grenade);
    EXPECT_TRUE(grenade->moveToPoint({400, 300}));
    EXPECT_EQ(squad->targetPoint, engine::Vec2(350, 300)) << "in range: no walk";
    // Second of the two throws that ammos="2" allows, so the next doSkill() must not take the
    // slot.
    squad->throwCount.add(1);
    grenade->doSkill();
    EXPECT_EQ(squad->getCurrSkill(), nullptr) << "no grenades left";
}

TEST_F(BattleSkillDropBombTest, WithoutAThrowerTheTapGoesOn) {
    RkBattleSoldier* squad = squadAt({300, 300});
    RkBattleSkillBase* grenade = squad->createSkill(row(2, "ammos=\"2\" detect_range=\"200\""), 1);
    grenade->doSkill();
    // With the sole member dead there is no thrower, so the tap is declined with false.
    squad->getLeader()->hp.set(0);
    EXPECT_FALSE(grenade->moveToPoint({400, 300}));
    grenade->playAction();
}

}  // namespace
