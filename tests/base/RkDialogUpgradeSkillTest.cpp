/*
 * Tests the dialog that upgrades or resets one skill of a unit, for a veteran and for a new
 * player. A fixture template opens the dialog in the same way over either home screen and counts
 * its reset events. An upgrade sends request 110003 and a reset 110002; the tests follow each into
 * the client's data and the server's stored record. Several call the dialog's methods directly, to
 * show that they refuse by themselves even where the button is disabled or absent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "Classes/base/RkDialogUpgradeSkill.h"
#include "Classes/base/RkMainUILevelEffect.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/ui/Button.h"
#include "server/GameServer.h"
#include "server/JsonText.h"
#include "tests/Utility/RkEventRecorder.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

// The dialog opened over the home screen for a learned skill of a unit, as
// the army camp and the political department open it.
template <class Base>
class RkUpgradeDialogTest : public Base {
protected:
    // Unit and skill are set before the layout is loaded, and the reset listener is added before
    // the dialog shows. The returned pointer is only good while the dialog is open. Members of the
    // base need this-> here, because the base is a template parameter.
    RkDialogUpgradeSkill* openDialog(RkUserSoldierBase* unit, const std::string& skill) {
        RkDialogUpgradeSkill* dialog = RkDialogUpgradeSkill::create();
        dialog->unit.set(unit);
        dialog->skill.set(RkSkillData::getRkSkillData()->getSkill(skill));
        dialog->loadJsonWithUI();
        dialog->getResetDoneEventSource().addEvent(&resets, &Recorder::onReset);
        RkDialogBase::showDialog(dialog, this->home());
        this->game->advanceSeconds(0.5);
        EXPECT_TRUE(this->waitForInput());
        return dialog;
    }

    // Sets the medals on the client and in the server's account alike, so both sides judge a
    // payment by the same amount.
    void setMedals(int medals) {
        RkUserData::getRkUserData()->medal.set(medals);
        this->game->server()->withAccount(
            RkBattleHttpData::getHttpData()->getUserId(), [&](PlayerAccount& account) {
                json_text::setInt(account.record, "medal", medals, account.record.GetAllocator());
                return true;
            });
    }

    // Also false when the button is not there at all.
    bool upgradeEnabled() const {
        auto* button = dynamic_cast<engine::ui::Button*>(this->game->findNode("btnUpgrade"));
        return button && button->isEnabled();
    }

    size_t sent(int type) const { return this->game->server()->requests().ofType(type).size(); }

    // Lives in the fixture, so it outlasts any dialog that a test opens and closes.
    struct Recorder : engine::Ref {
        int count = 0;
        void onReset(engine::Ref*) { ++count; }
    } resets;
};

using RkUpgradeVeteranTest = RkUpgradeDialogTest<RkVeteranHomeTest>;
using RkUpgradeNewPlayerTest = RkUpgradeDialogTest<RkSampleHomeTest>;

TEST_F(RkUpgradeVeteranTest, UpgradePaysTheNextRowAtTheInstructorsMultiplier) {
    // Ladder rows: level 1 costs 20 medals and 100 oil, level 2 40 and 200.
    // SKILL_02's instructor (17001) is the veteran's; SKILL_05's is not.
    const struct {
        // With the instructor the price is halved: 20 medals and 100 oil become 10 and 50. Without
        // one the row is paid in full.
        const char* unit;
        bool hero;
        const char* skill;
        const char* oilShown;
        int medalsPaid;
        int oilPaid;
    } cases[] = {
        {"Group 1", false, "SKILL_02", "50", 10, 50},
        {"Zhang", true, "SKILL_05", "100", 20, 100},
    };
    reachHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        RkUserData* user = RkUserData::getRkUserData();
        // The two getters return different pointer types, so one is cast to the shared base to
        // give the expression a single type.
        RkUserSoldierBase* unit = c.hero
                                      ? static_cast<RkUserSoldierBase*>(user->getUserSuper(c.unit))
                                      : user->getUserSoldier(c.unit);
        RkDialogUpgradeSkill* dialog = openDialog(unit, c.skill);
        EXPECT_EQ(dialog->getLevelEffect()->getIconCount(), 1);
        EXPECT_EQ(game->textOf("txtOil"), c.oilShown);
        EXPECT_TRUE(upgradeEnabled());
        const int medals = user->medal.get();
        const int oil = user->curr_oil.get();
        // Requests add up over the cases. Waiting for one more than before keeps the second case
        // from being satisfied by the first one's reply.
        const size_t before = sent(110003);
        tapAndWait("btnUpgrade");
        ASSERT_TRUE(game->waitForReplies(110003, before + 1));
        game->advanceSeconds(1.0);
        EXPECT_EQ(medals - user->medal.get(), c.medalsPaid);
        EXPECT_EQ(oil - user->curr_oil.get(), c.oilPaid);
        // The dialog stays open after an upgrade and moves on to the new level, with one icon per
        // level.
        EXPECT_EQ(dialog->learnedSkill.get()->level.get(), 2);
        EXPECT_EQ(dialog->getLevelEffect()->getIconCount(), 2);
        const std::string stored = storedRecord();
        EXPECT_NE(stored.find("\"medal\":" + std::to_string(user->medal.get())), std::string::npos);
        EXPECT_NE(stored.find("{\"name\":\"" + std::string(c.skill) + "\",\"level\":2}"),
                  std::string::npos);
        tapAndWait("btnClose");
        game->advanceSeconds(1.0);
        game->assertIdle();
    }
    EXPECT_TRUE(analyticsCarry("skillId:SKILL_02,level:2"));
    // Comes last, since it quits the game. It shows that the new level also reaches the player
    // file.
    const std::string file = quitAndReadPlayerFile();
    EXPECT_NE(file.find("name=\"SKILL_02\" level=\"2\""), std::string::npos);
}

TEST_F(RkUpgradeVeteranTest, TheTopLevelOffersNoUpgrade) {
    reachHome();
    RkUserSoldier* squad = RkUserData::getRkUserData()->getUserSoldier("Group 1");
    RkDialogUpgradeSkill* dialog = openDialog(squad, "SKILL_02");
    // The level is raised on the client only, so showInfo() has to be called to redraw the dialog
    // for it.
    dialog->learnedSkill.get()->level.set(3);
    dialog->showInfo();
    EXPECT_FALSE(upgradeEnabled());
    EXPECT_EQ(game->textOf("bmFontUpgrade"), "Top level");
    // Goes past the disabled button: upgrade() itself must send nothing at the top level.
    dialog->upgrade();
    game->advanceFrames(2);
    EXPECT_EQ(sent(110003), 0u);
}

TEST_F(RkUpgradeVeteranTest, WithoutATopLevelTheLearnedLevelsOwnRowPricesTheNext) {
    std::ifstream in(std::string(RK_RES_DIR) + "/xml/skill.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string skills = text.str();
    const size_t at = skills.find("<upgrade max_level=\"3\">");
    ASSERT_NE(at, std::string::npos);
    skills.replace(at, 24, "<upgrade max_level=\"0\">");
    // Client and server each read their own table, so both get the changed text, and both before
    // the game starts.
    game->writeAsset("xml/skill.xml", skills);
    game->writeServerData("skill.xml", skills);
    reachHome();
    RkUserSoldier* squad = RkUserData::getRkUserData()->getUserSoldier("Group 1");
    RkDialogUpgradeSkill* dialog = openDialog(squad, "SKILL_02");
    dialog->learnedSkill.get()->level.set(2);
    // Draws the dialog again for the level just set, because it was opened at the level the squad
    // had learned.
    dialog->showInfo();
    // Level 2's own row: 200 oil, halved by the instructor.
    EXPECT_TRUE(upgradeEnabled());
    EXPECT_EQ(game->textOf("txtOil"), "100");
}

TEST_F(RkUpgradeVeteranTest, ASkillTheUnitHasNotLearnedShowsLevelZeroAndNoActions) {
    reachHome();
    RkDialogUpgradeSkill* dialog =
        openDialog(RkUserData::getRkUserData()->getUserSoldier("Group 1"), "SKILL_01");
    EXPECT_EQ(dialog->learnedSkill.get(), nullptr);
    EXPECT_EQ(dialog->getLevelEffect()->getIconCount(), 0);
    EXPECT_FALSE(upgradeEnabled());
    EXPECT_EQ(game->findNode("btnReset"), nullptr);
    // Neither call has a learned entry to work on, so both must return without sending anything.
    // The sum below is zero only if both counts are.
    dialog->reset();
    dialog->upgrade();
    game->advanceFrames(2);
    EXPECT_EQ(sent(110002) + sent(110003), 0u);
}

TEST_F(RkUpgradeVeteranTest, ResetNeedsExactlyTheMedalsItTakes) {
    reachHome();
    RkUserSoldier* squad = RkUserData::getRkUserData()->getUserSoldier("Group 1");
    openDialog(squad, "SKILL_02");
    EXPECT_EQ(game->textOf("txtRestMoney"), "50");
    // One medal short of the 50 shown, so the refusal marks the exact limit; the same tap succeeds
    // below with 50.
    setMedals(49);
    tapAndWait("btnReset");
    game->advanceFrames(2);
    EXPECT_EQ(sent(110002), 0u);
    EXPECT_EQ(game->notices().back(), "Not enough medals");

    setMedals(50);
    tapAndWait("btnReset");
    ASSERT_TRUE(game->waitForReplies(110002));
    game->advanceSeconds(1.0);
    EXPECT_EQ(RkUserData::getRkUserData()->medal.get(), 0);
    // Only the reset skill goes; the squad's other skill stays.
    EXPECT_FALSE(squad->isHaveSkill("SKILL_02"));
    EXPECT_TRUE(squad->isHaveSkill("SKILL_24"));
    EXPECT_EQ(resets.count, 1);
    // Unlike an upgrade, a successful reset closes the dialog by itself.
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
    rapidjson::Document stored;
    stored.Parse(storedRecord().c_str());
    EXPECT_EQ(json_text::getInt(stored, "medal"), 0);
    // Gathers the skill names stored for this squad, so the comparison below shows both that
    // SKILL_02 is gone and that nothing else was lost or added.
    std::vector<std::string> learned;
    for (const rapidjson::Value& squadEntry : stored["soldiers"].GetArray()) {
        if (json_text::getString(squadEntry, "name") != "Group 1") continue;
        for (const rapidjson::Value& entry : squadEntry["soldier_skills"].GetArray())
            learned.push_back(json_text::getString(entry, "name"));
    }
    EXPECT_EQ(learned, std::vector<std::string>{"SKILL_24"});
    game->assertIdle();
}

TEST_F(RkUpgradeNewPlayerTest, CostsThatCannotBePaidOpenTheQuickShopAndSendNothing) {
    reachHome();
    // The new player has no medals; the first rung costs 20.
    openDialog(RkUserData::getRkUserData()->getUserSoldier("Group 1"), "SKILL_02");
    tapAndWait("btnUpgrade");
    game->advanceFrames(2);
    EXPECT_EQ(sent(110003), 0u);
    ASSERT_EQ(RkQuickShop::calls().size(), 1u);
    // A single id is expected, matching the notice, which names only medals.
    EXPECT_EQ(RkQuickShop::calls()[0], std::vector<int>{14});
    EXPECT_EQ(game->notices().back(), "Not enough Medals to upgrade");
}

TEST_F(RkUpgradeVeteranTest, ClosingMidRequestLeavesNoDanglingDialog) {
    reachHome();
    openDialog(RkUserData::getRkUserData()->getUserSoldier("Group 1"), "SKILL_02");
    // A plain tap, so that the dialog can be removed before the game handles the reply. The
    // pointer from openDialog() is not kept, because the dialog may no longer exist after that.
    ASSERT_TRUE(game->tap("btnUpgrade"));
    RkDialogBase::getCurrDialog()->removeFromParent();
    ASSERT_TRUE(game->waitForReplies(110003));
    game->advanceSeconds(1.0);
    // The late reply finds no dialog and leaves the client's skill at level 1. The test also shows
    // that handling it does not touch the removed dialog.
    EXPECT_EQ(
        RkUserData::getRkUserData()->getUserSoldier("Group 1")->skills.getRows()[0]->level.get(),
        1);
}

}  // namespace
