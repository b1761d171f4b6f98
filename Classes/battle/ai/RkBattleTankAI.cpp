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
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkBattleSoldier* s = squad();
    if (!_owner || !world || !s) return;
    RkBattleActionBase* action = _owner->getBattleAction();
    if (world->getChargeMode() == 1) s->holdGround = false;
    if (s->holdGround && isWalking()) _owner->stopMove();
    switch (_owner->battleState.get()) {
        case kSoldierRelaxed:
            scanTarget();
            if (_owner->side != world->getRelaxSide()) {
                _owner->battleState.set(kSoldierAlert);
                alert();
            }
            break;
        case kSoldierAlert:
            if (alertTime.get() <= 0.f && _owner->side == world->getRelaxSide() &&
                _owner->side != kSideOwn) {
                _owner->battleState.set(kSoldierRelaxed);
                if (action) action->shifted(kPostureStanding);
                _owner->lookAtPoint = engine::Vec2();
            }
            if (!squadRunsSkill()) scanTarget();
            break;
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
            if (!followFoe(distance) && !isWalking() && getAttAction()) fireAt(target);
            break;
        }
        case kSoldierForcedMarch:
            if (!isWalking() && _owner->getFinalPoint() == engine::Vec2()) {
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
    if (answer == 1) firstMemberDecision();
    return answer;
}
