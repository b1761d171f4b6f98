#include "Classes/battle/ai/RkBattleFortAI.h"

#include "Classes/battle/unit/RkBattlePlayer.h"

RkBattleFortAI* RkBattleFortAI::create(RkBattlePlayer* fort, RkAITemplate* row) {
    auto* ai = engine::createWithInit<RkBattleFortAI>();
    ai->setAITemplate(row);
    if (fort) fort->setBattleAI(ai);
    return ai;
}

int RkBattleFortAI::getAction(float /*dt*/) {
    return 1;
}
