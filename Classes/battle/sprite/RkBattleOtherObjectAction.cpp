/*
 * Plays the default animation in the member's facing; the other verbs keep their base behaviour.
 */
#include "Classes/battle/sprite/RkBattleOtherObjectAction.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"

void RkBattleOtherObjectAction::play() {
    if (ready()) _sprite->run(kAnimationDefault, _member->getFacing());
}
