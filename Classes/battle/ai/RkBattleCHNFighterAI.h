#pragma once

#include "Classes/battle/ai/RkBatAIBase.h"

// An own fighter of the air support: it shoots down the first enemy plane
// whose flight it meets and then leaves the field.
class RkBattleCHNFighterAI : public RkBatAIBase {
public:
    static RkBattleCHNFighterAI* create(RkBattlePlayer* plane);

    // 1 when it shot a plane down, -1 otherwise.
    int getAction(float dt) override;
};
