/*
 * Shows the fort's default look and, on attack, one shot that returns to it. Move, posture and
 * death requests do nothing.
 */
#include "Classes/battle/sprite/RkBattleFortAction.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"

void RkBattleFortAction::play() {
    if (ready()) _sprite->run(kAnimationDefault, _member->getFacing());
}

void RkBattleFortAction::attack(const engine::Vec2& /*point*/) {
    if (ready()) toQueue(false, {kAnimationFireStanding, kAnimationDefault});
}
