#pragma once

#include <string>

#include "tests/base/RkSampleHomeTest.h"

class RkBuildingUpgradeControls;
class RkUserBuild;

// The building-upgrade controls on the sample data set, on the screen the
// parameter names: the headquarters ("Headquarters") or the staff
// department's page 11 ("BuildingUpgrade").
class RkBuildingUpgradeTest : public RkSampleHomeTest,
                              public ::testing::WithParamInterface<std::string> {
protected:
    bool onHeadquarters() const { return GetParam() == "Headquarters"; }
    // The building the screen shows.
    RkUserBuild* building() const;
    // Opens the screen from the settled home screen.
    void openScreen();
    RkBuildingUpgradeControls* controls() const;
    // "<screen>/<name>".
    std::string path(const std::string& name) const { return GetParam() + "/" + name; }
    // Taps the upgrade button and answers the confirm dialog with OK.
    void upgradeThroughDialog();
    size_t sent(int type) const;
};
