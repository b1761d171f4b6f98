/*
 * Adds squad decisions to the base class's clock: roleDecision runs only on answer 1, and the
 * enemy variant follows it with firstMemberDecision.
 */
#include "Classes/battle/ai/RkBattleMachineGunAI.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

int RkBattleMachineGunAI::getAction(float dt) {
    const int answer = RkBatAIBase::getAction(dt);
    if (answer == 1) roleDecision();
    return answer;
}

int RkBattleUSAMachineGunAI::getAction(float dt) {
    const int answer = RkBattleMachineGunAI::getAction(dt);
    if (answer == 1) firstMemberDecision();
    return answer;
}
