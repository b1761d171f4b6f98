/*
 * Taps buildings whose lock is still on and checks that the player gets the lock module's
 * description, or silence where no such text exists. A locked building must open no view, and an
 * already open view must stay. The second test swaps the building table to show which row locks
 * the legion entry.
 */
#include "Classes/data/RkUserData.h"
#include "engine/Log.h"
#include "server/GameServer.h"
#include "tests/base/RkHomeTest.h"

namespace {

using RkHomeLockedBuildingTest = RkHomeTest;

// The fixture's staff department is locked by module 99006 (with a "desc"),
// the hospital by 99007 (no module row); the rest are open.
TEST_F(RkHomeLockedBuildingTest, ALockedBuildingAnswersWithItsModuleDesc) {
    struct Case {
        const char* node;
        bool viewOpen;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"btnBuildSkill", false, {kSkillLockDesc}},
        {"btnSkill", false, {kSkillLockDesc}},
        {"btnBuildHospital", false, {}},
        // The staff department answers over an open view; the others are silent.
        {"btnBuildSkill", true, {kSkillLockDesc}},
        {"btnBuildHospital", true, {}},
    };
    registerTestOpeners();
    reachHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + (c.viewOpen ? " with a view open" : ""));
        // The headquarters view is opened once and then stays for the rows after it. Rows with
        // viewOpen set must therefore come last in the table: the fourth opens the view and the
        // fifth finds it there.
        if (c.viewOpen && !home()->getCurrView()) tapAndSettle("btnHeadquarters");
        const size_t before = game->notices().size();
        engine::LogCapture::clear();
        tapAndSettle(c.node);
        std::vector<std::string> notices = game->notices();
        notices.erase(notices.begin(), notices.begin() + static_cast<long>(before));
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(home()->getCurrView() != nullptr, c.viewOpen);
        // The missing module row is logged only when no view is open. Over an open view the
        // hospital gives neither a notice nor a checked log line.
        if (c.notices.empty() && !c.viewOpen) {
            EXPECT_TRUE(engine::LogCapture::contains("building 7 is locked by no known module"));
        }
        game->advanceSeconds(5.0);
    }
    // Only the headquarters view was ever made.
    EXPECT_EQ(opened, (std::vector<std::string>{"headquarters"}));
    game->assertIdle();
}

TEST_F(RkHomeLockedBuildingTest, TheLegionEntryIsLockedByTheFirstBuildingRow) {
    // Written before reachHome, so that the launch finds this table. The first row is locked by
    // 99006 and the second by 15002; the notice expected below is the one of 99006.
    writeTables(
        "<data version=\"1\">\n  <build>\n"
        "    <item name=\"BUILDING_HEADQUARTERS\" max_level=\"5\" lock_id=\"99006\"/>\n"
        "    <item name=\"BUILDING_SUPER\" max_level=\"5\" lock_id=\"15002\"/>\n"
        "  </build>\n</data>\n");
    reachHome();
    tapAndSettle("btnFactory");
    EXPECT_EQ(game->notices(), (std::vector<std::string>{kSkillLockDesc}));
    // The lock is checked before the server is asked, so a locked entry sends no request at all.
    EXPECT_TRUE(game->server()->requests().ofType(RkMainUI::kLegionStateType).empty());
    game->assertIdle();
}

}  // namespace
