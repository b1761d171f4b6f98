/*
 * Tests the geometry and posture helpers of RkUtility. The first group needs no battle:
 * directions, angles, view cones, random points and animation types are pure calls checked against
 * tables, many of them right at a boundary. The second group builds an RkTestBattleWorld with
 * coloured obstacle areas and a level size, because canMove, getNormalPoint and canFixation answer
 * from the current world. Where the helpers take short cuts, a plain but slow version in the test
 * gives the expected answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "engine/Testing.h"
#include "tests/support/RkTestBattleWorld.h"

namespace {

// A point at `degrees` from the origin, with the pi the direction helpers
// use, so boundary cases land where those helpers see them.
engine::Vec2 at(double degrees, double pi = 3.14159) {
    // The distance of 1000 keeps the rounding of float coordinates small against the hundredths of
    // a degree that the boundary cases rely on.
    double radians = degrees * pi / 180.0;
    return engine::Vec2(static_cast<float>(1000 * std::cos(radians)),
                        static_cast<float>(1000 * std::sin(radians)));
}

TEST(UtilityGeometryTest, EightWayDirectionsCoverUpToTheirUpperBoundary) {
    struct Case {
        double degrees;
        int direction;
    };
    // Directions run anticlockwise in sectors of 45 degrees centred on 2 for east, 4 for north, 6
    // for west and 8 for south. East therefore covers 22.5 degrees to either side: 22.49 is still
    // 2 and 22.51 is 3, while 337.49 is still 1 and 338 is 2 again.
    const Case cases[] = {{0, 2},     {10, 2},  {22.49, 2},  {22.51, 3}, {67.49, 3},
                          {67.51, 4}, {90, 4},  {135, 5},    {180, 6},   {225, 7},
                          {270, 8},   {315, 1}, {337.49, 1}, {338, 2},   {-0.1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(RkUtility::getDirection({0, 0}, at(c.degrees)), c.direction) << c.degrees;
}

TEST(UtilityGeometryTest, ThirtySixWayDirectionsBendBetweenEastAndNorth) {
    struct Case {
        double degrees;
        int direction;
    };
    // From north onwards the number is the angle in tens of degrees: 170 gives 17, -90 counts as
    // 270 and gives 27. Between east and north it runs ahead, with 4 at 30 degrees and 7 at 60.
    // Just below east, -0.1 gives 0, not 35.
    const Case cases[] = {{0, 0},    {30, 4},   {60, 7},   {90, 9},  {170, 17},
                          {-0.1, 0}, {180, 18}, {-90, 27}, {-10, 35}};
    for (const Case& c : cases)
        EXPECT_EQ(RkUtility::getDirectionBy36({0, 0}, at(c.degrees)), c.direction) << c.degrees;
}

TEST(UtilityGeometryTest, AnglesAndAlertPoints) {
    // Angles are whole degrees counted anticlockwise from east, and points below the origin give
    // 180 to 359 instead of negative values.
    EXPECT_EQ(RkUtility::getAngle({0, 0}, {10, 0}), 0);
    EXPECT_EQ(RkUtility::getAngle({0, 0}, {-10, 0}), 179);  // 180 with pi 3.1415927 truncates
    EXPECT_EQ(RkUtility::getAngle({0, 0}, {0, -10}), 270);
    EXPECT_EQ(RkUtility::getAngle({0, 0}, {10, -10}), 315);

    engine::Vec2 p = RkUtility::getAlertPoint({10, 10}, 100.f, 0.f);
    EXPECT_NEAR(p.x, 110.f, 1e-3f);
    EXPECT_NEAR(p.y, 10.f, 1e-3f);
    // This overload takes the reach first and stops at the target. The target is 50 away, so a
    // reach of 51 returns it unchanged. A reach of exactly 50 is not larger, so the point is
    // calculated, and it is not expected to equal (30, 40) exactly.
    EXPECT_EQ(RkUtility::getAlertPoint(51.f, {0, 0}, {30, 40}), engine::Vec2(30, 40));
    EXPECT_NE(RkUtility::getAlertPoint(50.f, {0, 0}, {30, 40}), engine::Vec2(30, 40));
    engine::Vec2 q = RkUtility::getAlertPoint(10.f, {0, 0}, {100, 0});
    EXPECT_NEAR(q.x, 10.f, 1e-3f);
    // Facing 4 is north, 8 south.
    engine::Vec2 north = RkUtility::getAlertPointByDirection({0, 0}, 100.f, 4);
    EXPECT_NEAR(north.y, 100.f, 1e-3f);
    engine::Vec2 south = RkUtility::getAlertPointByDirection({0, 0}, 100.f, 8);
    EXPECT_NEAR(south.y, -100.f, 1e-3f);

    EXPECT_TRUE(RkUtility::inPointRange({0, 0}, {3, 4}, 5.1f));
    // The distance is exactly 5 and the comparison is strict, so a range of 5 does not include it.
    // The integer form below follows the same rule.
    EXPECT_FALSE(RkUtility::inPointRange({0, 0}, {3, 4}, 5.f));
    EXPECT_FALSE(RkUtility::shortDistance({0, 0}, {3, 4}, 5));
    EXPECT_TRUE(RkUtility::shortDistance({0, 0}, {3, 4}, 6));
}

TEST(UtilityGeometryTest, ViewConesWrapRoundBothEnds) {
    struct Case {
        int facing;
        int fov;
        double degrees;
        bool sees;
    };
    // The middle of the window is (facing - 2) * 45 degrees, with half the field of view to each
    // side. Facing 8 gives 270 and, with 200 degrees, 170 to 370, so a target at 5 is seen as 365.
    // Facing 1 gives -45 and, with 90 degrees, -90 to 0, so a target at 280 is seen as -80.
    const Case cases[] = {
        // Facing 8 (south) with 200 degrees: the window 170 to 370.
        {8, 200, 5, true},
        {8, 200, 300, true},
        {8, 200, 100, false},
        // Facing 1 with 90 degrees: -90 to 0, so only (270, 360).
        {1, 90, 280, true},
        {1, 90, 359, true},
        {1, 90, 270, false},
        {1, 90, 10, false},
        // Facing 4 (north) with 90: 45 to 135, both ends out.
        {4, 90, 90, true},
        {4, 90, 45, false},
        {4, 90, 136, false},
    };
    // The finer pi puts the points where canLook expects them, which matters for targets exactly
    // on an edge, such as 45 or 270.
    for (const Case& c : cases) {
        EXPECT_EQ(RkUtility::canLook({0, 0}, at(c.degrees, 3.1415927), 2000.f, c.facing, c.fov),
                  c.sees)
            << c.facing << "/" << c.fov << " at " << c.degrees;
    }
    // The angle of 300 lies inside the window, but the target is 1000 away and the radius is 999,
    // so distance alone rules it out.
    EXPECT_FALSE(RkUtility::canLook({0, 0}, at(300, 3.1415927), 999.f, 8, 200));
    // With limits given directly, 5 degrees counts as 365 and lies between 350 and 370; 10 degrees
    // counts as 370 and falls on the excluded end.
    EXPECT_TRUE(RkUtility::canLookByAngle({0, 0}, at(5, 3.1415927), 2000.f, 350, 370));
    EXPECT_FALSE(RkUtility::canLookByAngle({0, 0}, at(10, 3.1415927), 2000.f, 350, 370));
}

TEST(UtilityGeometryTest, RandomPointStaysWithinItsSquareAndANegativeSpreadIsNone) {
    engine::testkit::resetEngine();
    for (int i = 0; i < 50; ++i) {
        // Fractions are dropped from the centre, so a spread of 5 round (100.5, 200.5) gives 95 to
        // 105 and 195 to 205. A negative spread returns the truncated centre itself.
        engine::Vec2 p = RkUtility::getRandomPoint({100.5f, 200.5f}, 5.f);
        EXPECT_GE(p.x, 95.f);
        EXPECT_LE(p.x, 105.f);
        EXPECT_GE(p.y, 195.f);
        EXPECT_LE(p.y, 205.f);
    }
    EXPECT_EQ(RkUtility::getRandomPoint({100.5f, 200.5f}, -0.7f), engine::Vec2(100, 200));
}

TEST(UtilityGeometryTest, AnimationClassesAndPostures) {
    // The loop goes past both ends of the known types, where the three answers must be false. Type
    // 15 counts as moving and attacking at once.
    for (int type = -1; type <= 34; ++type) {
        bool moving = (type >= 6 && type <= 11) || type == 15;
        bool attacking = (type >= 12 && type <= 15) || type == 21;
        bool death = (type >= 16 && type <= 18) || type == 26;
        EXPECT_EQ(RkUtility::canMove(type), moving) << type;
        EXPECT_EQ(RkUtility::canAttack(type), attacking) << type;
        EXPECT_EQ(RkUtility::isDie(type), death) << type;
    }
    // Indexed by animation type, 0 to 33. An entry changed here has to agree with the shift table
    // below, where the type for a change of posture carries the posture it ends in: 1 to 2 is type
    // 2, whose entry is 2, and 2 to 3 is type 30, whose entry is 3.
    const int postures[] = {0, 2, 2, 3, 1, 1, 1, 1, 1, 2, 1, 3, 1, 2, 3, 1, 0,
                            0, 0, 3, 3, 1, 1, 1, 2, 3, 3, 1, 1, 2, 3, 1, 2, 0};
    for (int type = 0; type <= 33; ++type)
        EXPECT_EQ(RkUtility::getPosture(type), postures[type]) << type;
    EXPECT_EQ(RkUtility::getPosture(-1), 0);

    struct Shift {
        int from;
        int to;
        int type;
    };
    // Equal postures and unknown ones give 0. The pair (0, 12) matters because a lookup on from *
    // 10 + to would take it for (1, 2), both being 12.
    const Shift shifts[] = {{1, 2, 2},  {1, 3, 3}, {2, 1, 4}, {2, 3, 30}, {3, 1, 5},
                            {3, 2, 29}, {1, 1, 0}, {0, 2, 0}, {2, 0, 0},  {0, 12, 0}};
    for (const Shift& s : shifts) EXPECT_EQ(RkUtility::getShifted(s.from, s.to), s.type);
    EXPECT_EQ(RkUtility::getShifted(1), 23);
    EXPECT_EQ(RkUtility::getShifted(2), 24);
    EXPECT_EQ(RkUtility::getShifted(3), 25);
    EXPECT_EQ(RkUtility::getShifted(4), 0);
    // The three moving types 6, 8 and 11 lie in the range that canMove accepts above.
    EXPECT_EQ(RkUtility::getShiftedByMove(1), 6);
    EXPECT_EQ(RkUtility::getShiftedByMove(2), 8);
    EXPECT_EQ(RkUtility::getShiftedByMove(3), 11);
    EXPECT_EQ(RkUtility::getShiftedByMove(0), 0);
}

// A white square and a red one on a 1000 x 1000 level.
const char* const kTwoSquares = R"(<m>
  <i color="255,255,255"><p x="100" y="100"/><p x="200" y="100"/><p x="200" y="200"/><p x="100" y="200"/></i>
  <i color="255,0,0"><p x="300" y="100"/><p x="400" y="100"/><p x="400" y="200"/><p x="300" y="200"/></i>
</m>)";

// The current world is global state, so the engine is reset before and after each test; the first
// checks of some tests rely on there being no battle.
class UtilityWorldGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { engine::testkit::resetEngine(); }
    void TearDown() override { engine::testkit::resetEngine(); }

    // The scan as the rules state it: every square again for each c.
    static engine::Vec2 referenceScan(int colour, const engine::Vec2& p, int width, int height,
                                      int offX, int offY, const RkMapObstacleData* data) {
        // Despite its name, isObstacle answers true where the colour may stand, so a free starting
        // point is returned as it is.
        if (data->isObstacle(colour, p)) return p;
        for (long long c = 10;; c += 10) {
            // The grid starts at the truncated corner and steps by 10. Truncation goes towards
            // zero, so the grid shifts once the corner turns negative: from 15.5 the columns are
            // 5, 15, 25 for c = 10, but -4, 6, 16, 26 for c = 20. A larger square is thus not
            // always the smaller one with a border added.
            for (long long x = static_cast<long long>(std::trunc(p.x - c)); x <= p.x + c; x += 10) {
                // Columns outside the playable area are skipped, not clamped, so the result always
                // lies on the grid. The last allowed column is width - offX - 1.
                if (x < offX || x >= width - offX) continue;
                for (long long y = static_cast<long long>(std::trunc(p.y - c)); y <= p.y + c;
                     y += 10) {
                    if (y < offY || y >= height - offY) continue;
                    engine::Vec2 q(static_cast<float>(x), static_cast<float>(y));
                    // The first free point in scan order wins, lowest x and then lowest y, even if
                    // a later one is nearer.
                    if (data->isObstacle(colour, q)) return q;
                }
            }
            // Once the square covers the playable area on its four sides, the search gives up with
            // the zero point. From (150, 150) on a 1000 x 1000 level that is at c = 850. Without
            // this test a fully blocked map would never end the loop.
            if (p.x - c <= offX && p.x + c >= width - offX - 1 && p.y - c <= offY &&
                p.y + c >= height - offY - 1)
                return engine::Vec2();
        }
    }
};

TEST_F(UtilityWorldGeometryTest, TapsAskTheColourOfTheUnit) {
    EXPECT_FALSE(RkUtility::canMove(kObstacleInfantry, {50, 50}));  // no battle
    RkTestBattleWorld world;
    EXPECT_FALSE(RkUtility::canMove(kObstacleInfantry, {50, 50}));  // no obstacle data
    world.loadObstacles(kTwoSquares);
    // Red refuses a tank and takes a soldier; white the other way round.
    EXPECT_FALSE(RkUtility::canMove(kObstacleVehicle, {350, 150}));
    EXPECT_TRUE(RkUtility::canMove(kObstacleInfantry, {350, 150}));
    EXPECT_FALSE(RkUtility::canMove(kObstacleInfantry, {150, 150}));
    EXPECT_TRUE(RkUtility::canMove(kObstacleVehicle, {150, 150}));
    EXPECT_TRUE(RkUtility::canMove(kObstacleInfantry, {50, 50}));
}

TEST_F(UtilityWorldGeometryTest, NearestFreePointIsTheFirstInScanOrder) {
    EXPECT_EQ(RkUtility::getNormalPoint(kObstacleInfantry, {150, 150}), engine::Vec2());
    RkTestBattleWorld world;
    // The world owns the obstacle data, so this pointer is good only as long as the world lives.
    const RkMapObstacleData* data = world.loadObstacles(kTwoSquares);
    EXPECT_EQ(RkUtility::getNormalPoint(kObstacleInfantry, {150, 150}),
              engine::Vec2());  // no level
    world.makeLevel("map_test", 1000, 1000);
    EXPECT_EQ(RkUtility::getNormalPoint(kObstacleInfantry, {50, 60}), engine::Vec2(50, 60));
    // The left edge is outside, and x is scanned first: (100, 100), not the
    // nearer (100, 150).
    EXPECT_EQ(RkUtility::getNormalPoint(kObstacleInfantry, {150, 150}), engine::Vec2(100, 100));
    EXPECT_EQ(RkUtility::getNormalPoint(kObstacleVehicle, {350, 150}), engine::Vec2(300, 100));

    // Skipping the points a smaller square refused gives what the full
    // scans give, also where the grid moves as the square passes 0.
    const engine::Vec2 points[] = {{150, 150},       {150.5f, 150.5f},   {105.7f, 101.3f},
                                   {199.9f, 100.1f}, {350.25f, 199.75f}, {5.5f, 5.5f}};
    RkTestBattleWorld edge;
    edge.loadObstacles(
        R"(<m><i color="255,255,255"><p x="0" y="0"/><p x="30" y="0"/><p x="30" y="30"/><p x="0" y="30"/></i></m>)");
    // The margins make x start at 3 and y at 4. From (15.5, 14.5) the squares for c = 10 and 20
    // hold only blocked points. For c = 30 the columns -14 and -4 are skipped, and in column 6 the
    // first free row is 35, so the answer is (6, 35).
    edge.makeLevel("map_test", 200, 200, 3, 4);
    EXPECT_EQ(
        RkUtility::getNormalPoint(kObstacleInfantry, {15.5f, 14.5f}),
        referenceScan(kObstacleInfantry, {15.5f, 14.5f}, 200, 200, 3, 4, edge.obstacles.get()));
    EXPECT_EQ(RkUtility::getNormalPoint(kObstacleInfantry, {5.5f, 5.5f}),
              referenceScan(kObstacleInfantry, {5.5f, 5.5f}, 200, 200, 3, 4, edge.obstacles.get()));
    // The calls above answered from edge, the world built last, so the first world has to be made
    // current again before its own points are compared.
    RkBattleWorldAccess::setCurrWorld(&world);
    for (const engine::Vec2& p : points) {
        for (int colour : {kObstacleInfantry, kObstacleVehicle}) {
            EXPECT_EQ(RkUtility::getNormalPoint(colour, p),
                      referenceScan(colour, p, 1000, 1000, 0, 0, data))
                << p.x << "," << p.y << " colour " << colour;
        }
    }
}

TEST_F(UtilityWorldGeometryTest, NearestFreePointScanEndsOnAMapWithoutOne) {
    RkTestBattleWorld world;
    world.loadObstacles(
        R"(<m><i color="255,255,255"><p x="-10" y="-10"/><p x="2100" y="-10"/><p x="2100" y="2100"/><p x="-10" y="2100"/></i></m>)");
    world.makeLevel("map_test", 2048, 2048);
    // The scan must end by itself here: from x = 1000 the square reaches the last column, 2047, at
    // c = 1050.
    EXPECT_EQ(RkUtility::getNormalPoint(kObstacleInfantry, {1000, 1000}), engine::Vec2());
    // Blocked, and off the playable area as well.
    EXPECT_EQ(RkUtility::getNormalPoint(kObstacleInfantry, {2090, -5}), engine::Vec2());
    EXPECT_EQ(RkUtility::getNormalPointBySoldier({1000, 1000}), engine::Vec2());
    // An empty playable area gives the zero point at once.
    world.makeLevel("map_test", 100, 100, 50, 0);
    EXPECT_EQ(RkUtility::getNormalPoint(kObstacleInfantry, {1000, 1000}), engine::Vec2());
}

TEST_F(UtilityWorldGeometryTest, FormationPointKeepsAwayFromHeldPoints) {
    RkTestBattleWorld world;
    world.loadObstacles(kTwoSquares);
    world.makeLevel("map_test", 1000, 1000);
    EXPECT_EQ(RkUtility::getNormalPointBySoldier({50, 50}), engine::Vec2(50, 50));
    world.occupyPoints.push_back({60, 60});
    // (50, 50) is about 14 from the held point and too close, while (160, 160) is about 141 away
    // and allowed. The distance to keep is 100.
    EXPECT_FALSE(RkUtility::canFixation({50, 50}));
    EXPECT_TRUE(RkUtility::canFixation({160, 160}));
    engine::Vec2 p = RkUtility::getNormalPointBySoldier({50, 50});
    // The search has to satisfy both conditions together, far enough from held points and free for
    // infantry, and the zero point would mean that it found nothing.
    EXPECT_GE(p.distance({60, 60}), 100.f);
    EXPECT_TRUE(RkUtility::canMove(kObstacleInfantry, p));
    EXPECT_NE(p, engine::Vec2());
}

// The held points are looked up by cell; the answer must be that of a walk
// over all of them, also across cell edges, at just under and at exactly the
// distance, below zero and far off the map.
TEST_F(UtilityWorldGeometryTest, HeldPointsKeepOffExactlyWhatAWalkOverThemWould) {
    RkTestBattleWorld world;
    world.loadObstacles(kTwoSquares);
    world.makeLevel("map_test", 1000, 1000);
    // The far values test the cell calculation: 3e9 does not fit a 32-bit int, and the negative
    // ones must round to the right cell below zero.
    world.occupyPoints = {{0, 0},     {99.99f, 0},  {199.5f, 300}, {-150, -40},  {400, 400},
                          {400, 500}, {1e9f, 1e9f}, {3e9f, -5},    {700.f, 650}, {-1e9f, 50}};
    // The plain rule used as the yardstick. The comparison is strict, so a point exactly 100 away
    // is allowed.
    const auto walk = [&](const engine::Vec2& p) {
        for (const engine::Vec2& held : world.occupyPoints) {
            if (held.distance(p) < 100.f) return false;
        }
        return true;
    };
    // (400, 600) is exactly 100 from (400, 500) and allowed, (400, 599.9) is refused. Near 1e9 a
    // float moves in steps of 64, so 1e9f - 99 ends up 128 away; both sides see the same rounded
    // value, so the comparison still holds.
    std::vector<engine::Vec2> probes = {{100, 0},          {199.99f, 0},  {199.98f, 0},
                                        {99.5f, 300},      {299.5f, 300}, {-250, -40},
                                        {-249.9f, -40},    {400, 600},    {400, 599.9f},
                                        {1e9f - 99, 1e9f}, {3e9f, 90},    {-1e9f + 99.f, 50}};
    // The steps are well below the distance of 100 and do not divide it evenly, so the probes fall
    // at changing places within the cells and on both sides of zero.
    for (float x = -300; x <= 900; x += 37.5f) {
        for (float y = -200; y <= 800; y += 43.7f) probes.push_back({x, y});
    }
    for (const engine::Vec2& p : probes)
        EXPECT_EQ(RkUtility::canFixation(p), walk(p)) << p.x << "," << p.y;
}

}  // namespace
