/*
 * Drives the building-upgrade controls through the game's screens and compares the client's data
 * with the record the server stores. The parameterized tests run once per screen, and building(),
 * openScreen(), controls() and path() hide the difference between the two. A test first reaches
 * the home screen, then opens the upgrade screen, because controls() and path() only find
 * something while that screen is in the node tree. An upgrade goes from button to confirm dialog
 * to request 100001, a speed-up to request 100002, and the countdown can end an upgrade on the
 * client without a request.
 */
#include "tests/base/RkBuildingUpgradeTest.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/Utility/RkTimeSource.h"
#include "Classes/base/RkBuildingUpgradeControls.h"
#include "Classes/base/RkDialogBuildUpgradeConfirm.h"
#include "Classes/base/RkMainUILevelEffect.h"
#include "Classes/base/RkMainUIRoleManager.h"
#include "Classes/base/RkMainUIRoleMove.h"
#include "Classes/base/RkViewBuildingUpgradeInfo.h"
#include "Classes/base/RkViewHeadquarters.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserClock.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/ui/ImageView.h"
#include "server/BuildingHandlers.h"
#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

// Number 1 is the building behind the headquarters screen, 6 the one behind the staff department's
// page.
RkUserBuild* RkBuildingUpgradeTest::building() const {
    return RkUserData::getRkUserData()->getBuild(onHeadquarters() ? 1 : 6);
}

void RkBuildingUpgradeTest::openScreen() {
    if (onHeadquarters()) {
        openView("btnHeadquarters");
        return;
    }
    // The page lies one level deeper than the headquarters: the staff department's view opens
    // first, and its own button then switches to the page.
    openView("btnSkill");
    tapAndWait("StaffDept/btnBuildingUpgrade");
    game->advanceSeconds(0.5);
    // A failed ASSERT leaves only this helper, not the calling test, so a caller runs on and fails
    // at its next lookup.
    ASSERT_NE(game->findNode("BuildingUpgrade"), nullptr);
}

// The node named by the parameter is the root of the loaded layout; its parent is the view or page
// that has the controls. The result is null when the screen is not open or the parent is of
// neither type. It belongs to the screen open now, so ask again after reopening instead of keeping
// the pointer.
RkBuildingUpgradeControls* RkBuildingUpgradeTest::controls() const {
    engine::Node* root = game->findNode(GetParam());
    if (!root || !root->parent()) return nullptr;
    if (auto* view = dynamic_cast<RkViewHeadquarters*>(root->parent())) return &view->getControls();
    if (auto* page = dynamic_cast<RkViewBuildingUpgradeInfo*>(root->parent()))
        return &page->getControls();
    return nullptr;
}

// Returns without waiting for a reply, since a refused upgrade sends no request. Callers that
// expect one wait for 100001 themselves.
void RkBuildingUpgradeTest::upgradeThroughDialog() {
    tapAndWait(path("btnUpgrade"));
    game->advanceSeconds(0.5);
    tapAndWait("DialogUpgradeBuildConfirm/btnOK");
}

// Counts the requests of this type that the server has recorded so far. The count covers the whole
// test, not just the latest step.
size_t RkBuildingUpgradeTest::sent(int type) const {
    return game->server()->requests().ofType(type).size();
}

