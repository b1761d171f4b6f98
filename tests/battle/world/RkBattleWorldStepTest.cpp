/*
 * Drives the world's update by hand to check the start countdown, the arrival of enemy rows and
 * the counting of the dead. Levels are built as XML text, so a test states just the rows it needs,
 * and the clock is set to chosen seconds instead of being played through. Rows come by batch, on a
 * repeating clock or when a condition's index asks for them. Deaths are marked first and dealt
 * with in the next update, so a test kills, steps and then reads the tallies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/ai/RkBatAIBase.h"
#include "Classes/battle/screen/RkWidgetBattleText.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "tests/battle/world/RkBattleWorldFixture.h"

namespace {

// A level on the first sample map with the given enemy rows, no forts or
// planes, and an end that only the clock brings.
std::string levelWith(const std::string& opponents, int battleTime = 0) {
    // The raw strings are cut inside the attribute's quotes, so a battleTime of 600 comes out as
    // battle_time="600".
    return R"(<item name="TEST_LEVEL" battle_type="1" battle_time=")" + std::to_string(battleTime) +
           R"(" img="map_01" is_played_cloaking="0" is_play_music="0">
        <opponent>)" +
           opponents + R"(</opponent>
        <forts/><fighters/>
        <rally_point><item x="200" y="200"/></rally_point>
        <map width="2048" height="2048" off_x="0" off_y="0"><item x="0" y="0" map="map_01_0"/></map>
        <victory><item name="1" type="1" conditionType="2" value="5000" desc=""/></victory>
        <end><item name="1" type="1" conditionType="2" value="5000" desc=""/></end>
        </item>)";
}

// A victoryIndex of -1 lets a row come with its batch. Leaving the attribute out is not the same,
// since it then reads 0. An empty point or an unknown title gives a row that places nothing.
std::string row(const std::string& name, int batch, int victoryIndex, int repeat, int timeMin,
                int isKey = 0, const std::string& point = "1500,1500",
                const std::string& title = "SOLDIER_assault") {
    return "<item title=\"" + title + "\" name=\"" + name + "\" batch_number=\"" +
           std::to_string(batch) + "\" victory_index=\"" + std::to_string(victoryIndex) +
           "\" is_key=\"" + std::to_string(isKey) + "\" is_repeat_load=\"" +
           std::to_string(repeat) + "\" battle_time_min=\"" + std::to_string(timeMin) +
           "\" weapon_name=\"WEAPON_garand\" level=\"1\" is_show=\"1\" point=\"" + point + "\"/>";
}

class BattleWorldStepTest : public RkBattleWorldFixture {
protected:
    // Counts members, not squads: one row can put several members of the same name on the field.
    int membersNamed(const std::string& name) const {
        int n = 0;
        for (RkBattlePlayer* member : world()->players) n += member->playerName == name ? 1 : 0;
        return n;
    }
    // Steps with the battle clock held at a second.
    void stepAt(int second) {
        // The clock is written before the update, so that update sees the chosen second. Second
        // 150 takes one call this way instead of 9000 frames.
        world()->battleSeconds.set(second);
        world()->onUpdateAI(RkBattleSession::kFrame);
    }
};

TEST_F(BattleWorldStepTest, TheStartCountdownRunsWhileItsWholePartIsAboveZero) {
    struct Case {
        float seconds;
        int stepsToStart;
    };
    // 0.9 s has a whole part of 0 and ends on the first step; 3.0 s counts
    // down for 121 fixed steps (00:00:03 to 00:00:01) and ends on the next.
    const Case cases[] = {{0.9f, 1}, {3.0f, 122}, {0.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // A long countdown of its own keeps the level from starting while
        // the scene fades in.
        startLevel(levelWith("", 600));
        world()->setStartCountdown(c.seconds);
        // A value other than 0, so that the check after the loop proves the start sets the clock
        // back.
        world()->battleSeconds.set(7);
        int steps = 0;
        // The limit of 1000 steps turns a countdown that does not end into a failed check instead
        // of a hang.
        while (!world()->isStarted() && steps < 1000) {
            world()->onUpdateAI(RkBattleSession::kFrame);
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsToStart);
        EXPECT_EQ(world()->battleSeconds.get(), 0);
    }
}

TEST_F(BattleWorldStepTest, ARepeatingBatchZeroRowComesBackOnTheClockUnderTheCap) {
    startLevel(levelWith(row("Wave", 0, -1, -1, 30)), 60);
    stepUntilStarted();
    // The first wave is already on the field at the start. Its size is measured, not assumed, and
    // the later counts are multiples of it.
    const int perSpawn = membersNamed("Wave");
    ASSERT_GT(perSpawn, 0);
    const struct {
        int second;
        int spawns;
    } clock[] = {{0, 1}, {30, 1}, {59, 1}, {60, 2}, {61, 2}, {90, 3}, {119, 3}, {120, 4}};
    for (const auto& at : clock) {
        SCOPED_TRACE(at.second);
        stepAt(at.second);
        EXPECT_EQ(membersNamed("Wave"), perSpawn * at.spawns);
    }
    // At the cap the wave waits.
    RkUserConfigItem* cap = user->config.getByName("battle_max_people");
    ASSERT_NE(cap, nullptr);
    // The cap is lowered to the number now on the field while the battle runs, so it must be read
    // again when a wave is due. Second 150 would otherwise bring the fifth.
    cap->value.set(RkStringStruct(std::to_string(world()->players.size())));
    stepAt(150);
    EXPECT_EQ(membersNamed("Wave"), perSpawn * 4);
}

TEST_F(BattleWorldStepTest, RowsWithoutAVictoryIndexOrAPointOrATemplateNeverCrash) {
    // A row without "victory_index" reads 0: never by batch, only when the
    // conditions ask for index 0. Two rows of one batch announce once; a
    // row without a point or a template places nothing.
    startLevel(levelWith("<item title=\"SOLDIER_assault\" name=\"Reserve\" batch_number=\"0\" "
                         "weapon_name=\"WEAPON_garand\" is_show=\"1\" point=\"900,1700\"/>" +
                         row("First", 1, -1, 0, 0) + row("Second", 1, -1, 0, 0) +
                         row("Nowhere", 1, -1, 0, 0, 0, "") +
                         row("Nobody", 1, -1, 0, 0, 0, "1500,1500", "NOT_A_UNIT")),
               100);
    stepUntilStarted();
    // Batch 0 rows can come at the start, as the wave in the test above does, but the index of 0
    // holds this one back.
    EXPECT_EQ(membersNamed("Reserve"), 0);
    world()->currBatch.set(1);
    stepAt(1);
    EXPECT_GT(membersNamed("First"), 0);
    EXPECT_GT(membersNamed("Second"), 0);
    EXPECT_EQ(membersNamed("Nowhere"), 0);
    EXPECT_EQ(membersNamed("Nobody"), 0);
    EXPECT_EQ(shownOnScene<RkWidgetBattleText>(), 1) << "one wave announcement";
    // Called directly in place of a victory condition that asks for index 0.
    world()->loadSoliderByVictory(0);
    EXPECT_GT(membersNamed("Reserve"), 0);
}

TEST_F(BattleWorldStepTest, KillingAKeyUnitStartsTheNextBatchAndItsOwnBatchWithdraws) {
    startLevel(
        levelWith(row("Leader", 1, -1, 0, 0, 1) + row("Escort", 1, -1, 0, 0, 0, "1400,1400") +
                  row("Second Wave", 2, -1, 0, 0, 0, "1700,1700")),
        100);
    stepUntilStarted();
    world()->currBatch.set(1);
    stepAt(1);
    ASSERT_GT(membersNamed("Escort"), 0);
    EXPECT_EQ(membersNamed("Second Wave"), 0);
    RkBattlePlayer* leader = nullptr;
    for (RkBattlePlayer* member : world()->players) {
        // Keeps the last match. The death of this one member is enough to bring on the next batch.
        if (member->playerName == "Leader") leader = member;
    }
    ASSERT_NE(leader, nullptr);
    kill(leader);
    // One update has to do it all: count the death, move to batch 2 and place its row.
    stepAt(2);
    EXPECT_EQ(world()->currBatch.get(), 2);
    EXPECT_EQ(world()->getBattleResult("Leader"), 1);
    EXPECT_GT(membersNamed("Second Wave"), 0);
    for (RkBattlePlayer* member : world()->players) {
        if (member->playerName != "Escort") continue;
        ASSERT_NE(member->getBattleAI(), nullptr);
        // A negative startDelay on the AI is how the withdrawal of the leader's batch shows. The
        // fixture installs the AI factory, without which the check above would find no AI.
        EXPECT_LT(member->getBattleAI()->startDelay.get(), 0.0);
    }
}

TEST_F(BattleWorldStepTest, AWipedSquadIsCountedOnceAndItsMembersLeaveEveryList) {
    startLevel(levelWith(row("Doomed", 1, -1, 0, 0)), 100);
    stepUntilStarted();
    world()->currBatch.set(1);
    stepAt(1);
    RkBattleSoldier* squad = nullptr;
    std::vector<RkBattlePlayer*> doomed;
    for (RkBattlePlayer* member : world()->players) {
        if (member->playerName != "Doomed") continue;
        doomed.push_back(member);
        squad = member->getBattleSoldier();
    }
    ASSERT_FALSE(doomed.empty());
    // Every other member had them as target and foe.
    session->deployAll();
    // Deployed last, so the end of the arrival list is an own member.
    RkBattlePlayer* own = world()->players.back();
    own->setSoldierFight(doomed.front());
    for (RkBattlePlayer* member : doomed) kill(member);
    // 28 more updates after the deaths. A squad counted again in each would leave far more than 1
    // in killSoldierCount.
    for (int second = 2; second < 30; ++second) stepAt(second);
    EXPECT_EQ(world()->killSoldierCount.get(), 1);
    // After the removal the doomed pointers are no longer followed; the vector serves for its size
    // alone.
    EXPECT_EQ(world()->killPlayerCount.get(), static_cast<int>(doomed.size()));
    EXPECT_EQ(world()->getBattleResult("Doomed"), static_cast<int>(doomed.size()));
    EXPECT_TRUE(world()->isWiped(squad));
    EXPECT_EQ(membersNamed("Doomed"), 0);
    EXPECT_EQ(own->getTarget(), nullptr);
    EXPECT_TRUE(own->getFoes().empty());
}

TEST_F(BattleWorldStepTest, AMissingLevelOrMapLeavesNothingToStandOn) {
    RkBattleSession::Setup setup;
    setup.group = "BATTLE_GROUP_01";
    setup.name = "NO_SUCH_BATTLE";
    // Built by hand because begin expects the start to succeed, and here it must fail. The
    // fixture's member still holds the session, so TearDown clears it as usual.
    session = engine::RefPtr<RkBattleSession>(new RkBattleSession(setup));
    session->release();
    std::string error;
    EXPECT_FALSE(session->start(error));
    EXPECT_EQ(world()->getBattleItem(), nullptr);
    world()->onUpdateAI(RkBattleSession::kFrame);

    std::string xml = levelWith("");
    // The closing quote is part of the search, so it finds the img attribute and not the tile's
    // map_01_0. Both texts are 7 characters long.
    xml.replace(xml.find("map_01\""), 7, "no_map\"");
    startLevel(xml);
    // Unlike a missing battle, a missing map lets the start succeed, but moving and shooting are
    // refused everywhere tested.
    EXPECT_FALSE(world()->canMove(1, engine::Vec2(400, 400)));
    EXPECT_FALSE(world()->canAtt(engine::Vec2(400, 400), engine::Vec2(500, 500)));
    EXPECT_TRUE(world()->trees.empty());
    for (int i = 0; i < 5; ++i) session->step();
}

}  // namespace
