#include <gtest/gtest.h>

#include "tests/battle/world/RkBattleWorldFixture.h"

namespace {

class BattleWorldTest : public RkBattleWorldFixture {};

TEST_F(BattleWorldTest, ACampaignBattleThatIsNotWonEndsLostWhenTimeIsUp) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    ASSERT_NE(world(), nullptr);
    battle->step();
    battle->deployAll();
    battle->runToEnd(60 * 700);
    ASSERT_TRUE(battle->ended());
    // The level's end row is "time is up" at 600 s.
    EXPECT_FALSE(battle->board().result().victory);
    EXPECT_EQ(battle->board().result().seconds, 600);
    EXPECT_TRUE(world()->paused.get());
}

}  // namespace