namespace {

using BuildChange = std::function<void(RkUserData*, RkUserBuild*)>;

// The stored record with every due upgrade completed, as the server's next
// use of it would complete them.
rapidjson::Document completedRecord(const std::string& text, const std::string& dataDir) {
    // Works on a parsed copy, so the record the server holds stays as it was. What is due is
    // judged by RkTimeSource, the same clock the tests use to place an upgrade's end.
    rapidjson::Document record;
    record.Parse(text.c_str());
    GameTables tables(dataDir);
    building_rules::completeDueUpgrades(record, tables, RkTimeSource::now());
    return record;
}

TEST_P(RkBuildingUpgradeTest, EachUpgradeRefusalDoesWhatItsReasonSays) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    RkUserBuild* build = building();
    ASSERT_NE(build, nullptr);
    // Read before a case changes anything, as the notice expected from the locked case.
    const std::string lockText = build->getLockDesc();
    // An empty shop list or notice means that none may appear. setUp and undo work on the one user
    // and building that the whole test shares, so each undo must put back what later cases and the
    // final upgrade rely on.
    const struct {
        const char* what;
        BuildChange setUp;
        BuildChange undo;
        bool throughButton;
        std::vector<int> shop;
        std::string notice;
    } cases[] = {
        {"locked",
         [](RkUserData* u, RkUserBuild* b) {
             // The lock belongs to the next level, so undo finds the same state again only while
             // the building's level is unchanged.
             u->getModuelStateById(b->getNextLevel()->lock_id.get())->state.set(0);
         },
         [](RkUserData* u, RkUserBuild* b) {
             u->getModuelStateById(b->getNextLevel()->lock_id.get())->state.set(1);
         },
         true,
         {},
         lockText},
        {"not affordable",
         [](RkUserData* u, RkUserBuild*) {
             // All three stocks are short at once, yet one shop call with three ids and one
             // notice, naming only people, are expected.
             u->curr_peoples.set(0);
             u->curr_ammos.set(0);
             u->curr_oil.set(0);
         },
         [](RkUserData* u, RkUserBuild*) {
             // These amounts also pay for the real upgrade at the end of the test, where the ammos
             // left are checked.
             u->curr_peoples.set(100);
             u->curr_ammos.set(3000);
             u->curr_oil.set(3000);
         },
         true,
         {13, 2, 1},
         "Not enough People to upgrade"},
        {"already upgrading",
         [](RkUserData*, RkUserBuild* b) {
             // An end time 100 seconds ahead is enough to make the building count as upgrading; no
             // request is needed for it.
             b->upgrade_over_datetime.set(
                 RkStringStruct(RkUserClock::localText(RkTimeSource::now() + 100)));
         },
         [](RkUserData*, RkUserBuild* b) { b->upgrade_over_datetime.set(RkStringStruct()); },
         false,
         {},
         ""},
        {"top level",
         [](RkUserData*, RkUserBuild* b) { b->level.set(5); },
         [](RkUserData*, RkUserBuild* b) { b->level.set(1); },
         false,
         {},
         ""},
    };
    // An empty lock text would make the locked case expect no notice at all, and the table would
    // then test the wrong thing.
    ASSERT_FALSE(lockText.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openScreen();
        c.setUp(user, build);
        // Shop calls and notices pile up over the cases, so each case compares with the counts
        // taken just before it acts.
        const size_t shops = RkQuickShop::calls().size();
        const size_t notices = game->notices().size();
        if (c.throughButton) {
            upgradeThroughDialog();
        } else {
            // The button is hidden in these states; the upgrade is asked for
            // as the dialog's OK would.
            ASSERT_NE(controls(), nullptr);
            controls()->upgradeBuild();
        }
        game->advanceFrames(2);
        EXPECT_EQ(sent(100001), 0u);
        // The size is asserted before back() is read: it proves that this case added exactly one
        // call or none, and that back() is this case's entry.
        ASSERT_EQ(RkQuickShop::calls().size(), shops + (c.shop.empty() ? 0 : 1));
        if (!c.shop.empty()) {
            EXPECT_EQ(RkQuickShop::calls().back(), c.shop);
        }
        const std::vector<std::string> shown = game->notices();
        ASSERT_EQ(shown.size(), notices + (c.notice.empty() ? 0 : 1));
        if (!c.notice.empty()) {
            EXPECT_EQ(shown.back(), c.notice);
        }
        // Undone before the next case opens the screen again, so that each screen is built from
        // the restored data.
        c.undo(user, build);
        tapAndWait("btnBack");
        game->advanceSeconds(4.0);
        game->assertIdle();
    }

