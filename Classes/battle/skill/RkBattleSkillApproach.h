#pragma once

#include "engine/Geometry.h"

// Where a squad that fires at a point from a distance has to stand: the
// grenade and the rocket barrage walk until the target is within reach.
namespace RkBattleSkillApproach {

struct Step {
    // The target is already nearer than the reach.
    bool inRange = false;
    // Otherwise the point at (distance - reach) from `from` toward the
    // target.
    engine::Vec2 standPoint;
};

inline Step toward(const engine::Vec2& from, const engine::Vec2& target, float reach) {
    Step step;
    const float distance = from.distance(target);
    if (distance < reach) {
        step.inRange = true;
        step.standPoint = from;
        return step;
    }
    const float walk = distance - reach;
    step.standPoint = from + (target - from) * (walk / distance);
    return step;
}

}  // namespace RkBattleSkillApproach
