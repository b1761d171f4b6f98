// A battle map's obstacle file, read from its bytes into a battle world,
// then asked what the units ask of it: movement, fire and cover between
// points near its vertices and fixed ones, the nearest free point, and a
// walk along a path across the map, as a member takes it step by step.
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/map/RkFindPath.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "engine/Log.h"
#include "engine/Testing.h"
#include "tests/support/RkTestBattleWorld.h"

namespace {

// A playable area like the shipped maps' but smaller, so that a square
// scan for a free point round a point that is nowhere free stays short.
const int kWidth = 640;
const int kHeight = 480;
// How many vertices of the file the questions start from; the rest of a
// long file costs only its reading.
const size_t kVertexPoints = 12;
// A member takes one step a frame; a walk longer than this is cut off.
const int kWalkSteps = 400;

std::vector<engine::Vec2> questionPoints(const RkMapObstacleData& data) {
    std::vector<engine::Vec2> out = {
        {0, 0}, {-5, 7}, {kWidth / 2.f, kHeight / 2.f}, {kWidth + 10.f, kHeight + 10.f}};
    for (const RkMapObstacleGroup* group : data.getGroups()) {
        for (const engine::Vec2& v : group->getVertices()) {
            if (out.size() >= kVertexPoints + 4) return out;
            out.push_back(v);
            out.push_back(v + engine::Vec2(0.5f, -0.5f));
        }
    }
    return out;
}

void walk(int colour, const engine::Vec2& from, const engine::Vec2& to) {
    RkFindPath path;
    path.findPath(to);
    engine::Vec2 at = from;
    for (int step = 0; step < kWalkSteps && !path.isEnd(); ++step) path.getPoint(colour, at, &at);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::LogCapture::setEchoToStdout(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::testkit::resetEngine();
    {
        RkTestBattleWorld world;
        world.makeLevel("fuzz_map", kWidth, kHeight);
        world.obstacles = engine::RefPtr<RkMapObstacleData>(RkMapObstacleData::create());
        RkMapObstacleData* obstacles = world.obstacles.get();
        obstacles->loadFromBytes(data, size);
        const std::vector<engine::Vec2> points = questionPoints(*obstacles);
        const engine::Vec2 far(kWidth - 20.f, kHeight - 20.f);
        for (int colour = 0; colour <= 6; ++colour) {
            for (const engine::Vec2& p : points) {
                engine::Vec2 out = p;
                obstacles->canMove(colour, p, &out);
                std::vector<engine::Vec2> way;
                obstacles->canMove(colour, p, far, &way);
                obstacles->isObstacle(colour, p);
                obstacles->isIntersect(p, 3.f, colour);
                RkUtility::canMove(colour, p);
            }
        }
        for (const engine::Vec2& p : points) {
            obstacles->canAtt(p, far);
            obstacles->canStand(p, far);
            obstacles->getConcealPoint(p, far);
        }
        // The nearest free point and the walks for the two colours members
        // may not enter, from the first few points.
        for (size_t i = 0; i < points.size() && i < 6; ++i) {
            for (int colour : {kObstacleInfantry, kObstacleVehicle}) {
                RkUtility::getNormalPoint(colour, points[i]);
                walk(colour, points[i], far);
            }
            RkUtility::getNormalPointBySoldier(points[i]);
        }
    }
    engine::testkit::resetEngine();
    engine::LogCapture::clear();
    return 0;
}
