#pragma once

#include "Classes/online/RkViewFightModeSelect.h"
#include "Classes/online/RkViewLeagueSelect.h"
#include "tests/base/RkSampleHomeTest.h"

// The league view reached from the home screen through the fight-mode
// page's "season" card, on the sample data set and the stand-in server's
// league fixture.
class RkLeagueHomeTest : public RkSampleHomeTest {
protected:
    // From the home screen: opens the league view and waits until its war
    // zone's ranking is in and input is back.
    void openLeague() {
        openView("btnBattle");
        tapAndWait("season/btnStart");
        ASSERT_TRUE(game->waitUntil([this] { return league() != nullptr; }));
        ASSERT_TRUE(game->waitForReplies(RkViewLeagueSelect::kZoneRankingType));
        game->advanceSeconds(1.0);
        ASSERT_TRUE(waitForInput());
    }
    RkViewFightModeSelect* page() const {
        return home() ? dynamic_cast<RkViewFightModeSelect*>(home()->getCurrView()) : nullptr;
    }
    RkViewLeagueSelect* league() const {
        return page() ? dynamic_cast<RkViewLeagueSelect*>(page()->childView.get()) : nullptr;
    }
};
