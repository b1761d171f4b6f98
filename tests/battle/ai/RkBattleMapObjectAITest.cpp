/*
 * Tests the AI of map objects and special units by running real frames on a small test world and
 * then reading what the world and the HUD recorded. The first fixture sets a capture point and
 * members able to take it, and follows the count down, the change of owner and the result tally.
 * The second adds escorts that walk a route, and a spy that cloaks. Sixty frames make one second,
 * so play(60 * n) runs n seconds. Distances between units decide the outcomes, which is why
 * members are moved by hand between two runs of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/battle/ai/RkBattleNPCAI.h"
#include "Classes/battle/ai/RkBattleOtherObjectAI.h"
#include "Classes/battle/ai/RkBattleSpyAI.h"
#include "Classes/battle/unit/RkBattleWidgetLoadingBar.h"
#include "tests/battle/ai/RkBattleAIFixture.h"

namespace {

constexpr int kCaptureSeconds = 5;

class MapObjectAITest : public RkBattleAIFixture {
protected:
    // A capture point held by `owner`, listed with the map objects.
    RkBattleOtherObjectAI* addPoint(const engine::Vec2& at, int owner) {
        point = addMember(at, kSideNeutral, "", 100, "LayerOtherObject.csb");
        point->playerName = "FLAG_A";
        world.players.pop_back();
        world.otherObjects.push_back(point);
        RkBattleOtherObjectAI* ai =
            RkBattleOtherObjectAI::create(point, 0, 1, kCaptureSeconds, 0, 0);
        ai->ownerCamp = owner;
        return ai;
    }

    // A member that may take points: standing, its squad idle and alert.
    RkBattlePlayer* addTaker(const engine::Vec2& at, int side = kSideOwn) {
        RkBattlePlayer* member = addMember(at, side, "WEAPON_garand");
        // A capture range of 90 (the base share is 0.3).
        member->getAttributes()->findOtherObjectRange.set(300);
        member->aiState.set(kMemberAlert);
        addSquad({member}, side)->squadAIState = kSquadAlert;
        return member;
    }

    static void moveTo(RkBattlePlayer* member, const engine::Vec2& at) {
        member->getOuterNode()->setPosition(at);
    }

    // A name with no entry counts as 0, so a point that was never taken and one whose tally went
    // back to 0 look the same here.
    int tally() const {
        auto found = world.npcResults.find("FLAG_A");
        return found == world.npcResults.end() ? 0 : found->second;
    }
    // Exactly one entry is asked for, so a point listed twice fails as well as a missing one.
    bool held() const {
        return std::count(world.resultPlayers.begin(), world.resultPlayers.end(), point) == 1;
    }

    RkBattlePlayer* point = nullptr;
};

// Half a second is enough for the capture to begin but not to end. The next six seconds pass the
// five of the count down. The last ten seconds, with the taker still in place, show that an owned
// point is not counted again.
TEST_F(MapObjectAITest, APlayerTakesAPointWhenTheCountDownEnds) {
    RkBattleOtherObjectAI* ai = addPoint(engine::Vec2(800, 800), kSideEnemy);
    addTaker(engine::Vec2(850, 800), kSideOwn);
    play(30);
    EXPECT_TRUE(ai->capturing);
    ASSERT_NE(ai->getWaitingBar(), nullptr);
    EXPECT_FALSE(held()) << "not before the end";
    play(60 * (kCaptureSeconds + 1));
    EXPECT_FALSE(ai->capturing);
    EXPECT_EQ(ai->ownerCamp, kSideOwn);
    EXPECT_EQ(point->ownerSide, kSideOwn);
    EXPECT_TRUE(held());
    EXPECT_EQ(tally(), 1);
    EXPECT_EQ(hud.objectiveShown, (std::vector<bool>{false, true}));
    play(60 * 10);
    EXPECT_EQ(tally(), 1) << "taken once";
}

// The taker leaves after two of the five seconds. The seven seconds that follow are longer than a
// whole count down, so a count that went on without the taker would have changed the owner by
// then.
TEST_F(MapObjectAITest, AnAbandonedCaptureGivesThePointBack) {
    RkBattleOtherObjectAI* ai = addPoint(engine::Vec2(800, 800), kSideEnemy);
    RkBattlePlayer* taker = addTaker(engine::Vec2(850, 800), kSideOwn);
    play(60 * 2);
    ASSERT_TRUE(ai->capturing);
    moveTo(taker, engine::Vec2(1500, 800));
    play(60 * (kCaptureSeconds + 2));
    EXPECT_FALSE(ai->capturing);
    EXPECT_EQ(ai->ownerCamp, kSideEnemy);
    EXPECT_EQ(ai->getWaitingBar(), nullptr);
    EXPECT_FALSE(held());
    EXPECT_EQ(tally(), 0);
}

// Both members stand more than 800 from the point. The owner is checked after each single frame,
// so a change that lasts one frame and is then undone is caught too.
TEST_F(MapObjectAITest, AnIdlePointKeepsItsOwner) {
    for (int owner : {kSideEnemy, kSideOwn}) {
        RkBattleOtherObjectAI* ai = addPoint(engine::Vec2(800, 800), owner);
        addTaker(engine::Vec2(1500, 1500), kSideOwn);
        addTaker(engine::Vec2(1500, 300), kSideEnemy);
        for (int frame = 0; frame < 120; ++frame) {
            play(1);
            ASSERT_EQ(ai->ownerCamp, owner) << "frame " << frame;
        }
        EXPECT_FALSE(ai->capturing);
        EXPECT_TRUE(hud.objectiveShown.empty());
    }
}

TEST_F(MapObjectAITest, TheEnemyTakesBackAPointThePlayerHeld) {
    RkBattleOtherObjectAI* ai = addPoint(engine::Vec2(800, 800), kSideEnemy);
    RkBattlePlayer* taker = addTaker(engine::Vec2(850, 800), kSideOwn);
    play(60 * (kCaptureSeconds + 1));
    ASSERT_EQ(ai->ownerCamp, kSideOwn);
    // The first taker is moved away before the enemy arrives, which leaves one side alone in
    // range. The enemy at 760 is 40 from the point.
    moveTo(taker, engine::Vec2(1500, 800));
    addTaker(engine::Vec2(760, 800), kSideEnemy);
    play(60 * (kCaptureSeconds + 1));
    EXPECT_EQ(ai->ownerCamp, kSideEnemy);
    EXPECT_FALSE(held());
    EXPECT_EQ(tally(), 0);
}

class EscortAITest : public MapObjectAITest {
protected:
    // The route must hold at least one point, because the squad is placed on its first one. The
    // name given here is the stem of the key that arrivals() looks up.
    RkBattleSoldier* addEscort(const std::vector<engine::Vec2>& route) {
        RkBattleSoldier* squad =
            addUnitSquad(1, route.front(), kSideOwn, "WEAPON_garand", RkUnitAIKind::BattleNPCAI);
        squad->isAIControlled = true;
        escort = squad->getLeader();
        escort->isNPC = true;
        escort->playerName = "NPC_doc";
        escort->route = route;
        return squad;
    }
    int arrivals() const {
        auto found = world.npcResults.find("NPC_doc_4");
        return found == world.npcResults.end() ? 0 : found->second;
    }

    FakeScenarios scenarios;
    RkBattlePlayer* escort = nullptr;
};

// The player starts 300 from the escort, too far to count, and then moves to 100. The escort's
// route is the spot it stands on, so the arrival hangs on the player alone. The last five seconds
// make sure that neither the tally nor the result list grows again.
TEST_F(EscortAITest, AOnePointEscortArrivesOnceAPlayerMemberComesNear) {
    addEscort({engine::Vec2(800, 800)});
    RkBattlePlayer* player = addTaker(engine::Vec2(800, 1100));
    play(60 * 5);
    EXPECT_EQ(arrivals(), 0) << "nobody near yet";
    EXPECT_EQ(scenarios.runs, 0);
    EXPECT_LT(escort->getPosition().distance(engine::Vec2(800, 800)), 1.f) << "it waits";
    player->getOuterNode()->setPosition(engine::Vec2(800, 900));
    play(60 * 2);
    EXPECT_EQ(arrivals(), 1);
    EXPECT_EQ(world.resultPlayers, (std::vector<RkBattlePlayer*>{escort}));
    EXPECT_EQ(scenarios.runs, 1);
    play(60 * 5);
    EXPECT_EQ(arrivals(), 1) << "no repeat";
    EXPECT_EQ(world.resultPlayers.size(), 1u);
}

TEST_F(EscortAITest, AnEscortWalksItsRouteToTheLastPoint) {
    // With 2 the route is cut to its first two points and ends at (600, 400); with 3 it turns the
    // corner and ends at (600, 600). The results are emptied first, or the arrival of the first
    // round would end the second loop at once.
    for (size_t points : {2u, 3u}) {
        world.resultPlayers.clear();
        world.npcResults.clear();
        std::vector<engine::Vec2> route = {{400, 400}, {600, 400}, {600, 600}};
        route.resize(points);
        addEscort(route);
        addTaker(engine::Vec2(400, 500));
        int frames = 0;
        // The walk stops on the frame of the arrival, so the position checked below is the one at
        // which the end was declared. The limit of 3600 frames, one minute, keeps a stuck escort
        // from hanging the test.
        while (arrivals() == 0 && frames < 60 * 60) {
            play(1);
            ++frames;
        }
        ASSERT_EQ(arrivals(), 1) << points << " points";
        EXPECT_LE(escort->getPosition().distance(route.back()), RkBattleNPCAI::kArrivalDistance)
            << points << " points: the end is declared at the last point";
    }
}

TEST_F(EscortAITest, ASpyCloaksAwayFromThePlayerAndShowsWhenOneComesClose) {
    RkBattleSoldier* spies = addUnitSquad(1, engine::Vec2(1000, 1000), kSideEnemy, "WEAPON_walther",
                                          RkUnitAIKind::BattleSpyAI, 10019);
    RkBattlePlayer* spy = spies->getLeader();
    RkBattlePlayer* watcher = addTaker(engine::Vec2(1500, 1000));
    // The watcher aims at the spy before the cloak goes up, so the null target below shows that an
    // existing aim was dropped.
    watcher->setTarget(spy);
    play(60 * 2);
    EXPECT_TRUE(spies->isCloaking());
    EXPECT_FALSE(spy->isVisible());
    EXPECT_EQ(watcher->getTarget(), nullptr) << "nobody aims at a cloaked spy";
    auto* ai = dynamic_cast<RkBattleSpyAI*>(spy->getBattleAI());
    ASSERT_NE(ai, nullptr);
    EXPECT_NE(ai->getCloakingEffect(), nullptr);
    // Within half its range (390) the spy is found out.
    watcher->getOuterNode()->setPosition(spy->getPosition() + engine::Vec2(150, 0));
    play(60 * 2);
    EXPECT_FALSE(spies->isCloaking());
    EXPECT_TRUE(spy->isVisible());
    EXPECT_EQ(ai->getCloakingEffect(), nullptr);
}

}  // namespace
