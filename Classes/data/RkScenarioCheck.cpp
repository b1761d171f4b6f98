/*
 * Forwards run to the installed check through one unowned pointer; installing null turns it off.
 */
#include "Classes/data/RkScenarioCheck.h"

namespace {
RkScenarioCheck* sCheck = nullptr;
}

void RkScenarioCheck::install(RkScenarioCheck* check) {
    sCheck = check;
}

void RkScenarioCheck::run() {
    if (sCheck) sCheck->checkScenarios();
}
