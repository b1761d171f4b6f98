#pragma once

#include <string>
#include <vector>

#include "Classes/base/RkMainUI.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/framework/RkViewBase.h"
#include "tests/support/RkBootedGameTest.h"

// A small view that stands in for the views the home screen opens: a
// 300 x 200 panel in a corner (so the map stays tappable beside it) with
// open and close clips for every view type the home screen gives.
class RkHomeTestView : public RkViewBase {
public:
    static const char* layoutName() { return "LayerHomeTestView.csb"; }
    static std::string layoutText();
    static RkHomeTestView* create(bool isShop);

    bool isShop = false;
};

// The home screen reached as a player reaches it: the stand-in server,
// the start-up sync, registration and nickname, then the home scene. The
// data tables are small fixtures written by the test.
class RkHomeTest : public RkBootedGameTest {
protected:
    static const char* const kSkillLockDesc;
    static const char* const kApprovalText;
    static const char* const kNewLegionText;

    void SetUp() override;
    void TearDown() override;

    // The text table, building table and module table of the fixture;
    // tests may write their own before reaching home.
    void writeTables(const std::string& buildingTable);
    static std::string defaultBuildingTable();

    // Registers an account and lands on the settled home screen.
    void reachHome();
    // Every view kind opens an RkHomeTestView; dialogs open test dialogs.
    void registerTestOpeners();

    // No fade, no waiting indicator, input on and no menu-bar clip playing.
    bool waitForInput(double maxSeconds = 10.0);
    // Taps and lets the screen settle.
    void tapAndSettle(const std::string& node);

    RkMainUI* home() const { return RkMainUI::getCurrMainUI(); }
    bool backBarOut() const;
    bool menuBarOut() const;

    std::vector<std::string> opened;

private:
    bool _testOpeners = false;
};
