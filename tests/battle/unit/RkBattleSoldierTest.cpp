/*
 * Checks how a squad of members behaves once assembled: its formation geometry, the upkeep of
 * member order and AI when members leave, target choice, walking, and the reservation of
 * destination points. Members come from the fixture's addMember() and are joined by addSquad(),
 * which also enters the squad in the test world, where the placement checks of RkUtility find it.
 * Tests that walk or move first give the world a level and an obstacle map. Time passes only when
 * a test steps frames, so each result depends on a fixed number of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

namespace {

// Counts its own destruction in an integer held by the test, so the count can still be read after
// the AI is gone.
struct CountedAI : RkBatAIBase {
    explicit CountedAI(int* gone) : _gone(gone) {}
    ~CountedAI() override { ++*_gone; }
    int* _gone;
};

class BattleSoldierTest : public RkBattleUnitFixture {};

// The expected angles are in degrees round the centre, in the order in which the points are
// returned.
struct FormationCase {
    int members;
    std::vector<int> angles;
};

// The step between points is 360 divided by the member count in whole degrees, starting at 10.
// Seven members give 51, so the points run 10, 61, 112 and on to 316, and the remainder is left in
// the last gap, which is 54 degrees wide. Zero members must give an empty list without dividing.
TEST_F(BattleSoldierTest, FormationPointsStandRoundTheCentreInWholeDegreeSteps) {
    const engine::Vec2 centre(400, 300);
    const FormationCase cases[] = {
        {4, {10, 100, 190, 280}},
        {3, {10, 130, 250}},
        {7, {10, 61, 112, 163, 214, 265, 316}},
        {1, {10}},
        {0, {}},
    };
    for (const FormationCase& c : cases) {
        SCOPED_TRACE(c.members);
        const std::vector<engine::Vec2> points =
            RkBattleSoldier::formationPoints(centre, 10, c.members);
        ASSERT_EQ(points.size(), c.angles.size());
        for (size_t i = 0; i < points.size(); ++i) {
            // The spacing argument of 10 puts the points 30 from the centre.
            EXPECT_NEAR(points[i].distance(centre), 30.f, 0.01f);
            const float angle = std::atan2(points[i].y - centre.y, points[i].x - centre.x);
            // atan2 answers between -180 and 180, so a full turn is added before the modulo. The
            // point at 190 degrees comes back as -170 and is compared as 190.
            EXPECT_NEAR(std::fmod(angle * 180.f / 3.14159265f + 360.f, 360.f),
                        static_cast<float>(c.angles[i]), 0.01f);
        }
    }
    // A squad without members has no formation, leader or tail.
    RkBattleSoldier* empty = addSquad({});
    empty->setAllMovePoints(centre);
    EXPECT_TRUE(empty->getMovePoints().empty());
    EXPECT_EQ(empty->getLeader(), nullptr);
    EXPECT_EQ(empty->getTail(), nullptr);
    EXPECT_EQ(empty->getTarget(centre), nullptr);
}

TEST_F(BattleSoldierTest, RemovingMembersMovesTheOthersUpAndLetsEachAIGoOnce) {
    std::vector<RkBattlePlayer*> members;
    for (int i = 0; i < 3; ++i) {
        members.push_back(addMember(engine::Vec2(100.f + 20 * i, 100), kSideOwn, "WEAPON_garand"));
    }
    int gone = 0;
    for (RkBattlePlayer* member : members) {
        auto* ai = new CountedAI(&gone);
        member->setBattleAI(ai);
        // The reference from new is given back here, which leaves the member's own reference as
        // the last one. Removal from the squad can then destroy the AI, and the counter shows it.
        ai->release();
    }
    RkBattleSoldier* squad = addSquad(members);
    EXPECT_EQ(squad->getLeader(), members[0]);
    EXPECT_EQ(squad->getTail(), members[2]);
    // Members read the squad's buffers through a borrowed pointer. It has to be cleared on
    // removal, as checked below, because a member can outlive its squad.
    EXPECT_EQ(members[0]->getAttributes()->buffers.get(), &squad->getBuffers());

    // Taking out the leader closes the gap: the old indices 1 and 2 become 0 and 1, and the next
    // member leads.
    squad->removePlayer(members[0]);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(members[1]->soldierIndex, 0);
    EXPECT_EQ(members[2]->soldierIndex, 1);
    EXPECT_EQ(squad->getLeader(), members[1]);
    EXPECT_EQ(members[0]->getBattleSoldier(), nullptr);
    EXPECT_EQ(members[0]->getAttributes()->buffers.get(), nullptr);
    // Removing a member that has already left changes nothing, so its AI is not let go a second
    // time.
    squad->removePlayer(members[0]);
    EXPECT_EQ(gone, 1);

    squad->removePlayer(members[2]);
    squad->removePlayer(members[1]);
    EXPECT_EQ(gone, 3);
    EXPECT_EQ(squad->getLeader(), nullptr);
    EXPECT_EQ(squad->getTail(), nullptr);
    // Members still on the map tick on without squad or AI.
    engine::testkit::stepFixedFrames(30);
    EXPECT_EQ(gone, 3);

    // A squad that goes tells the HUD to let it go.
    squads.clear();
    // The squad has been destroyed by now, so its pointer serves only as an address to compare and
    // must not be read through.
    EXPECT_EQ(hud.releasedSquads, std::vector<RkBattleSoldier*>{squad});
}

TEST_F(BattleSoldierTest, TheNearestMemberIsTheTarget) {
    RkBattlePlayer* near = addMember(engine::Vec2(100, 100), kSideEnemy, "WEAPON_garand");
    RkBattlePlayer* tie = addMember(engine::Vec2(100, 100.4f), kSideEnemy, "WEAPON_garand");
    RkBattlePlayer* far = addMember(engine::Vec2(300, 100), kSideEnemy, "WEAPON_garand");
    // The far member is put first so that a result of near cannot come from list order. From (0,
    // 100) the distances are 100 for near, about 100.0008 for tie and 300 for far; the tiny
    // difference must not let the later member win.
    RkBattleSoldier* squad = addSquad({far, near, tie}, kSideEnemy);
    EXPECT_EQ(squad->getTarget(engine::Vec2(0, 100)), near);
    EXPECT_EQ(squad->getTarget(engine::Vec2(400, 100)), far);
}

// A squad's occupyPoint blocks others only once formationBegun is set. The limit is exclusive: 99
// away is refused and exactly 100 is allowed.
TEST_F(BattleSoldierTest, AFormingSquadKeepsOtherFormationsAHundredAway) {
    RkBattleSoldier* squad = addSquad({});
    squad->occupyPoint = engine::Vec2(500, 500);
    EXPECT_TRUE(RkUtility::canFixation(engine::Vec2(550, 500))) << "not forming yet";
    squad->formationBegun = true;
    EXPECT_FALSE(RkUtility::canFixation(engine::Vec2(550, 500)));
    EXPECT_FALSE(RkUtility::canFixation(engine::Vec2(599, 500)));
    EXPECT_TRUE(RkUtility::canFixation(engine::Vec2(600, 500)));
    // Points reserved in the world block in the same way as forming squads; the point asked for is
    // 50 away from this one.
    world.occupyPoints.push_back(engine::Vec2(1000, 1000));
    EXPECT_FALSE(RkUtility::canFixation(engine::Vec2(1050, 1000)));

    // A squad's formation point keeps clear of the squad already forming.
    world.makeLevel("test", 2000, 2000);
    world.loadObstacles("<map></map>");
    // The wish lies 20 from the forming squad's point. The closest spot that is 100 clear of it is
    // (600, 500), 80 from the wish, so the bound of 120 leaves room for the search not to hit that
    // spot exactly.
    const engine::Vec2 point = RkUtility::getNormalPointBySoldier(engine::Vec2(520, 500));
    EXPECT_NE(point, engine::Vec2());
    EXPECT_GE(point.distance(squad->occupyPoint), 100.f);
    EXPECT_LT(point.distance(engine::Vec2(520, 500)), 120.f) << "the nearest such point";
}

TEST_F(BattleSoldierTest, AMemberWalksItsPathAndStopsSafelyWhenTakenAwayMidWalk) {
    world.makeLevel("test", 2000, 2000);
    world.loadObstacles("<map></map>");
    RkBattlePlayer* walker = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_garand");
    RkBattlePlayer* other = addMember(engine::Vec2(100, 400), kSideOwn, "WEAPON_garand");
    RkBattleSoldier* squad = addSquad({walker, other});
    walker->getBattleAction()->run(engine::Vec2(300, 100));
    engine::testkit::stepFixedFrames(240);
    EXPECT_GT(walker->getPosition().x, 120.f) << "walked toward the point";
    // Start and goal share the same y, so a straight walk must not drift sideways.
    EXPECT_FLOAT_EQ(walker->getPosition().y, 100.f);
    EXPECT_FALSE(hud.markerPoints.empty()) << "its marker follows each step";
    // Either outcome is fine here, still walking or arrived at x = 300.
    ASSERT_TRUE(walker->hasMoveAction() || walker->getPosition().x >= 299.f);

    other->getBattleAction()->run(engine::Vec2(100, 800));
    engine::testkit::stepFixedFrames(120);
    // The rest of the test needs a walk in progress, so it stops here if the member already
    // stands.
    ASSERT_TRUE(other->hasMoveAction());
    // The world takes the member away in the middle of a step.
    engine::RefPtr<RkBattlePlayer> keep(other);
    squad->removePlayer(other);
    other->getOuterNode()->removeFromParent();
    // The member was added last, so pop_back() takes out exactly this one.
    world.players.pop_back();
    walker->forgetPlayer(other);
    other->stopMove();
    engine::testkit::stepFixedFrames(60);
    EXPECT_FALSE(other->hasMoveAction());
}

TEST_F(BattleSoldierTest, AMemberWithoutSpeedStandsWhereItIs) {
    world.makeLevel("test", 2000, 2000);
    world.loadObstacles("<map></map>");
    RkBattlePlayer* member = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_garand");
    // Overrides the speed of 1 that addMember() sets. With zero speed no move action may be left
    // running and the position must stay exactly as it was.
    member->getAttributes()->speed.set(0.f);
    addSquad({member});
    member->getBattleAction()->run(engine::Vec2(300, 100));
    engine::testkit::stepFixedFrames(240);
    EXPECT_FALSE(member->hasMoveAction());
    EXPECT_EQ(member->getPosition(), engine::Vec2(100, 100));
}

}  // namespace

namespace {

class BattleSoldierMoveTest : public RkBattleUnitFixture {
protected:
    void SetUp() override {
        // The base set-up resets the engine and makes the scene, so it has to run before the level
        // is built.
        RkBattleUnitFixture::SetUp();
        world.makeLevel("test", 2000, 2000);
        world.loadObstacles("<map></map>");
    }
    // Makes n members in a row, 10 apart along x, so the last one stands furthest to the right.
    RkBattleSoldier* squadOf(int n, const engine::Vec2& at) {
        std::vector<RkBattlePlayer*> members;
        for (int i = 0; i < n; ++i) {
            members.push_back(addMember(at + engine::Vec2(10.f * i, 0), kSideOwn, "WEAPON_garand"));
        }
        return addSquad(members);
    }
    FakeHooks hooks;
};

TEST_F(BattleSoldierMoveTest, TapsWhileTheLeaderStandsTurnTheColumn) {
    RkBattleSoldier* squad = squadOf(3, engine::Vec2(100, 100));
    const std::vector<RkBattlePlayer*> members = squad->getPlayers();
    // The members stand at x = 100, 110 and 120 and the tap is to their right. The column is
    // reversed so that the one nearest the tap leads, and soldierIndex follows the new order, not
    // the order of joining.
    ASSERT_TRUE(squad->moveTo(true, engine::Vec2(800, 100)));
    EXPECT_FALSE(squad->getColumnOrder());
    EXPECT_EQ(squad->getLeader(), members[2]);
    EXPECT_EQ(members[2]->soldierIndex, 0);
    EXPECT_EQ(squad->getTail(), members[0]);
    EXPECT_EQ(squad->formationState, 2);
    EXPECT_EQ(squad->squadAIState, 16);
    EXPECT_EQ(squad->getMovePoints().size(), 3u);

    // The leader now stands still (it has no AI to walk it): the second tap
    // turns the column back and, moving, forces the march.
    ASSERT_TRUE(squad->moveTo(true, engine::Vec2(800, 400)));
    EXPECT_TRUE(squad->getColumnOrder());
    EXPECT_EQ(squad->getLeader(), members[0]);
    EXPECT_EQ(members[0]->soldierIndex, 0);
    EXPECT_EQ(squad->formationState, 4);
    for (RkBattlePlayer* member : members) EXPECT_EQ(member->aiState.get(), 128);
    EXPECT_EQ(world.occupyPoints.size(), 1u) << "the earlier reservation released";

    // Removing the leader after the turn still leaves index 0 at the front.
    squad->removePlayer(members[0]);
    EXPECT_EQ(squad->getLeader(), members[1]);
    EXPECT_EQ(members[1]->soldierIndex, 0);
    EXPECT_EQ(members[2]->soldierIndex, 1);
}

TEST_F(BattleSoldierMoveTest, AnOrderNearAnotherReservationIsRefusedAndKeepsTheOldOne) {
    RkBattleSoldier* first = squadOf(1, engine::Vec2(100, 100));
    RkBattleSoldier* second = squadOf(1, engine::Vec2(100, 600));
    // The squad stops 50 short of the tap on the line from where it stands: from (100, 100) toward
    // (850, 100) that is (800, 100).
    ASSERT_TRUE(first->moveTo(true, engine::Vec2(850, 100)));
    const engine::Vec2 reserved = first->targetPoint;
    EXPECT_NEAR(reserved.distance(engine::Vec2(850, 100)), 50.f, 0.5f) << "50 short of the tap";
    EXPECT_NEAR(reserved.x, 800.f, 0.5f);
    ASSERT_TRUE(second->moveTo(true, engine::Vec2(850, 600)));
    const engine::Vec2 held = second->targetPoint;

    // "Closer than 60" refuses; exactly 60 is allowed.
    EXPECT_FALSE(second->canOccupyPoint(reserved + engine::Vec2(0, 59.9f), kObstacleInfantry));
    EXPECT_TRUE(second->canOccupyPoint(reserved + engine::Vec2(0, 60), kObstacleInfantry));
    // A tap on the first squad's point stops 50 short of it: refused.
    EXPECT_FALSE(second->moveTo(true, reserved));
    ASSERT_EQ(hooks.notices.size(), 1u);
    EXPECT_EQ(hooks.notices[0].text, "MSG_NOT_MOVE1");
    EXPECT_TRUE(hooks.notices[0].isKey);
    EXPECT_EQ(second->targetPoint, held);
    // A count of one shows that the old reservation was neither lost nor entered twice by the
    // failed order.
    EXPECT_EQ(std::count(world.occupyPoints.begin(), world.occupyPoints.end(), held), 1)
        << "the refused squad keeps its place";
    EXPECT_EQ(world.occupyPoints.size(), 2u);
}

}  // namespace
