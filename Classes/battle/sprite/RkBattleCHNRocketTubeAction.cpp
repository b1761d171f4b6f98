/*
 * Maps the verbs of a standing-only unit to short animation lists. shifted is not overridden, so
 * posture requests have no effect.
 */
#include "Classes/battle/sprite/RkBattleCHNRocketTubeAction.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"

void RkBattleCHNRocketTubeAction::play() {
    if (ready()) _sprite->run(kAnimationStandIdle, _member->getFacing());
}

void RkBattleCHNRocketTubeAction::moveAdvance(bool toCurrent, const engine::Vec2& point) {
    walkTo(toCurrent, point, false);
}

void RkBattleCHNRocketTubeAction::run(const engine::Vec2& point) {
    // Finds a path, then comes back to moveAdvance, so the crew still walks.
    pathTo(point);
}

void RkBattleCHNRocketTubeAction::attack(const engine::Vec2& /*point*/) {
    // The point is ignored: the shot never turns into a move.
    if (ready()) toQueue(false, {kAnimationFireStanding, kAnimationStandIdle});
}

void RkBattleCHNRocketTubeAction::await() {
    if (ready()) toQueue(false, {kAnimationStandIdle});
}

void RkBattleCHNRocketTubeAction::die() {
    dieWith(kAnimationDie);
}

void RkBattleCHNRocketTubeAction::alert(const engine::Vec2& point) {
    alertTo(point);
}

void RkBattleCHNRocketTubeAction::alert() {
    // Sets the state whatever it was, unlike the version with a point, which leaves higher states
    // alone.
    if (ready()) _member->setSoldierState(kSoldierAlert);
}

bool RkBattleCHNRocketTubeAction::operation() {
    // Tells the caller that no task was set up.
    return false;
}
