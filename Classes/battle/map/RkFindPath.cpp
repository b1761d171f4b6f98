#include "Classes/battle/map/RkFindPath.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/online/RkViewPVPLayout.h"

void RkFindPath::findPath(const engine::Vec2& target) {
    _path.clear();
    targetPoint.set(target);
    _path.push_back({target, false});
}

bool RkFindPath::getPoint(int colour, const engine::Vec2& from, engine::Vec2* out) {
    if (_path.empty()) return false;
    findAllPath(colour, from, out);
    return true;
}

const RkMapObstacleData* RkFindPath::currentObstacles() {
    if (RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld())
        return world->getObstacleData();
    if (RkViewPVPLayout* editor = RkViewPVPLayout::getCurrPVPEditor())
        return editor->getObstacleData();
    return nullptr;
}

void RkFindPath::findAllPath(int colour, const engine::Vec2& from, engine::Vec2* out) {
    const RkFindPathPoint waypoint = _path.back();
    if (from.distance(waypoint.point) < 10.f) {
        *out = waypoint.point;
        _path.pop_back();
        _lastStep = waypoint.point;
        return;
    }
    const engine::Vec2 step = RkUtility::getAlertPoint(
        from, 10.f, static_cast<float>(RkUtility::getAngle(from, waypoint.point)));
    const RkMapObstacleData* obstacles = currentObstacles();
    if (!obstacles) return;
    _detour.clear();
    if (obstacles->canMove(colour, step, waypoint.point, &_detour)) {
        *out = step;
        _lastStep = step;
        return;
    }
    // The way round runs from near the waypoint toward near the step, so the
    // vertex nearest to the step is pushed last and is headed for first.
    if (!waypoint.detour) {
        for (const engine::Vec2& corner : _detour) {
            if (corner != from) _path.push_back({corner, true});
        }
    }
    *out = RkUtility::getAlertPoint(10.f, from, _path.back().point);
    if (*out == _path.back().point) _path.pop_back();
}

bool RkFindPath::pushing(const engine::Vec2& point, const engine::Vec2& /*second*/) const {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world) return true;
    // The fort's near range is the largest a member is given, so only those
    // that close are asked, through the world's index when it has one.
    world->getPlayersNear(point, static_cast<float>(RkBattleSoldier::kFortNearRange), _near);
    for (RkBattlePlayer* member : _near) {
        const engine::Vec2& at = member->getPosition();
        if (at == point) continue;
        if (at.distance(point) < static_cast<float>(member->nearRange))
            return member->pushed(point);
    }
    return true;
}
