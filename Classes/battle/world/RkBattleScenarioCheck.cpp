/*
 * Looks the tutorial data up on each call, and does nothing while there is none.
 */
#include "Classes/battle/world/RkBattleScenarioCheck.h"

#include "Classes/tutorial/RkInductionData.h"

void RkBattleScenarioCheck::checkScenarios() {
    if (RkInductionData* induction = RkInductionData::getRkInductionData())
        induction->checkScenarios();
}

void RkBattleScenarioCheck::installOnce() {
    static RkBattleScenarioCheck check;
    RkScenarioCheck::install(&check);
}
