#include "Classes/data/RkDataTableInstance.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/Director.h"
#include "tests/base/RkHomeTest.h"

namespace {

// The starting player's hero needs its template to be kept.
class RkHomeUpkeepTest : public RkHomeTest {
protected:
    void SetUp() override {
        RkHomeTest::SetUp();
        game->writeAsset("xml/super.xml",
                         "<data version=\"1\"><supers><item name=\"SUPER_zhang_1001\" "
                         "hp=\"300\"/></supers></data>\n");
        RkDataTableInstance<RkSuperData>::destroy();
    }
    void TearDown() override {
        RkHomeTest::TearDown();
        RkDataTableInstance<RkSuperData>::destroy();
    }
};

// The home scene's upkeep runs once a game second: a hero below full HP
// whose countdown has run out gains "add_hp" at the next run, and the next
// gain comes 61 runs later.
TEST_F(RkHomeUpkeepTest, UpkeepRunsOncePerGameSecond) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    ASSERT_EQ(user->getOnceAddHP(), 5);
    ASSERT_FALSE(user->super.empty());
    RkUserSuper* hero = user->super.at(0);
    ASSERT_GT(hero->getMaxHp(), 20);
    engine::Director& director = engine::Director::getInstance();
    auto stepUntilHpIs = [&](int hp, double maxSeconds) {
        return game->waitUntil([&] { return hero->curr_hp.get() == hp; }, maxSeconds);
    };

    hero->curr_hp.set(10);
    hero->hpCountdown = 0;
    ASSERT_TRUE(stepUntilHpIs(15, 1.5));
    const double firstGain = director.totalTime();
    EXPECT_EQ(hero->hpCountdown, RkUserSuper::kHpCountdown);

    // A ready countdown shows how far apart two runs are.
    hero->hpCountdown = 0;
    ASSERT_TRUE(stepUntilHpIs(20, 1.5));
    const double secondGain = director.totalTime();
    EXPECT_NEAR(secondGain - firstGain, 1.0, 1.5 / 60);

    // 61 runs later, at the same rate, the next gain.
    game->advanceSeconds(60.5);
    EXPECT_EQ(hero->curr_hp.get(), 20);
    ASSERT_TRUE(stepUntilHpIs(25, 1.0));
    EXPECT_NEAR(director.totalTime() - secondGain, 61.0, 1.5 / 60);
}

}  // namespace
