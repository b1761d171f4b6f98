#include "Classes/battle/ai/RkBatCHNCureAI.h"

int RkBatCHNCureAI::getAction(float dt) {
    return RkBatAIBase::getAction(dt);
}
