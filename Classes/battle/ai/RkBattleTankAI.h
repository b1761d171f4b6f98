#pragma once

#include "Classes/battle/ai/RkBatAIBase.h"

// Own tanks: the tank battle-state machine on each decision.
class RkBattleTankAI : public RkBatAIBase {
public:
    int getAction(float dt) override;
    void newAction() override;
};

// Enemy tanks: the tank decision, then withdrawal, seizing and patrol for
// the squad's first member.
class RkBattleUSATankAI : public RkBattleTankAI {
public:
    int getAction(float dt) override;
};