    // Possible: sent with the building's name, and applied on the good reply.
    openScreen();
    upgradeThroughDialog();
    ASSERT_TRUE(game->waitForReplies(100001));
    game->advanceFrames(2);
    const auto requests = game->server()->requests().ofType(100001);
    ASSERT_EQ(requests.size(), 1u);
    // The whole message is compared: it holds the building's name and nothing else, so neither a
    // level nor a cost is taken from the client.
    EXPECT_EQ(*requests[0].field("msg"), "{\"name\":\"" + build->name.getString() + "\"}");
    EXPECT_TRUE(build->isUpgrading());
    // The undo of the unaffordable case left 3000 ammos, and the upgrade takes 400 of them.
    EXPECT_EQ(user->curr_ammos.get(), 2600);
    // While an upgrade runs, the speed-up button stands in for the upgrade button, and the time
    // label starts at the full 240 seconds.
    EXPECT_EQ(game->findNode(path("btnUpgrade")), nullptr);
    EXPECT_NE(game->findNode(path("btnUpSpeed")), nullptr);
    EXPECT_EQ(game->textOf(path("txtUpgradeTime")), "00:04:00");
    game->assertIdle();
}

TEST_P(RkBuildingUpgradeTest, EachSpeedUpRefusalShowsItsNoticeAndASpeedUpFinishesTheUpgrade) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    RkUserBuild* build = building();
    openScreen();
    // Called directly, because the speed-up button does not show while no upgrade is running.
    controls()->upspeedBuild();
    game->advanceFrames(2);
    EXPECT_EQ(game->notices().back(), "No upgrade is running");

    upgradeThroughDialog();
    ASSERT_TRUE(game->waitForReplies(100001));
    game->advanceFrames(2);
    // Only the client's diamonds are emptied. The refusal has to come from the client's own check,
    // which is why no 100002 may be sent.
    user->diamond.set(0);
    tapAndWait(path("btnUpSpeed"));
    game->advanceFrames(2);
    EXPECT_EQ(game->notices().back(), "Not enough money");
    EXPECT_EQ(sent(100002), 0u);

    user->diamond.set(500);
    // Lets part of the countdown pass, so that the price has to follow the time left and not the
    // full duration.
    game->advanceSeconds(100.0);
    tapAndWait(path("btnUpSpeed"));
    ASSERT_TRUE(game->waitForReplies(100002));
    game->advanceFrames(2);
    EXPECT_EQ(build->level.get(), 2);
    EXPECT_FALSE(build->isUpgrading());
    // About 140 of 240 seconds were left: ceil(20 / 240 x 140) = 12.
    EXPECT_LT(user->diamond.get(), 500);
    // A price of 12 leaves 488; the bound allows one diamond more than that.
    EXPECT_GE(user->diamond.get(), 487);
    rapidjson::Document stored;
    stored.Parse(storedRecord().c_str());
    // The price itself is only checked within a range, but client and server must agree on the
    // result to the diamond.
    EXPECT_EQ(json_text::getInt(stored, "diamond"), user->diamond.get());
    EXPECT_EQ(player_record::buildingLevel(stored, build->name.getString()), 2);
    // The ids come from level 2 of the building's own template, so the same loop serves both
    // screens. Each must be unlocked on the client and in the stored record.
    for (int id : build->getTemplate()->levels.getByAttNameAndValue("level", 2)->getUnlockIds()) {
        EXPECT_TRUE(user->isUnlock(id));
        EXPECT_TRUE(player_record::isUnlocked(stored, id));
    }
    game->assertIdle();
}

