#pragma once

// The tutorial's story-scene check, run when a victory item is first met.
// The tutorial installs its implementation; without one nothing runs.
class RkScenarioCheck {
public:
    virtual ~RkScenarioCheck() = default;
    virtual void checkScenarios() = 0;

    static void install(RkScenarioCheck* check);
    // Runs the installed check, if any.
    static void run();
};
