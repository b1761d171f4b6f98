/*
 * Runs the tank's battle states on each decision, using the shared steps of RkBatAIBase for the
 * start, the shot and the charge. Enemy tanks run the same machine and then let the squad's first
 * member withdraw, seize or patrol.
 */
#include "Classes/battle/ai/RkBattleTankAI.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

int RkBattleTankAI::getAction(float dt) {
    const int answer = RkBatAIBase::getAction(dt);
    if (answer == 1 && _owner && !canEvacuation()) newAction();
    return answer;
}

void RkBattleTankAI::newAction() {
    RkBattleWorldAccess* world = nullptr;
    RkBattleSoldier* s = nullptr;
    int state = 0;
    // The false leaves out follow(), so tanks do not keep column in the rest-or-alert step.
    if (!beginStateStep(world, s, state, false)) return;
    switch (state) {
        case kSoldierInBattle: {
            if (isWalking()) break;
            RkBattlePlayer* target = _owner->getTarget();
            if (!target) {
                _owner->battleState.set(kSoldierAlert);
                resetAlertTime();
                alert();
                break;
            }
            const float distance = _owner->getPosition().distance(target->getPosition());
            // The order counts: followFoe() may set the tank moving, and getAttAction() is asked
            // only if it stands still.
            if (!followFoe(distance) && !isWalking() && getAttAction()) fireAt(target);
            break;
        }
        case kSoldierForcedMarch:
            if (!isWalking() && isZero(_owner->getFinalPoint())) {
                _owner->battleState.set(kSoldierAlert);
                alert();
            }
            break;
        default:
            break;
    }
    chargeStep(world, s);
}

int RkBattleUSATankAI::getAction(float dt) {
    const int answer = RkBattleTankAI::getAction(dt);
    // This runs even if canEvacuation() kept the tank from newAction(); the call tests owner and
    // squad itself.
    if (answer == 1) firstMemberDecision();
    return answer;
}
