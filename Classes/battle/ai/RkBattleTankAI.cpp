#include "Classes/battle/ai/RkBattleTankAI.h"

int RkBattleTankAI::getAction(float dt) {
    return RkBatAIBase::getAction(dt);
}

void RkBattleTankAI::newAction() {}

int RkBattleUSATankAI::getAction(float dt) {
    return RkBattleTankAI::getAction(dt);
}
