#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkPvpBattleData.h"
#include "tests/data/RkDataFakes.h"
#include "tests/data/RkSampleBattles.h"
#include "tests/support/RkTestAssetRoot.h"

// Every shipped battle and PVP map, played over a world in which nothing
// happens but the clock: the player keeps units, the enemy keeps units and
// its last wave is on the map. Such a battle must run until its time is up
// and end then, never before.
namespace {

// The seconds of the "time is up" row of an end list (searched through
// combined rows too); 0 when there is none.
int timeLimit(const RkVectorDataTemplate<RkBattleResultConditionItem>& items) {
    for (RkBattleResultConditionItem* item : items.getRows()) {
        if (item->type.get() == 1 && item->conditionType.get() == 2 &&
            item->name.getString() == "1") {
            return item->value.get();
        }
        if (int inner = timeLimit(item->children)) return inner;
    }
    return 0;
}

int lastBatch(RkBattleItem* battle) {
    int last = 0;
    for (RkBattleOpponent* row : battle->opponent.getRows())
        last = std::max(last, row->batch_number.get());
    return last;
}

class SampleBattleEndTest : public ::testing::Test {
protected:
    RkTestAssetRoot sample{"rk-sample-end-", RK_RES_DIR};
};

TEST_F(SampleBattleEndTest, NoBattleEndsBeforeItsTimeIsUp) {
    const std::vector<RkBattleItem*> battles = everySampleBattle();
    ASSERT_GE(battles.size(), 6u);
    for (RkBattleItem* battle : battles) {
        const std::string name = battle->name.getString();
        RkBattleResultCondition* condition = battle->getResultCondition();
        const int limit = timeLimit(condition->end);
        EXPECT_GT(limit, 60) << name << " has no time limit worth a battle";
        FakeWorld world;
        world.remainOwn = 1;
        world.enemyLeft = true;
        world.batch = lastBatch(battle);
        for (int second = 0; second < limit; ++second) {
            world.seconds = second;
            if (condition->canEnd()) {
                ADD_FAILURE() << name << " ends at second " << second << " of " << limit;
                break;
            }
        }
        world.seconds = limit;
        EXPECT_TRUE(condition->canEnd()) << name << " does not end when its time is up";
    }
}

TEST_F(SampleBattleEndTest, LosingEveryUnitEndsABattleAtOnce) {
    for (RkBattleItem* battle : everySampleBattle()) {
        FakeWorld world;
        world.remainOwn = 0;
        EXPECT_TRUE(battle->getResultCondition()->canEnd()) << battle->name.getString();
    }
}

}  // namespace
