#include "Classes/battle/ai/RkBattleNPCAI.h"

RkBattleNPCAI::RkBattleNPCAI() : pauseUntil(RkDateTime::GetNow()) {}

int RkBattleNPCAI::getAction(float dt) {
    return RkBatAIBase::getAction(dt);
}

void RkBattleNPCAI::onArrived() {
    _arrived = true;
}
