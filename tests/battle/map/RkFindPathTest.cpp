/*
 * Checks the walker's path: each getPoint call takes the present position and gives the next one,
 * at most ten units on, until the waypoints are used up. The waypoints form a stack with the final
 * target at the bottom and the next point to reach at the back. When a step runs into an obstacle,
 * a detour round the polygon is pushed on top and walked first. The path is never handed the
 * world; it finds the battle world that exists at the time, so a test has to create one before it
 * takes steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/map/RkFindPath.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "engine/Testing.h"
#include "tests/support/RkTestBattleWorld.h"

namespace {

// The corners are listed from (100,100) by way of (200,100) and (200,200) to (100,200). This order
// matters where two corners are equally near.
const char* const kSquare = R"(<m><i color="255,255,255">
    <p x="100" y="100"/><p x="200" y="100"/><p x="200" y="200"/><p x="100" y="200"/></i></m>)";

// A "C" open to the west: a walker heading east walks into its bay.
const char* const kBay = R"(<m><i color="255,255,255">
    <p x="100" y="0"/><p x="300" y="0"/><p x="300" y="300"/><p x="100" y="300"/>
    <p x="100" y="250"/><p x="250" y="250"/><p x="250" y="50"/><p x="100" y="50"/></i></m>)";

class FindPathTest : public ::testing::Test {
protected:
    void SetUp() override { engine::testkit::resetEngine(); }
    void TearDown() override { engine::testkit::resetEngine(); }

    // A world holding the square, and a path to target.
    void onSquareHeadFor(const engine::Vec2& target) {
        // Must come before the obstacles are loaded and stay in the fixture, since the path looks
        // for the world at each step.
        world = std::make_unique<RkTestBattleWorld>();
        world->loadObstacles(kSquare);
        path.findPath(target);
    }

    std::unique_ptr<RkTestBattleWorld> world;
    RkFindPath path;
};

TEST_F(FindPathTest, NearWaypointIsReachedInOneStepAndTaken) {
    onSquareHeadFor({5, 0});
    engine::Vec2 out;
    ASSERT_TRUE(path.getPoint(kObstacleInfantry, {0, 0}, &out));
    // The waypoint is 5 away, less than a full step, so the walker lands right on it and doesn't
    // overshoot to 10.
    EXPECT_EQ(out, engine::Vec2(5, 0));
    EXPECT_EQ(path.getLastStep(), engine::Vec2(5, 0));
    EXPECT_TRUE(path.isEnd());
    // With no waypoint left the answer is false, which tells the caller to stop asking.
    EXPECT_FALSE(path.getPoint(kObstacleInfantry, out, &out));
}

TEST_F(FindPathTest, FreeStepIsTenUnitsTowardTheWaypoint) {
    onSquareHeadFor({0, 100});
    engine::Vec2 out;
    ASSERT_TRUE(path.getPoint(kObstacleInfantry, {0, 0}, &out));
    // Whole degrees: straight north reads as 89.
    EXPECT_EQ(out, RkUtility::getAlertPoint({0, 0}, 10.f, 89.f));
    EXPECT_NEAR(out.length(), 10.f, 1e-4f);
    EXPECT_EQ(path.getLastStep(), out);
    // The waypoint is dropped only when it is reached, so one entry is still there after a step of
    // 10 out of 100.
    EXPECT_EQ(path.getPath().size(), 1u);
    EXPECT_EQ(path.targetPoint.get(), engine::Vec2(0, 100));
}

TEST_F(FindPathTest, WithoutAWorldNothingMoves) {
    path.findPath({0, 100});
    engine::Vec2 out(7, 7);
    // Without a world the call still returns true, though it leaves the output and the path alone,
    // so true alone doesn't mean that the walker moved. The output starts at (7,7) so that any
    // write would show.
    EXPECT_TRUE(path.getPoint(kObstacleInfantry, {0, 0}, &out));
    EXPECT_EQ(out, engine::Vec2(7, 7));
    EXPECT_EQ(path.getPath().size(), 1u);
}

TEST_F(FindPathTest, BlockedStepPlansOneDetourAndNeverNestsOne) {
    onSquareHeadFor({300, 150});
    engine::Vec2 out;
    // A step of 10 east from (95,150) would end at (105,150), inside the square.
    ASSERT_TRUE(path.getPoint(kObstacleInfantry, {95, 150}, &out));
    // The way round from near the target toward near the step: the vertex
    // nearest to the step is the next waypoint.
    ASSERT_EQ(path.getPath().size(), 3u);
    // Both right-hand corners are equally far from the target and both left-hand ones equally far
    // from the step; each time the one listed first wins. The target stays at index 0 beneath the
    // detour.
    EXPECT_EQ(path.getPath()[1].point, engine::Vec2(200, 100));
    EXPECT_EQ(path.getPath()[2].point, engine::Vec2(100, 100));
    EXPECT_TRUE(path.getPath()[2].detour);
    EXPECT_FALSE(path.getPath()[0].detour);
    EXPECT_EQ(out, RkUtility::getAlertPoint(10.f, {95, 150}, {100, 100}));

    // Blocked again, but toward a detour point: only a step toward it.
    ASSERT_TRUE(path.getPoint(kObstacleInfantry, {150, 150}, &out));
    // Planning again here would pile detour on detour with each blocked step, so the length must
    // stay at 3 while the walker carries on toward (100,100).
    EXPECT_EQ(path.getPath().size(), 3u);
    EXPECT_EQ(out, RkUtility::getAlertPoint(10.f, {150, 150}, {100, 100}));
}

TEST_F(FindPathTest, WalkerLeavesAConcaveBayRoundTheWallAndArrives) {
    RkTestBattleWorld world;
    world.loadObstacles(kBay);
    const engine::Vec2 target(400, 150);
    path.findPath(target);
    engine::Vec2 at(0, 150);
    size_t longestPath = 0;
    int steps = 0;
    // The cap keeps a walker that circles for good from hanging the test; 400 steps allow 4000
    // units for a straight distance of 400.
    for (; steps < 400 && !path.isEnd(); ++steps) {
        engine::Vec2 next = at;
        ASSERT_TRUE(path.getPoint(kObstacleInfantry, at, &next));
        EXPECT_LE(at.distance(next), 10.001f) << "step " << steps;
        // Never through the far wall of the bay.
        EXPECT_FALSE(next.x > 255 && next.x < 295 && next.y > 5 && next.y < 295)
            << "step " << steps << " at " << next.x << "," << next.y;
        // Remembers the longest path, because the detour points are gone again by the time the
        // walker arrives.
        longestPath = std::max(longestPath, path.getPath().size());
        at = next;
    }
    EXPECT_TRUE(path.isEnd());
    EXPECT_EQ(at, target);
    // More than one waypoint at some moment proves that a detour was planned and the walker didn't
    // simply pass through the wall.
    EXPECT_GT(longestPath, 1u);
    EXPECT_LT(steps, 400);
}

}  // namespace
