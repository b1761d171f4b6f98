/*
 * Plays the army camp view against the harness's server, starting from the veteran record. A test
 * reaches the home screen, opens the camp, acts on the selected squad and then compares the view,
 * the client's user data and, for refills and upgrades, the server's stored record. Client data
 * and server record are separate copies, so a test that needs both to start from the same value
 * sets it on each. Replies are awaited by request type, and two tests delay the refill reply to
 * change the selection or remove the view before it arrives.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <rapidjson/document.h>

#include "Classes/Utility/RkTimeSource.h"
#include "Classes/base/RkDialogUpgradeSkill.h"
#include "Classes/base/RkViewArmyCamp.h"
#include "Classes/base/RkWidgetSkillItem.h"
#include "Classes/base/RkWidgetSoldierDeptItem.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/ui/ScrollView.h"
#include "server/BuildingHandlers.h"
#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

class RkArmyCampTest : public RkVeteranHomeTest {
protected:
    // Finds the view through its layout: the node named ArmyCamp is a child of the view, so the
    // parent is what gets cast. The lookup runs afresh on each call and gives null once the view
    // has left the tree, which closeCamp relies on.
    RkViewArmyCamp* camp() const {
        engine::Node* root = game->findNode("ArmyCamp");
        return root ? dynamic_cast<RkViewArmyCamp*>(root->parent()) : nullptr;
    }
    engine::ui::ScrollView* grid() const {
        return dynamic_cast<engine::ui::ScrollView*>(game->findNode("svSoldier"));
    }
    void openCamp() {
        openView("btnSoldier");
        ASSERT_NE(camp(), nullptr);
    }
    // Selects by calling the card's own event handler instead of tapping at a position, so the
    // card need not be scrolled into sight. Cells that are no card or hold no squad are passed
    // over, as the grid pads itself with such cells. The one frame lets the view take up the new
    // selection.
    void select(const std::string& squadName) {
        for (engine::Node* cell : grid()->innerContainer()->children()) {
            auto* card = dynamic_cast<RkWidgetSoldierDeptItem*>(cell);
            if (card && card->soldier.get() && card->soldier.get()->name.getString() == squadName) {
                card->onCallEvent();
                game->advanceFrames(1);
                return;
            }
        }
        ADD_FAILURE() << "no card of " << squadName;
    }
    size_t sent(int type) const { return game->server()->requests().ofType(type).size(); }
    RkUserSoldier* squad(const std::string& name) const {
        return RkUserData::getRkUserData()->getUserSoldier(name);
    }
    // The extra second lets the view leave before its absence is checked. Tests that open the camp
    // several times depend on this, since a view still in the tree would be found by the next
    // lookup.
    void closeCamp() {
        tapAndWait("btnBack");
        game->advanceSeconds(1.0);
        EXPECT_EQ(camp(), nullptr);
        game->assertIdle();
    }
};

// Both ways in must give the same view in the same state. Group 1 stands at 2 of 5 men, so the
// refill is priced for the 3 missing ones, and the grid shows its minimum of nine cells.
TEST_F(RkArmyCampTest, OpensFromBothButtonsWithTheFirstSquadSelected) {
    reachHome();
    for (const char* button : {"btnSoldier", "btnBuildSoldier"}) {
        SCOPED_TRACE(button);
        if (std::string(button) == "btnBuildSoldier") {
            // The second button is tapped only once the menu bar is out, which the return from the
            // first pass does not guarantee by itself.
            ASSERT_TRUE(game->waitUntil([this] { return menuBarOut(); }));
        }
        openView(button);
        ASSERT_NE(camp(), nullptr);
        EXPECT_EQ(camp()->viewType.get(), 6);
        // Building type 3 is also the id by which the upgrade test reads the camp's level from the
        // user data.
        EXPECT_EQ(camp()->buildingType.get(), 3);
        ASSERT_NE(camp()->getSelectedItem(), nullptr);
        EXPECT_EQ(camp()->selectedSoldier.get(), squad("Group 1"));
        EXPECT_TRUE(camp()->getSelectedItem()->findInChildByName("imgBgSelect")->isVisible());
        EXPECT_EQ(game->textOf("bmFontSoldierName"), "Group 1");
        EXPECT_EQ(game->textOf("bmFontPeopleCount"), "2/5(Short of men)");
        EXPECT_EQ(game->textOf("txtMendExpendAmmo"), "30");
        EXPECT_EQ(game->textOf("txtMendExpendPeople"), "3");
        EXPECT_EQ(game->textOf("txtMendExpendOil"), "0");
        EXPECT_NE(game->findNode("imgMendSoldierNewInfoMark"), nullptr);
        EXPECT_EQ(grid()->innerContainer()->children().size(), 9u);
        closeCamp();
    }
}

TEST_F(RkArmyCampTest, TheGridHoldsWholeRowsOfAtLeastNineCells) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    // Rows hold three cells of height 180 with gaps of 5. Three rows give 3 * 180 + 2 * 5 = 550.
    // Ten squads need a fourth row, hence 12 cells and 4 * 180 + 3 * 5 = 735.
    const struct {
        int squads;
        size_t cells;
        float height;
    } cases[] = {{0, 9, 550}, {3, 9, 550}, {10, 12, 735}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.squads);
        // The cases run in rising order: the first pass empties the squad list, and the later ones
        // add to what the pass before left. The list is adjusted while the camp is closed, so each
        // opening builds its grid from the new count.
        while (static_cast<int>(user->soldier.size()) > c.squads)
            user->soldier.remove(user->soldier.getRows().back());
        while (static_cast<int>(user->soldier.size()) < c.squads)
            RkUserSoldier::createRkUserSoldier(
                RkSoldierData::getRkSoldierData()->getSoldier("SOLDIER_rocket"), false);
        openCamp();
        ASSERT_EQ(grid()->innerContainer()->children().size(), c.cells);
        // The inner container is at least as tall as the visible area, so on a tall view the
        // content height replaces the computed one.
        const float height = std::max(c.height, grid()->contentSize().height);
        EXPECT_EQ(grid()->innerContainerSize().height, height);
        EXPECT_EQ(grid()->innerContainerSize().width, grid()->contentSize().width);
        // Cell 4 opens the second row.
        engine::Node* fifth = grid()->innerContainer()->children()[4];
        EXPECT_EQ(fifth->position().x, 172);
        // Positions count from the bottom, so the second row lies two cell heights and one gap
        // below the top: 550 - 360 - 5 = 185 when the height is 550.
        EXPECT_EQ(fifth->position().y, height - 2 * 180 - 5);
        // Without squads there is nothing to select, so the right-hand panel must be missing and
        // the selection null.
        EXPECT_EQ(game->findNode("panRightContainer") != nullptr, c.squads > 0);
        EXPECT_EQ(camp()->selectedSoldier.get() != nullptr, c.squads > 0);
        closeCamp();
    }
}

TEST_F(RkArmyCampTest, ARefillChargesTheMissingShareInSinglePrecisionOnBothSides) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    // Costs are scaled by the missing share f = 1 - men / max and rounded down. Group 3 at 2 of 3
    // gives an f just under one third, so 30 ammo becomes 9.9999990 and then 9, where exact
    // arithmetic would give 10. Group 1 at 2 of 5 misses three fifths and pays 3 people. Changing
    // the precision on one side would make the two charges differ.
    const struct {
        const char* squad;
        int men;
        int ammos;
        int people;
    } cases[] = {
        {"Group 3", 0, 30, 3},
        {"Group 3", 2, 9, 0},  // f = 0.33333331: 3 people x f floors to 0
        {"Group 1", 2, 30, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.squad) + " at " + std::to_string(c.men));
        squad(c.squad)->curr_peoples.set(c.men);
        // The server's squad gets the same number of men as the client's. Otherwise the two sides
        // would price different shares and the comparison of the stored totals below would fail
        // for the wrong reason.
        game->server()->withAccount("pilot_01", [&](PlayerAccount& account) {
            json_text::setInt(
                *player_record::findUnit(account.record, player_record::UnitKind::Squad, c.squad),
                "curr_peoples", c.men, account.record.GetAllocator());
            return true;
        });
        openCamp();
        select(c.squad);
        EXPECT_EQ(game->textOf("txtMendExpendAmmo"), std::to_string(c.ammos));
        EXPECT_EQ(game->textOf("txtMendExpendPeople"), std::to_string(c.people));
        const int ammos = user->curr_ammos.get(), people = user->curr_peoples.get();
        // Requests add up over the cases, so the wait is for one more than were sent before this
        // tap. A fixed count would be met at once by an earlier case's reply.
        const size_t before = sent(130004);
        // The button blinks while the squad is short of men.
        game->advanceSeconds(1.3);
        tapAndWait("btnMendSoldier");
        ASSERT_TRUE(game->waitForReplies(130004, before + 1));
        game->advanceFrames(2);
        EXPECT_EQ(ammos - user->curr_ammos.get(), c.ammos);
        EXPECT_EQ(people - user->curr_peoples.get(), c.people);
        EXPECT_EQ(squad(c.squad)->curr_peoples.get(), squad(c.squad)->peoples_max.get());
        // The selection stays, now full.
        EXPECT_EQ(camp()->selectedSoldier.get(), squad(c.squad));
        EXPECT_EQ(game->findNode("btnMendSoldier"), nullptr);
        rapidjson::Document stored;
        stored.Parse(storedRecord().c_str());
        // Both sides work out the charge themselves, so equal totals after the refill show that
        // the server took the same amounts as the client.
        EXPECT_EQ(json_text::getInt(stored, "curr_ammos"), user->curr_ammos.get());
        EXPECT_EQ(json_text::getInt(stored, "curr_peoples"), user->curr_peoples.get());
        closeCamp();
    }
    // A full squad: the full-strength text, no button, nothing sent.
    openCamp();
    select("Group 2");
    EXPECT_EQ(game->textOf("bmFontPeopleCount"), "5/5(Full strength)");
    const size_t before = sent(130004);
    // Called directly because a full squad offers no button to tap. The request count must stay as
    // it was, which shows that the method itself turns a full squad away.
    camp()->netMendPeople();
    game->advanceFrames(2);
    EXPECT_EQ(sent(130004), before);
}

TEST_F(RkArmyCampTest, ARefillThatCannotBePaidOpensTheQuickShopAndSendsNothing) {
    reachHome();
    // One less than the 30 ammo that Group 1's refill costs, so the payment fails by the smallest
    // possible margin.
    RkUserData::getRkUserData()->curr_ammos.set(29);
    openCamp();
    // The list of shop calls is static and may already hold entries, so the test counts from its
    // present size.
    const size_t shops = RkQuickShop::calls().size();
    game->advanceSeconds(1.3);
    tapAndWait("btnMendSoldier");
    game->advanceFrames(2);
    EXPECT_EQ(sent(130004), 0u);
    ASSERT_EQ(RkQuickShop::calls().size(), shops + 1);
    EXPECT_EQ(RkQuickShop::calls().back(), std::vector<int>{2});
    EXPECT_EQ(game->notices().back(), "Not enough resources to refill this squad");
    EXPECT_EQ(squad("Group 1")->curr_peoples.get(), 2);
}

// Goes through the study panel twice, first backing out and then studying SKILL_01, and ends on a
// filled slot. The touch lock count must be zero both with the panel open and after it closes, so
// that each lock taken on the way has been released.
TEST_F(RkArmyCampTest, AnEmptySlotStudiesASkillAndAFilledOneOpensItsUpgrade) {
    reachHome();
    openCamp();
    // Group 1 knows two skills; its third slot is empty.
    tapAndWait("widgetSkill_3");
    EXPECT_TRUE(analyticsCarry("button_100006"));
    ASSERT_TRUE(
        game->waitUntil([this] { return game->findNode("SkillStudy/svSkill") != nullptr; }));
    game->advanceSeconds(0.5);
    EXPECT_TRUE(camp()->isStudyPanelOpen());
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    // The back button closes the panel only.
    tapAndWait("btnBack");
    game->advanceSeconds(0.5);
    EXPECT_FALSE(camp()->isStudyPanelOpen());
    ASSERT_NE(camp(), nullptr);
    EXPECT_EQ(game->findNode("SkillStudy"), nullptr);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);

    tapAndWait("widgetSkill_3");
    ASSERT_TRUE(
        game->waitUntil([this] { return game->findNode("SkillStudy/svSkill") != nullptr; }));
    game->advanceSeconds(0.5);
    tapAndWait("skillStudyItem_SKILL_01/btnStudy");
    ASSERT_TRUE(game->waitUntil([this] { return game->findNode("Prompt/btnOK") != nullptr; }));
    game->advanceSeconds(0.5);
    tapAndWait("Prompt/btnOK");
    // The skill reaches the slot through the server's reply, so the slot and the squad are checked
    // only after it has come and the panel has had a second to close.
    ASSERT_TRUE(game->waitForReplies(110001));
    game->advanceSeconds(1.0);
    EXPECT_FALSE(camp()->isStudyPanelOpen());
    auto* third = dynamic_cast<RkWidgetSkillItem*>(game->findNode("widgetSkill_3"));
    ASSERT_NE(third, nullptr);
    ASSERT_NE(third->getSkillTemplate(), nullptr);
    EXPECT_EQ(third->getSkillTemplate()->name.getString(), "SKILL_01");
    EXPECT_TRUE(squad("Group 1")->isHaveSkill("SKILL_01"));

    tapAndWait("widgetSkill_1");
    game->advanceSeconds(0.5);
    auto* dialog = dynamic_cast<RkDialogUpgradeSkill*>(RkDialogBase::getCurrDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->unit.get(), squad("Group 1"));
    // The dialog is closed before closeCamp, whose tap on the back button is meant for the camp
    // itself.
    RkDialogBase::close();
    game->advanceSeconds(1.0);
    closeCamp();
}

TEST_F(RkArmyCampTest, LockedDepartmentsAnswerWithTheirLockText) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    openCamp();
    // The staff department's and the weapons department's locks.
    user->getModuelStateById(15006)->state.set(0);
    user->getModuelStateById(15004)->state.set(0);
    tapAndWait("widgetSkill_3");
    game->advanceFrames(2);
    EXPECT_EQ(game->findNode("SkillStudy"), nullptr);
    const std::vector<std::string> afterSkill = game->notices();
    ASSERT_FALSE(afterSkill.empty());
    tapAndWait("btnChangeWeapon");
    game->advanceFrames(2);
    const std::vector<std::string> afterWeapon = game->notices();
    // Exactly one notice more, and a different text from the skill's, shows that each button
    // answers with the lock of its own department.
    ASSERT_EQ(afterWeapon.size(), afterSkill.size() + 1);
    EXPECT_NE(afterWeapon.back(), afterSkill.back());
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
}

TEST_F(RkArmyCampTest, AnUpgradeCompletedWhileOpenRebuildsTheGridWithTheGrantedSquad) {
    reachHome();
    openCamp();
    // Group 3 is selected first so that finding Group 1 selected at the end proves the grid was
    // rebuilt, not merely left alone.
    select("Group 3");
    tapAndWait("ArmyCamp/btnBuildingUpgrade");
    game->advanceSeconds(0.5);
    tapAndWait("BuildingUpgrade/btnUpgrade");
    game->advanceSeconds(0.5);
    tapAndWait("DialogUpgradeBuildConfirm/btnOK");
    ASSERT_TRUE(game->waitForReplies(100001));
    // The path picks the camp's own btnSoldier, as the home screen has a button of the same name.
    tapAndWait("ArmyCamp/btnSoldier");
    game->advanceSeconds(0.5);
    // Game time is moved past the end of the upgrade while the camp stays open, so the level
    // change has to reach a view that is already showing.
    game->advanceSeconds(241.0);
    EXPECT_EQ(RkUserData::getRkUserData()->getBuild(3)->level.get(), 2);
    // Level 2 holds a machine-gun squad; the rebuilt grid selects the first.
    EXPECT_NE(game->findNode("widgetSoldier_SOLDIER_mg"), nullptr);
    EXPECT_EQ(camp()->selectedSoldier.get(), squad("Group 1"));
    ASSERT_NE(squad("Group 4"), nullptr);
    rapidjson::Document stored;
    stored.Parse(storedRecord().c_str());
    GameTables tables(game->serverDataDir());
    // Applies the server's completion rule, at the game's present time, to a parsed copy of the
    // record. The account itself is not changed. The granted squad must have the same name and
    // type there as on the client.
    building_rules::completeDueUpgrades(stored, tables, RkTimeSource::now());
    const rapidjson::Value* granted =
        player_record::findUnit(stored, player_record::UnitKind::Squad, "Group 4");
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(json_text::getString(*granted, "title"), "SOLDIER_mg");
    closeCamp();
}

}  // namespace

namespace {

// The refill is sent for Group 1, then Group 3 is selected before the reply is in. The reply must
// fill Group 1 from 2 to 5 men and charge its 30 ammo, while Group 3 keeps its 1 man and stays
// selected.
TEST_F(RkArmyCampTest, ARefillReplyFillsTheSquadThatWasSentWhateverIsSelected) {
    reachHome();
    squad("Group 3")->curr_peoples.set(1);
    openCamp();
    game->advanceSeconds(1.3);
    // The delay is in wall time, so advancing game time would not bring the reply;
    // waitForHeldReply steps frames until it has been handled.
    game->server()->faults().set(130004, Fault::delayBy(std::chrono::milliseconds(200), 1));
    const int ammos = RkUserData::getRkUserData()->curr_ammos.get();
    ASSERT_TRUE(game->tap("btnMendSoldier"));
    game->advanceFrames(1);
    select("Group 3");
    waitForHeldReply(130004, 1);
    EXPECT_EQ(squad("Group 1")->curr_peoples.get(), 5);
    EXPECT_EQ(squad("Group 3")->curr_peoples.get(), 1);
    EXPECT_EQ(ammos - RkUserData::getRkUserData()->curr_ammos.get(), 30);
    EXPECT_EQ(camp()->selectedSoldier.get(), squad("Group 3"));
    EXPECT_EQ(game->textOf("bmFontPeopleCount"), "1/3(Short of men)");
}

// Takes the view out of the tree between request and reply. The late reply must then find no view
// to act on, and Group 1 keeps its 2 men on the client.
TEST_F(RkArmyCampTest, AViewRemovedWhileItsRefillIsUnderWayIgnoresTheReply) {
    reachHome();
    openCamp();
    game->advanceSeconds(1.3);
    game->server()->faults().set(130004, Fault::delayBy(std::chrono::milliseconds(200), 1));
    ASSERT_TRUE(game->tap("btnMendSoldier"));
    game->advanceFrames(1);
    camp()->removeFromParent();
    waitForHeldReply(130004, 1);
    // The reply reached no screen; the next login brings the refilled squad.
    EXPECT_EQ(squad("Group 1")->curr_peoples.get(), 2);
}

}  // namespace

namespace {

// Equipping alters the selected squad itself, so the view has to show the new weapon's name while
// the same squad stays selected and its card keeps the highlight.
TEST_F(RkArmyCampTest, AWeaponChangeKeepsTheSelectionAndRedrawsIt) {
    reachHome();
    openCamp();
    // Group 1's two men can take the two Thompsons of the stock.
    tapAndWait("btnChangeWeapon");
    EXPECT_TRUE(analyticsCarry("button_100005"));
    ASSERT_TRUE(game->waitUntil([this] {
        return game->findNode("widgetEquipWeapon_WEAPON_thompson/btnEquip") != nullptr;
    }));
    game->advanceSeconds(0.5);
    tapAndWait("widgetEquipWeapon_WEAPON_thompson/btnEquip");
    ASSERT_TRUE(game->waitForReplies(120001));
    game->advanceSeconds(1.0);
    EXPECT_EQ(squad("Group 1")->weapon_name.getString(), "WEAPON_thompson");
    EXPECT_EQ(camp()->selectedSoldier.get(), squad("Group 1"));
    EXPECT_TRUE(camp()->getSelectedItem()->findInChildByName("imgBgSelect")->isVisible());
    EXPECT_EQ(game->textOf("bmFontWeaponName"), "Thompson");
    // The weapon dialog may or may not still be open at this point; either way it has to be gone
    // before closeCamp taps the back button and checks that the game is idle.
    if (RkDialogBase::getCurrDialog()) {
        RkDialogBase::close();
        game->advanceSeconds(1.0);
    }
    closeCamp();
}

}  // namespace
