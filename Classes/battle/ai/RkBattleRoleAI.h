#pragma once

#include "Classes/battle/ai/RkBatAIBase.h"

class RkBattleWorldAccess;

// Infantry: on a decision it follows in column, reports the end of a walk
// without a destination, scans and may leave over the map's border.
class RkBattleRoleAI : public RkBatAIBase {
public:
    int getAction(float dt) override;
    // The infantry battle-state machine (rocket tubes run it).
    void newAction() override;

private:
    // State 3: regroup, fire, or look for a new target.
    void battleStep(RkBattleWorldAccess* world, RkBattleSoldier* s);
};

// Enemy infantry: the infantry decision, then the leader withdraws when its
// delay has run out, seizes capture points or patrols.
class RkBattleUSARoleAI : public RkBattleRoleAI {
public:
    int getAction(float dt) override;
};

// Rocket tubes of both sides: the infantry battle-state machine.
class RkBattleCHNRocketTubeAI : public RkBattleRoleAI {
public:
    int getAction(float dt) override;
};
