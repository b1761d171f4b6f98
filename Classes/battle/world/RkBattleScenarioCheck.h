#pragma once

#include "Classes/data/RkScenarioCheck.h"

// The story check the battle's result conditions and its end check run:
// it hands over to the tutorial's own check, which the tutorial fills in.
class RkBattleScenarioCheck : public RkScenarioCheck {
public:
    void checkScenarios() override;

    // Installs the one forwarder (at start-up).
    static void installOnce();
};
