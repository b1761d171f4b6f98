/*
 * Lets the shared clock decide, then sets the posture of a medic that stands still without a
 * destination, by whether an enemy is within _range.
 */
#include "Classes/battle/ai/RkBatCHNCureAI.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"

int RkBatCHNCureAI::getAction(float dt) {
    const int answer = RkBatAIBase::getAction(dt);
    // canEvacuation is asked last because it acts: it takes the withdrawal one step further, which
    // must happen only on a decision.
    if (answer != 1 || !_owner || canEvacuation()) return answer;
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkBattleActionBase* action = _owner->getBattleAction();
    if (!world || !action || isWalking() || !isZero(_owner->getFinalPoint())) {
        return answer;
    }
    bool enemyNear = false;
    for (RkBattlePlayer* other : world->getPlayers()) {
        if (other->side == kSideEnemy &&
            other->getPosition().distance(_owner->getPosition()) <= static_cast<float>(_range)) {
            enemyNear = true;
            break;
        }
    }
    action->shifted(enemyNear ? kPostureCrouching : kPostureStanding);
    return answer;
}
