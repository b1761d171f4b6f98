#include "Classes/battle/ai/RkBattleMachineGunAI.h"

int RkBattleMachineGunAI::getAction(float dt) {
    return RkBatAIBase::getAction(dt);
}

int RkBattleUSAMachineGunAI::getAction(float dt) {
    return RkBattleMachineGunAI::getAction(dt);
}
