#include <gtest/gtest.h>

#include <string>

#include "Classes/battle/ai/RkBattleAIManager.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "tests/battle/world/RkBattleWorldFixture.h"

namespace {

class BattleWorldTest : public RkBattleWorldFixture {
protected:
    // The hash of a battle played for a number of frames with everything
    // deployed on the first.
    std::string playFor(long seed, int frames) {
        RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01", seed);
        battle->step();
        battle->deployAll();
        for (int i = 0; i < frames && !battle->ended(); ++i) battle->step();
        return battle->timeline().hash();
    }
};

TEST_F(BattleWorldTest, ACampaignBattleThatIsNotWonEndsLostWhenTimeIsUp) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    ASSERT_NE(world(), nullptr);
    battle->step();
    battle->deployAll();
    battle->runToEnd(60 * 700);
    ASSERT_TRUE(battle->ended());
    // The level's end row is "time is up" at 600 s.
    EXPECT_FALSE(battle->result().victory);
    EXPECT_EQ(battle->result().seconds, 600);
    EXPECT_TRUE(world()->paused.get());
}

TEST_F(BattleWorldTest, ACampaignBattleWonOnceTheHillHoldsNoEnemy) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_03");
    battle->step();
    battle->deployAll();
    battle->runToEnd(60 * 60);
    ASSERT_TRUE(battle->ended());
    EXPECT_TRUE(battle->result().victory);
    EXPECT_GT(battle->result().stars, 0);
    // Ended for good: the world stays paused and opens no second panel.
    for (int i = 0; i < 120; ++i) battle->step();
    EXPECT_TRUE(world()->paused.get());
    EXPECT_EQ(shownOnScene<RkViewBattleResult>(), 1);
}

TEST_F(BattleWorldTest, WithoutAResultPanelTheEndIsLoggedAndTheWorldStaysPaused) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_03");
    RkBattleWorld::setResultPanelCreator(nullptr);
    battle->step();
    battle->deployAll();
    for (int i = 0; i < 60 * 10; ++i) battle->step();
    EXPECT_TRUE(world()->paused.get());
    EXPECT_FALSE(battle->ended());
}

TEST_F(BattleWorldTest, AnInstanceComesFromTheInstanceList) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "INSTANCE_01_01", 5, 2);
    ASSERT_NE(world()->getBattleItem(), nullptr);
    EXPECT_EQ(world()->getBattleItem()->name.getString(), "INSTANCE_01_01");
    EXPECT_EQ(world()->cloakingMap.get(), 1);
    // Battle type 2 keeps the player's side relaxed.
    EXPECT_EQ(world()->relaxSide.get(), kSideOwn);
    battle->step();
    battle->deployAll();
    battle->runToEnd(60 * 30);
    EXPECT_FALSE(battle->ended());
    // The same names in the campaign list give no level.
    RkBattleSession::Setup campaign;
    campaign.group = "BATTLE_GROUP_01";
    campaign.name = "INSTANCE_01_01";
    session = engine::RefPtr<RkBattleSession>(new RkBattleSession(campaign));
    session->release();
    std::string error;
    EXPECT_FALSE(session->start(error));
    EXPECT_EQ(world()->getBattleItem(), nullptr);
}

TEST_F(BattleWorldTest, EscortsAndCapturePointsTakeTheFieldAndLeaveItCleanly) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_02");
    RkBattlePlayer* escort = nullptr;
    for (RkBattlePlayer* member : world()->players) {
        if (member->isNPC) escort = member;
    }
    ASSERT_NE(escort, nullptr);
    EXPECT_EQ(escort->side, kSideOwn);
    EXPECT_EQ(escort->playerName, "War Reporter");
    ASSERT_EQ(world()->otherObjects.size(), 1u);
    EXPECT_EQ(world()->otherObjects.front()->playerName, "Farmhouse");
    // An escort has no side-panel entry; its end must not reach one.
    battle->step();
    battle->deployAll();
    stepUntilStarted();
    kill(escort);
    battle->step();
    battle->step();
    EXPECT_EQ(world()->getCHNLossData("War Reporter"), 1);
    EXPECT_EQ(world()->getRemainCHNSoldierCount(), 4);
    // A capture point taken by the player, then lost to the enemy.
    world()->addNPCResultData("Farmhouse", 1);
    world()->addBattleResultPlayer(world()->otherObjects.front());
    EXPECT_EQ(world()->getNPCResultData("Farmhouse"), 1);
    world()->removeBattleResultPlayer(world()->otherObjects.front());
    EXPECT_TRUE(world()->resultPlayers.empty());
}

TEST_F(BattleWorldTest, TheFighterIsAnnouncedAheadAndFliesOnItsSecond) {
    // The level's plane is due at 60 s; "fighter_cd" is 30.
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    battle->step();
    battle->deployAll();
    auto stepTo = [&](int second) {
        while (world()->battleSeconds.get() < second && !battle->ended()) battle->step();
    };
    stepTo(29);
    EXPECT_EQ(world()->fighterTime.get(), 0);
    stepTo(30);
    battle->step();
    EXPECT_EQ(world()->fighterTime.get(), 60);
    EXPECT_TRUE(world()->fighters.empty());
    stepTo(60);
    battle->step();
    EXPECT_EQ(world()->fighters.size(), 1u);
    EXPECT_TRUE(world()->getRemainFighters().empty());
}

TEST_F(BattleWorldTest, AWorldMadeWhileTheLastStillLivesTakesOverTheSquadAI) {
    // As when a battle scene fades in over another scene with a world.
    engine::RefPtr<RkBattleWorld> leaving(new RkBattleWorld());
    leaving->release();
    engine::RefPtr<RkBattleWorld> coming(new RkBattleWorld());
    coming->release();
    RkBattleAIManager* manager = RkBattleAIManager::getManager();
    ASSERT_NE(manager, nullptr);
    leaving.reset();
    EXPECT_EQ(RkBattleAIManager::getManager(), manager);
    coming.reset();
    EXPECT_EQ(RkBattleAIManager::getManager(), nullptr);
}

TEST_F(BattleWorldTest, ABattleIsAPureFunctionOfItsLevelLineUpSeedAndInputs) {
    const int frames = 60 * 20;
    const std::string first = playFor(5, frames);
    // Again in the same process, without an engine reset.
    const std::string again = playFor(5, frames);
    const std::string other = playFor(6, frames);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
