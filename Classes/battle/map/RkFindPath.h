#pragma once

#include <vector>

#include "Classes/data/RkEventProperty.h"
#include "engine/Geometry.h"

class RkBattlePlayer;
class RkMapObstacleData;

// One waypoint of a path; detour points lead round a polygon.
struct RkFindPathPoint {
    engine::Vec2 point;
    bool detour = false;
};

// The path follower of one unit member: hands out the next step of 10 map
// units toward the member's move point and walks round a polygon that
// stands in the way. Detours are never nested: one is planned only toward a
// waypoint that is not itself a detour point.
class RkFindPath {
public:
    // Starts a new path to target.
    void findPath(const engine::Vec2& target);
    bool isEnd() const { return _path.empty(); }
    // False when the path is done; otherwise writes the next step into *out.
    // colour is the obstacle colour the member may not enter (1 or 2).
    bool getPoint(int colour, const engine::Vec2& from, engine::Vec2* out);

    // Asks the first member standing within its own near range of the point
    // (one exactly on it excepted) to step aside, and gives its answer;
    // true when none is that close or there is no battle.
    bool pushing(const engine::Vec2& point, const engine::Vec2& second) const;

    // The last element is the next waypoint.
    const std::vector<RkFindPathPoint>& getPath() const { return _path; }
    const engine::Vec2& getLastStep() const { return _lastStep; }

    RkEventProperty<engine::Vec2> targetPoint;

private:
    void findAllPath(int colour, const engine::Vec2& from, engine::Vec2* out);
    static const RkMapObstacleData* currentObstacles();

    std::vector<RkFindPathPoint> _path;
    std::vector<engine::Vec2> _detour;
    engine::Vec2 _lastStep;
    // Reused by pushing.
    mutable std::vector<RkBattlePlayer*> _near;
};