TEST_P(RkBuildingUpgradeTest, TheCountdownCompletesTheUpgradeAsTheServerWill) {
    reachHome();
    RkUserBuild* build = building();
    openScreen();
    upgradeThroughDialog();
    ASSERT_TRUE(game->waitForReplies(100001));
    engine::Node* root = game->findNode(GetParam());
    // Both screens have a level effect and walkers but share no type used here, so the two
    // pointers are taken from whichever view is open. They stay null if it is neither, which the
    // asserts below catch.
    RkMainUILevelEffect* effect = nullptr;
    RkMainUIRoleManager* walkers = nullptr;
    if (auto* view = dynamic_cast<RkViewHeadquarters*>(root->parent())) {
        effect = view->getLevelEffect();
        walkers = view->getWalkers();
    } else if (auto* page = dynamic_cast<RkViewBuildingUpgradeInfo*>(root->parent())) {
        effect = page->getLevelEffect();
        walkers = page->getWalkers();
    }
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(walkers, nullptr);
    ASSERT_EQ(walkers->getRoles().size(), 2u);
    EXPECT_EQ(effect->level.get(), 1);
    // One second more than the upgrade's 240, so the countdown has surely run out.
    game->advanceSeconds(241.0);
    EXPECT_EQ(build->level.get(), 2);
    EXPECT_EQ(effect->level.get(), 2);
    EXPECT_NE(game->findNode(path("btnUpgrade")), nullptr);
    EXPECT_EQ(game->findNode(path("btnUpSpeed")), nullptr);
    // The cost labels have moved on to the step from level 2 to level 3.
    EXPECT_EQ(game->textOf(path("txtConsumeAmmos")), "900");
    // The walkers cheered and walk on.
    for (RkMainUIRoleMove* role : walkers->getRoles()) EXPECT_NE(role->getMoveAction(), nullptr);

    // No request told the server that the countdown ended, so its rules are applied to a copy of
    // the stored record, and that copy must match what the client worked out alone.
    const rapidjson::Document stored = completedRecord(storedRecord(), game->serverDataDir());
    EXPECT_EQ(player_record::buildingLevel(stored, build->name.getString()), 2);
    for (int id : build->getTemplate()->levels.getByAttNameAndValue("level", 2)->getUnlockIds()) {
        EXPECT_TRUE(RkUserData::getRkUserData()->isUnlock(id));
        EXPECT_TRUE(player_record::isUnlocked(stored, id));
    }
    EXPECT_EQ(json_text::getInt(stored, "curr_ammos"),
              RkUserData::getRkUserData()->curr_ammos.get());
}

TEST_P(RkBuildingUpgradeTest, ASpeedUpReplyAfterTheCountdownEndedAddsNoSecondLevel) {
    reachHome();
    RkUserBuild* build = building();
    openScreen();
    upgradeThroughDialog();
    ASSERT_TRUE(game->waitForReplies(100001));
    game->advanceSeconds(100.0);
    // A plain tap, since running frames until things settle could already handle the reply that
    // this test needs to hold back.
    ASSERT_TRUE(game->tap(path("btnUpSpeed")));
    // The server takes the request while no frame runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sent(100002) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(sent(100002), 1u);
    // Before the reply is handled, the countdown ends on the game's side (its
    // end moved into the past), which the server has not seen.
    build->upgrade_over_datetime.set(
        RkStringStruct(RkUserClock::localText(RkTimeSource::now() - 1)));
    // The handler is called directly: running frames to reach it could let the reply in first. The
    // end lies one second in the past, so the upgrade is due and the level goes from 1 to 2.
    controls()->onBuildUpgradeEndEvent(nullptr);
    ASSERT_EQ(build->level.get(), 2);
    ASSERT_TRUE(game->waitForReplies(100002));
    game->advanceFrames(2);
    // The reply finds the upgrade already finished. Applying it again would give level 3 on the
    // client against 2 in the stored record.
    EXPECT_EQ(build->level.get(), 2);
    EXPECT_FALSE(build->isUpgrading());
    rapidjson::Document stored;
    stored.Parse(storedRecord().c_str());
    EXPECT_EQ(player_record::buildingLevel(stored, build->name.getString()), 2);
    // Although the reply adds no level, the client's diamonds still have to match the server's
    // after it.
    EXPECT_EQ(json_text::getInt(stored, "diamond"), RkUserData::getRkUserData()->diamond.get());
    game->assertIdle();
}

