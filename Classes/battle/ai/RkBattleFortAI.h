#pragma once

#include "Classes/battle/ai/RkBatAIBase.h"

// Forts and bunkers: they take the first enemy inside their arc and range
// and keep it while it stays in range.
class RkBattleFortAI : public RkBatAIBase {
public:
    static RkBattleFortAI* create(RkBattlePlayer* fort, RkAITemplate* row = nullptr);

    int getAction(float dt) override;

    // The arc a fort facing `direction` covers, in degrees.
    static int arcFrom(int direction) { return direction * 90 - 135; }
    static int arcTo(int direction) { return direction * 90 - 45; }
};
