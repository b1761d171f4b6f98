/*
 * Cloaks or shows a spy by its distance to own-side members, then keeps it moving. Each decision
 * first measures the distances, then changes visibility, then moves. With a squad, _cloakingEffect
 * also marks the spy as cloaked, so the cloaking steps are not repeated until it has been shown.
 */
#include "Classes/battle/ai/RkBattleSpyAI.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

RkBattleSpyAI::~RkBattleSpyAI() = default;

int RkBattleSpyAI::getAction(float dt) {
    const int answer = RkBatAIBase::getAction(dt);
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (answer != 1 || !_owner || !world) return answer;
    const engine::Vec2 position = _owner->getPosition();
    bool near = false;
    bool inRange = false;
    for (RkBattlePlayer* other : world->getPlayers()) {
        if (other->side != kSideOwn) continue;
        const float distance = other->getPosition().distance(position);
        // With a range of 200, a member at 90 reveals the spy and one at 250 counts as out of
        // range. At 150 neither branch below runs, so the spy stays as it was.
        if (distance <= static_cast<float>(_range) * 0.5f) near = true;
        if (distance <= static_cast<float>(_range)) inRange = true;
    }
    RkBattleSoldier* s = squad();
    if (near) {
        if (s) s->getBuffers().removeBuffer(kCloakingBuffer);
        _owner->setVisible(true);
        _cloakingEffect.reset();
    } else if (!inRange && !_cloakingEffect) {
        if (s) {
            _cloakingEffect = engine::RefPtr<RkEffectsCloaking>(RkEffectsCloaking::create());
            _cloakingEffect->squad = s;
            _cloakingEffect->play();
        }
        _owner->setVisible(false);
        // Units that aimed at the spy before it vanished would otherwise keep it as their target.
        for (RkBattlePlayer* other : world->getPlayers()) {
            if (other->getTarget() == _owner) other->dropTarget();
        }
        _owner->setSpeed(kSpeedWalk);
    }
    if (isZero(_owner->getFinalPoint()) || isWalking()) {
        autoMove();
    } else if (RkBattleActionBase* action = _owner->getBattleAction()) {
        action->moveAdvance(true, _owner->getFinalPoint());
    }
    return answer;
}
