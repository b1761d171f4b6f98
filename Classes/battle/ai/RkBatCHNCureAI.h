#pragma once

#include "Classes/battle/ai/RkBatAIBase.h"

// Medics of both sides: kneel while an enemy is near, stand otherwise.
class RkBatCHNCureAI : public RkBatAIBase {
public:
    int getAction(float dt) override;
};
