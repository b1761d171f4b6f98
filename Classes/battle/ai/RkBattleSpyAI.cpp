#include "Classes/battle/ai/RkBattleSpyAI.h"

#include "Classes/battle/effect/RkEffectsCloaking.h"

RkBattleSpyAI::~RkBattleSpyAI() = default;

int RkBattleSpyAI::getAction(float dt) {
    return RkBatAIBase::getAction(dt);
}
