#include "Classes/battle/ai/RkBattleCHNFighterAI.h"

#include "Classes/battle/unit/RkBattlePlayer.h"

RkBattleCHNFighterAI* RkBattleCHNFighterAI::create(RkBattlePlayer* plane) {
    auto* ai = engine::createWithInit<RkBattleCHNFighterAI>();
    if (plane) plane->setBattleAI(ai);
    return ai;
}

int RkBattleCHNFighterAI::getAction(float /*dt*/) {
    return -1;
}
