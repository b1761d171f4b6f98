#pragma once

#include "Classes/battle/ai/RkBatAIBase.h"

// The first member of an own machine-gun squad: the infantry decision.
class RkBattleMachineGunAI : public RkBatAIBase {
public:
    int getAction(float dt) override;
};

// The same on the enemy side, which also withdraws, seizes and patrols.
class RkBattleUSAMachineGunAI : public RkBattleMachineGunAI {
public:
    int getAction(float dt) override;
};