TEST_P(RkBuildingUpgradeTest, AtTheTopLevelTheCostsAreZeroAndNeitherTimeNorButtonShows) {
    reachHome();
    // Set before the screen opens, so that the screen is built in its top-level state from the
    // start.
    building()->level.set(5);
    openScreen();
    for (const char* cost : {"txtConsumePeople", "txtConsumeAmmos", "txtConsumeOil"})
        EXPECT_EQ(game->textOf(path(cost)), "0");
    EXPECT_EQ(game->findNode(path("txtUpgradeTime")), nullptr);
    EXPECT_EQ(game->findNode(path("BitmapFontLabel_4_0")), nullptr);
    EXPECT_EQ(game->findNode(path("btnUpgrade")), nullptr);
    EXPECT_EQ(game->findNode(path("btnUpSpeed")), nullptr);
    // This label is checked on the headquarters only.
    if (onHeadquarters()) {
        EXPECT_EQ(game->findNode(path("BitmapFontLabel_3")), nullptr);
    }
}

// Each value is both the parameter that selects the screen and the name of its root node, which
// findNode() and path() use. A new value therefore needs a matching node name as well as a branch
// in the helpers.
INSTANTIATE_TEST_SUITE_P(Screens, RkBuildingUpgradeTest,
                         ::testing::Values("Headquarters", "BuildingUpgrade"));

using RkBuildingUpgradePageTest = RkSampleHomeTest;

// Uses the plain fixture instead of the parameterized one, so it runs once, on the staff
// department's page alone.
TEST_F(RkBuildingUpgradePageTest, ShowsTheBuildingAndTheNextLevelsCosts) {
    reachHome();
    openView("btnSkill");
    tapAndWait("StaffDept/btnBuildingUpgrade");
    game->advanceSeconds(0.5);
    EXPECT_EQ(game->textOf("bmFontBuildName"), "Staff Department");
    EXPECT_EQ(game->textOf("txtDesc"), "The staff department of the base.");
    EXPECT_EQ(game->textOf("BuildingUpgrade/txtConsumePeople"), "10");
    EXPECT_EQ(game->textOf("BuildingUpgrade/txtConsumeAmmos"), "400");
    EXPECT_EQ(game->textOf("BuildingUpgrade/txtConsumeOil"), "600");
    EXPECT_EQ(game->textOf("BuildingUpgrade/txtUpgradeTime"), "00:04:00");
    auto* picture = dynamic_cast<engine::ui::ImageView*>(game->findNode("BuildingUpgrade/build"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texturePath(), "image/build_ui/BUILDING_SKILL.png");
    EXPECT_EQ(picture->contentSize().width, 360);
    // Back to the view's own page, and out.
    tapAndWait("StaffDept/btnSkill");
    game->advanceSeconds(0.5);
    EXPECT_EQ(game->findNode("BuildingUpgrade"), nullptr);
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    game->assertIdle();
}

TEST_F(RkBuildingUpgradePageTest, ASecondCreateDialogGivesTheFirstDialog) {
    reachHome();
    RkDialogBuildUpgradeConfirm* first =
        RkDialogBuildUpgradeConfirm::createDialog("BUILDING_SKILL", 1);
    ASSERT_NE(first, nullptr);
    RkDialogBase::showDialog(first, nullptr);
    game->advanceSeconds(0.5);
    // The dialog is created with the current level, 1, but shows the cost and text of the step to
    // level 2.
    EXPECT_EQ(game->textOf("DialogUpgradeBuildConfirm/txtAmmo"), "400");
    EXPECT_EQ(game->textOf("DialogUpgradeBuildConfirm/txtDesc"),
              "Level 2 of the staff department.");
    RkDialogBuildUpgradeConfirm* second =
        RkDialogBuildUpgradeConfirm::createDialog("BUILDING_HEADQUARTERS", 3);
    // While a dialog is held, createDialog() returns it and ignores the new arguments: name and
    // level stay those of the first call.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->name.get().text, "BUILDING_SKILL");
    EXPECT_EQ(second->level.get(), 1);
    tapAndWait("DialogUpgradeBuildConfirm/btnCancel");
    game->advanceSeconds(1.0);
    // Closing the dialog also clears the held pointer, so it does not outlast the dialog.
    EXPECT_EQ(RkDialogBuildUpgradeConfirm::getHeldDialog(), nullptr);
    game->assertIdle();
}

}  // namespace
