/*
 * Checks the obstacle polygons of a map: how they are read from XML, how the colour text sorts
 * them into kinds, and how movement, fire, cover and detour queries answer on them. Most tests
 * share one map with a square of each kind in a row, so the x coordinate alone decides which kind
 * a point meets. Several queries answer true for the open case, so read the expected values with
 * care. The last tests load missing, refused, cut-off and odd files, after which the queries must
 * still come back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/map/RkFindPath.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "engine/Log.h"
#include "engine/Testing.h"
#include "tests/support/RkTestBattleWorld.h"

namespace {

// One square of each colour, 100 x 100, side by side; the last one's colour
// text has blanks, so it is cover.
const char* const kColourMap = R"(<?xml version="1.0"?>
<polygons>
  <item color="255,255,255"><p x="100" y="100"/><p x="200" y="100"/><p x="200" y="200"/><p x="100" y="200"/></item>
  <item color="255,0,0"><p x="300" y="100"/><p x="400" y="100"/><p x="400" y="200"/><p x="300" y="200"/></item>
  <item color="0,128,0"><p x="500" y="100"/><p x="600" y="100"/><p x="600" y="200"/><p x="500" y="200"/></item>
  <item color="255, 0, 0"><p x="700" y="100"/><p x="800" y="100"/><p x="800" y="200"/><p x="700" y="200"/></item>
  <item color="255,255,128"><p x="900" y="100"/><p x="1000" y="100"/><p x="1000" y="200"/><p x="900" y="200"/></item>
  <item color="255,255,255"><p x="0" y="0"/><p x="5" y="5"/></item>
</polygons>)";

class MapObstacleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testkit::resetEngine();
        // Loaded afresh for each test; data points at what the world has loaded, so it is good
        // only as long as the world is.
        data = world.loadObstacles(kColourMap);
    }
    void TearDown() override { engine::testkit::resetEngine(); }

    RkTestBattleWorld world;
    RkMapObstacleData* data = nullptr;
};

TEST_F(MapObstacleDataTest, ColourTextsGiveTheirCodesAndEveryOtherTextIsCover) {
    struct Case {
        const char* text;
        int code;
    };
    // The text has to match exactly: a blank after a comma or at the end already makes it cover,
    // code 4, as does an empty or unknown text.
    const Case cases[] = {{"255,255,255", 1}, {"255,0,0", 2}, {"0,128,0", 3}, {"255,255,128", 5},
                          {"255, 0, 0", 4},   {"", 4},        {"0,0,255", 4}, {"255,255,255 ", 4}};
    for (const Case& c : cases) EXPECT_EQ(RkMapObstacleGroup::colorCode(c.text), c.code) << c.text;
    // A null text, as from an item without a colour, counts as cover too.
    EXPECT_EQ(RkMapObstacleGroup::colorCode(nullptr), 4);

    ASSERT_EQ(data->getGroups().size(), 6u);
    // The square and the two-point item: a polygon too small to enclose anything is still kept in
    // its group.
    EXPECT_EQ(data->getGroups(kObstacleInfantry).size(), 2u);
    EXPECT_EQ(data->getGroups(kObstacleVehicle).size(), 1u);
    EXPECT_EQ(data->getGroups(kObstacleFire).size(), 1u);
    EXPECT_EQ(data->getGroups(kObstacleCover).size(), 1u);
    EXPECT_EQ(data->getGroups(kObstacleDefence).size(), 1u);
    // The codes run from 1 to 5; a code on either side of them gets an empty list.
    EXPECT_TRUE(data->getGroups(0).empty());
    EXPECT_TRUE(data->getGroups(6).empty());
}

TEST_F(MapObstacleDataTest, MovementQueriesFollowEachColour) {
    struct Case {
        int colour;
        engine::Vec2 point;
        // What isObstacle is expected to return: true means the point is free and false means it
        // is blocked.
        bool free;
    };
    // Each code looks only at its own polygons, so (150,150) is blocked for 1 and free for 2. The
    // codes 0, 6 and -1 have no polygons, so every point is free for them. The point (2,2) lies on
    // the two-point item, which encloses nothing. The half units near the edges pin down which
    // side an edge belongs to, so that squares laid side by side don't both claim it.
    const Case cases[] = {
        {1, {150, 150}, false},
        {2, {150, 150}, true},
        {1, {350, 150}, true},
        {2, {350, 150}, false},
        {3, {550, 150}, false},
        {1, {550, 150}, true},
        {4, {750, 150}, false},
        {2, {750, 150}, true},
        {5, {950, 150}, false},
        {1, {950, 150}, true},
        {1, {50, 50}, true},
        {1, {2.f, 2.f}, true},
        {0, {150, 150}, true},
        {6, {150, 150}, true},
        {-1, {150, 150}, true},
        // On the square's edges: top and right inside, bottom and left out.
        {1, {150.5f, 200.f}, false},
        {1, {200.f, 150.5f}, false},
        {1, {150.5f, 100.f}, true},
        {1, {100.f, 150.5f}, true},
        {1, {199.5f, 199.5f}, false},
        {1, {100.5f, 100.5f}, false},
        {1, {200.5f, 150.f}, true},
        {1, {150.f, 200.5f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data->isObstacle(c.colour, c.point), c.free)
            << "colour " << c.colour << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(MapObstacleDataTest, FireAndCoverQueriesLookAtTheSegment) {
    struct Case {
        engine::Vec2 a;
        engine::Vec2 b;
        bool canAtt;
        // True when the segment meets the edge of a cover polygon.
        bool canStand;
    };
    // Only the fire-blocking square, x from 500 to 600, stops a shot, and only the cover square, x
    // from 700 to 800, lets one stand. The segment from (650,150) to (850,150) starts past the
    // first and crosses the second, so both answers are true. What counts is crossing an edge: a
    // segment wholly inside the cover meets none.
    const Case cases[] = {
        {{450, 150}, {650, 150}, false, false},  // through the fire-blocking square
        {{450, 50}, {650, 50}, true, false},     // below it
        {{650, 150}, {850, 150}, true, true},    // past the fire block, into cover
        {{750, 150}, {760, 160}, true, false},   // wholly inside the cover, no edge met
        {{0, 150}, {1100, 150}, false, true},    // across the whole row
        {{550, 300}, {550, 250}, true, false},   // short of the square
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data->canAtt(c.a, c.b), c.canAtt) << c.a.x << "," << c.a.y;
        EXPECT_EQ(data->canStand(c.a, c.b), c.canStand) << c.a.x << "," << c.a.y;
    }
}

TEST_F(MapObstacleDataTest, ParallelAndCollinearSegmentsDoNotCross) {
    // Groups keep the order of the file, so the front one is the square and not the two-point item
    // at the end.
    const RkMapObstacleGroup* square = data->getGroups(kObstacleInfantry).front();
    // An edge parallel to the segment is passed over, even when they lie on one line. From 120 to
    // 180 the segment doesn't reach the sides at x 100 and 200 either, so nothing is crossed.
    EXPECT_FALSE(square->canCross({120, 100}, {180, 100}));  // on the bottom edge
    EXPECT_TRUE(square->canCross({0, 100}, {300, 100}));     // meets the side edges
    EXPECT_FALSE(square->canCross({120, 90}, {180, 90}));    // parallel below it
    // A segment of no length crosses nothing.
    EXPECT_FALSE(square->canCross({150, 150}, {150, 150}));
    EXPECT_TRUE(square->canCross({150, 50}, {150, 150}));
}

TEST_F(MapObstacleDataTest, BlockedPointHeadsForTheNearestVertexAtLeastTenAway) {
    // The last argument is read as well as written: on entry it holds the point from which the
    // vertices are measured, on return the vertex to head for.
    engine::Vec2 out(195, 195);
    EXPECT_FALSE(data->canMove(kObstacleInfantry, {150, 150}, &out));
    // (200,200) is nearest but closer than 10, so the next vertex in order.
    EXPECT_EQ(out, engine::Vec2(100, 200));

    // (100,100) is nearest and 20 away, far enough to be taken directly.
    out = engine::Vec2(120, 100);
    EXPECT_FALSE(data->canMove(kObstacleInfantry, {150, 150}, &out));
    EXPECT_EQ(out, engine::Vec2(100, 100));

    // For a free point the answer is true and the output is left as it was, so callers can pass in
    // the step they mean to take.
    out = engine::Vec2(7, 7);
    EXPECT_TRUE(data->canMove(kObstacleInfantry, {50, 50}, &out));
    EXPECT_EQ(out, engine::Vec2(7, 7));
}

TEST_F(MapObstacleDataTest, VertexSearchEndsWhenEveryVertexIsNear) {
    RkTestBattleWorld tiny;
    RkMapObstacleData* small = tiny.loadObstacles(
        R"(<m><i color="255,255,255"><p x="0" y="0"/><p x="4" y="0"/><p x="4" y="4"/><p x="0" y="4"/></i></m>)");
    // All four corners are less than 10 from (3,3), the farthest, (0,0), being about 4.24 away.
    // Looking for the next vertex far enough off would go round for good, so the search gives up
    // after trying them all and keeps the nearest, (4,4).
    engine::Vec2 out(3, 3);
    EXPECT_FALSE(small->canMove(kObstacleInfantry, {2, 2}, &out));
    EXPECT_EQ(out, engine::Vec2(4, 4));
}

TEST_F(MapObstacleDataTest, WayRoundTakesTheStrictlyShorterSideFromNearTheTarget) {
    RkTestBattleWorld other;
    // A long thin pentagon: vertices 0..4; from near 1 to near 3 the inner
    // way (1, 2, 3) is shorter than the outer (1, 0, 4, 3).
    RkMapObstacleData* shape = other.loadObstacles(R"(<m><i color="255,255,255">
        <p x="0" y="0"/><p x="100" y="0"/><p x="110" y="50"/><p x="100" y="100"/><p x="0" y="100"/>
        </i></m>)");
    const RkMapObstacleGroup* group = shape->getGroups(kObstacleInfantry).front();
    std::vector<engine::Vec2> list;
    // The ends are first drawn to their nearest vertices, (100,0) and (100,100). The way through
    // (110,50) is about 102 long and the other one 300. The list runs from the target's end back
    // to the start, because the path takes its next waypoint from the back.
    group->getNextPoint({101, -1}, {101, 101}, &list);
    std::vector<engine::Vec2> inner = {{100, 100}, {110, 50}, {100, 0}};
    EXPECT_EQ(list, inner);

    // From near 0 to near 3: inner 0,1,2,3 is 100+51+51 = 202; outer
    // 0,4,3 is 100+100 = 200, strictly shorter.
    list.clear();
    group->getNextPoint({-1, -1}, {101, 101}, &list);
    std::vector<engine::Vec2> outer = {{100, 100}, {0, 100}, {0, 0}};
    EXPECT_EQ(list, outer);

    // A square: both ways from 0 to 2 are 200 long, so the inner one.
    list.clear();
    // The outer way must be strictly shorter to win, so on a tie the vertices are taken in their
    // listed order, by way of (200,100).
    data->getGroups(kObstacleInfantry).front()->getNextPoint({99, 99}, {201, 201}, &list);
    std::vector<engine::Vec2> tie = {{200, 200}, {200, 100}, {100, 100}};
    EXPECT_EQ(list, tie);

    // The data's form fills the list only when `from` is blocked.
    list.clear();
    EXPECT_TRUE(shape->canMove(kObstacleInfantry, {-50, -50}, {101, 101}, &list));
    EXPECT_TRUE(list.empty());
    // (10,10) lies inside the pentagon, so the way round is written to the list.
    EXPECT_FALSE(shape->canMove(kObstacleInfantry, {10, 10}, {101, 101}, &list));
    EXPECT_FALSE(list.empty());
    // Codes other than 1, 2 and 3 ask the cover polygons.
    list.clear();
    // The defence square only begins at x 900; (750,150) is blocked here by the cover square
    // between 700 and 800.
    EXPECT_FALSE(data->canMove(kObstacleDefence, {750, 150}, {0, 0}, &list));
}

TEST_F(MapObstacleDataTest, VertexRangeQueries) {
    // (205,205) is about 7.07 from the corner (200,200). With a range of 8 the corner is within
    // reach and the answer is false; with 7 no vertex is, and the answer is true.
    EXPECT_FALSE(data->isIntersect({205, 205}, 8.f, kObstacleInfantry));
    EXPECT_TRUE(data->isIntersect({205, 205}, 7.f, kObstacleInfantry));
    // A code without polygons has no vertex to meet, so even a range of 100 gives true.
    EXPECT_TRUE(data->isIntersect({205, 205}, 100.f, 9));
    // The distance to (200,200) is exactly 10, which pins down the answer at the very edge of the
    // range.
    EXPECT_TRUE(data->getGroups(kObstacleInfantry).front()->isIntersect({210, 200}, 10.f));
}

TEST_F(MapObstacleDataTest, ConcealPointIsTheNearVertexOnTheWayToTheFoe) {
    // From (190, 0) toward a foe at (190, 600): (200, 100) is nearer than
    // the first vertex, nearer to a than to b and within half the way.
    EXPECT_EQ(data->getConcealPoint({190, 0}, {190, 600}), engine::Vec2(200, 100));
    // Toward a foe just past the square no later vertex lies within half
    // the way, so the first one stays.
    EXPECT_EQ(data->getConcealPoint({190, 0}, {190, 120}), engine::Vec2(100, 100));
    RkTestBattleWorld empty;
    RkMapObstacleData* none = empty.loadObstacles("<m/>");
    // With no polygons there is no vertex to start from, so a default point comes back. Callers
    // can't tell it from a real vertex at that place.
    EXPECT_EQ(none->getConcealPoint({1, 1}, {5, 5}), engine::Vec2());
}

TEST(MapObstacleFileTest, MissingDamagedOrRefusedFilesLeaveEveryPointFree) {
    engine::testkit::resetEngine();
    RkTestBattleWorld world;
    // Starts from an object that has loaded nothing yet, so the first failure is not covered up by
    // earlier polygons.
    world.obstacles = engine::RefPtr<RkMapObstacleData>(RkMapObstacleData::create());
    RkMapObstacleData* data = world.obstacles.get();

    EXPECT_FALSE(data->loadMap("no_such_map"));
    EXPECT_TRUE(engine::LogCapture::contains("file load error! mapXml/no_such_map.xml"));
    EXPECT_TRUE(data->getGroups().empty());
    // Without polygons nothing blocks, so a battle on a map whose file is missing can still be
    // walked.
    EXPECT_TRUE(data->isObstacle(kObstacleInfantry, {1000, 1000}));

    EXPECT_TRUE(data->loadMap("map_01"));
    EXPECT_EQ(data->getGroups().size(), 7u);
    // This point is blocked while the map is loaded; it is used again below to show that the
    // polygons have gone.
    EXPECT_FALSE(data->isObstacle(kObstacleInfantry, {1000, 950}));

    // Drops the earlier lines, so the message looked for below has to come from the refusal.
    engine::LogCapture::clear();
    // The name would lead back to the very map just loaded, so it is the path in the name that
    // gets it refused and not a missing file.
    RkBattleItem* level = world.makeLevel("../mapXml/map_01", 2048, 2048);
    EXPECT_FALSE(data->loadMap(level));
    EXPECT_TRUE(engine::LogCapture::contains("obstacle map name refused: ../mapXml/map_01"));
    // A refused load also throws out the polygons of the load before, so the object never keeps a
    // map that doesn't belong to the level.
    EXPECT_TRUE(data->getGroups().empty());
    EXPECT_TRUE(data->isObstacle(kObstacleInfantry, {1000, 950}));

    // The text breaks off inside a tag, so it can't be parsed as a whole, and the item begun
    // before the break must not be kept.
    const std::string damaged = "<polygons><item color=\"255,0,0\"><p x=\"1\"";
    EXPECT_FALSE(
        data->loadFromBytes(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()));
    EXPECT_TRUE(data->getGroups().empty());
    // A null buffer is turned down even when a length is given with it.
    EXPECT_FALSE(data->loadFromBytes(nullptr, 10));
    engine::testkit::resetEngine();
}

// Damaged or odd obstacle files load without harm, and every query on them
// answers.
TEST(MapObstacleOddFileTest, OddPolygonsAnswerEveryQuery) {
    // Covers polygons with no points, one point or repeated points, coordinates that aren't
    // numbers or don't fit an int, missing attributes and colours, and nested or stray content.
    // Repeated points matter because they make edges of no length.
    const char* const files[] = {
        R"(<m><i color="255,255,255"/></m>)",
        R"(<m><i color="255,255,255"><p x="5" y="5"/></i></m>)",
        R"(<m><i color="255,0,0"><p x="5" y="5"/><p x="5" y="5"/><p x="5" y="5"/></i></m>)",
        R"(<m><i color="255,255,255"><p x="abc" y="1e40"/><p x="-99999999999" y="99999999999"/><p/></i></m>)",
        R"(<m><i><p x="0" y="0"><q x="1"/></p><p x="10" y="0"/><p x="10" y="10"/></i>text</m>)",
        R"(<m/>)",
        R"(<m><i color="0,128,0"><p x="0" y="0"/><p x="0" y="0"/><p x="1" y="0"/><p x="1" y="0"/></i></m>)",
    };
    for (const char* text : files) {
        engine::testkit::resetEngine();
        RkTestBattleWorld world;
        RkMapObstacleData* data = world.loadObstacles(text);
        world.makeLevel("map_test", 60, 60);
        // Goes one past the valid codes at both ends, 1 to 5, so codes without polygons are asked
        // as well.
        for (int colour = 0; colour <= 6; ++colour) {
            for (const engine::Vec2& p : {engine::Vec2(5, 5), engine::Vec2(0.5f, 0.f),
                                          engine::Vec2(-3, 7), engine::Vec2(10, 10)}) {
                engine::Vec2 out = p;
                // The answers of these calls are not compared with anything. What is tested is
                // that each one returns, without a crash or an endless search.
                data->canMove(colour, p, &out);
                std::vector<engine::Vec2> way;
                data->canMove(colour, p, {50, 50}, &way);
                data->isObstacle(colour, p);
                data->isIntersect(p, 3.f, colour);
                RkUtility::getNormalPoint(colour, p);
            }
        }
        data->canAtt({-5, -5}, {20, 20});
        data->canStand({-5, -5}, {20, 20});
        data->getConcealPoint({0, 0}, {40, 40});
        RkFindPath path;
        path.findPath({50, 50});
        // Each step reads its start from at and writes its result back to it. A free walk from
        // (5,5) to (50,50) is about 64 units, some seven steps, so the 500 allowed leave ample
        // room for detours.
        engine::Vec2 at(5, 5);
        int steps = 0;
        while (!path.isEnd() && steps++ < 500) path.getPoint(kObstacleInfantry, at, &at);
        EXPECT_TRUE(path.isEnd()) << text;
    }
    engine::testkit::resetEngine();
}

}  // namespace
