/*
 * Adjusts the civilian verbs for medics, so that repeated orders do not restart a walk or an idle.
 */
#include "Classes/battle/sprite/RkBattleCHNMedicalAction.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"

void RkBattleCHNMedicalAction::moveAdvance(bool toCurrent, const engine::Vec2& point) {
    // A medic already on its way there keeps walking as it is.
    if (!ready() || point == _member->getMovePoint()) return;
    walkTo(toCurrent, point, true);
}

void RkBattleCHNMedicalAction::shifted(int posture) {
    // A request for the posture already held leaves the current queue running.
    shiftStandOrCrouch(posture, false);
}

bool RkBattleCHNMedicalAction::operation() {
    if (!ready()) return true;
    if (currentPosture() == kPostureStanding) {
        // Added to the current queue, so treatment starts after what is already playing; a medic
        // not standing skips the crouching-down step.
        toQueue(true, {kAnimationStandToCrouch, kAnimationCrouchIdle});
    } else {
        toQueue(true, {kAnimationCrouchIdle});
    }
    return true;
}
