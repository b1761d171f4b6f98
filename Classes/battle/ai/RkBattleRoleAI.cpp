#include "Classes/battle/ai/RkBattleRoleAI.h"

int RkBattleRoleAI::getAction(float dt) {
    return RkBatAIBase::getAction(dt);
}

void RkBattleRoleAI::newAction() {}

void RkBattleRoleAI::roleDecision() {}

int RkBattleUSARoleAI::getAction(float dt) {
    return RkBattleRoleAI::getAction(dt);
}

int RkBattleCHNRocketTubeAI::getAction(float dt) {
    return RkBatAIBase::getAction(dt);
}
