/*
 * Gives civilians their few verbs by passing each to a shared step of the base. attack and alert
 * are not overridden, so those requests do nothing.
 */
#include "Classes/battle/sprite/RkBattleCHNCivilianAction.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"

void RkBattleCHNCivilianAction::play() {
    if (ready()) _sprite->run(kAnimationStandIdle, _member->getFacing());
}

void RkBattleCHNCivilianAction::moveAdvance(bool toCurrent, const engine::Vec2& point) {
    walkTo(toCurrent, point, true);
}

void RkBattleCHNCivilianAction::run(const engine::Vec2& point) {
    // Running is just a walk that replaces the pending queue; no path is searched.
    moveAdvance(false, point);
}

void RkBattleCHNCivilianAction::shifted(int posture) {
    // Clears the current queue even when the posture stays the same.
    shiftStandOrCrouch(posture, true);
}

void RkBattleCHNCivilianAction::await() {
    awaitInPosture();
}

void RkBattleCHNCivilianAction::die() {
    dieWith(kAnimationDie);
}
