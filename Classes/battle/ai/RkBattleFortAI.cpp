/*
 * Chooses and holds a target for a fort, then marks the fort and its squad as in battle. Each
 * decision first lets go of a target out of range, then searches only if none is left, so a
 * replacement can be found in the same call. It gives no fire order itself.
 */
#include "Classes/battle/ai/RkBattleFortAI.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

RkBattleFortAI* RkBattleFortAI::create(RkBattlePlayer* fort, RkAITemplate* row) {
    auto* ai = engine::createWithInit<RkBattleFortAI>();
    ai->setAITemplate(row);
    if (fort) fort->setBattleAI(ai);
    return ai;
}

int RkBattleFortAI::getAction(float dt) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!_owner || !world || _owner->hp.get() < 0) return 0;
    // A bunker with a tuning row decides on its clock; a fort without one
    // every frame.
    if (_aiTemplate && RkBatAIBase::getAction(dt) != 1) return 0;
    const engine::Vec2 position = _owner->getPosition();
    const float range = static_cast<float>(_owner->getAttackRange());
    RkBattlePlayer* target = _owner->getTarget();
    // Only the distance is tested again: a target that leaves the arc but stays in range is kept.
    if (target && target->getPosition().distance(position) > range) _owner->dropTarget();
    if (!_owner->getTarget()) {
        const int enemySide = _owner->side == kSideOwn ? kSideEnemy : kSideOwn;
        const int facing = _owner->getDirection();
        for (RkBattlePlayer* other : world->getPlayers()) {
            if (other->side != enemySide || other->isWithdrawing()) continue;
            // Facing 2 covers 45 to 135 degrees. Facing 1 covers -45 to 45, so the angle test has
            // to cope with a negative start.
            if (RkUtility::canLookByAngle(position, other->getPosition(), range, arcFrom(facing),
                                          arcTo(facing))) {
                _owner->setTarget(other);
                break;
            }
        }
    }
    if (_owner->getTarget()) {
        _owner->aiState.set(kMemberBattle);
        if (RkBattleSoldier* s = squad()) s->squadAIState = kSquadBattle;
    }
    return 1;
}
