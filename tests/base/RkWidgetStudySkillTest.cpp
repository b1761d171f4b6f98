/*
 * Drives the skill study panel from cell tap to server reply against a test game server. A unit is
 * bound to the panel, the grid of skills is built, a tapped cell opens a confirmation, and
 * confirming sends request 110001; only the reply adds the skill, takes the medals and fires the
 * done event. The tests check each end of that path: the user data, the stored record, the player
 * file, the notices and the number of requests sent. Other tests hand the panel replies directly,
 * or remove it while a request is under way.
 */
#include <gtest/gtest.h>

#include "Classes/base/RkWidgetSkillStudyItem2.h"
#include "Classes/base/RkWidgetStudySkill.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/ui/ScrollView.h"
#include "server/GameServer.h"
#include "tests/Utility/RkEventRecorder.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

// The study panel opened over the home screen for one unit, as the army
// camp and the political department open it.
template <class Base>
class RkStudyPanelTest : public Base {
protected:
    // The order matters: the unit is set before the skills are loaded, because the grid leaves out
    // what that unit knows, and the recorder is added before any study can finish. The caller gets
    // a bare pointer to a node that the home screen now holds.
    RkWidgetStudySkill* openPanel(RkUserSoldierBase* unit) {
        RkWidgetStudySkill* panel = RkWidgetStudySkill::create();
        panel->unit.set(unit);
        panel->loadJsonWithUI();
        panel->loadSkill();
        panel->getStudyDoneEventSource().addEvent(&done,
                                                  &RkEventRecorder<RkSkillTemplate*>::onEvent);
        // Base is a template parameter, so its members are found only through "this->".
        this->home()->addChild(panel);
        this->game->advanceFrames(1);
        return panel;
    }

    // Taps a cell, waits for the confirmation and confirms.
    void studyWithConfirmation(const std::string& skill) {
        this->tapAndWait("skillStudyItem_" + skill);
        // A failed ASSERT leaves just this helper and not the calling test, which then goes on to
        // its own checks.
        ASSERT_TRUE(this->game->waitUntil([this] { return this->game->findNode("btnOK"); }));
        this->game->advanceSeconds(0.5);
        this->tapAndWait("btnOK");
    }

    // Counts the study requests that reached the server, which tells a refusal made on the client
    // from one made by a reply.
    size_t sent() const { return this->game->server()->requests().ofType(110001).size(); }

    RkEventRecorder<RkSkillTemplate*> done;
};

using RkStudyVeteranTest = RkStudyPanelTest<RkVeteranHomeTest>;
using RkStudyNewPlayerTest = RkStudyPanelTest<RkSampleHomeTest>;

TEST_F(RkStudyVeteranTest, TheGridListsTheOpenSkillsTheUnitHasNotLearned) {
    reachHome();
    openPanel(RkUserData::getRkUserData()->getUserSoldier("Group 1"));
    // Open in the veteran's modules and studyable: SKILL_01, 06, 13, 26, 27;
    // the squad knows SKILL_02 and SKILL_24 already.
    auto* grid = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svSkill"));
    ASSERT_NE(grid, nullptr);
    // Three cells stand in a row, so 12 children fill four rows: five skills and seven further
    // places.
    EXPECT_EQ(grid->innerContainer()->children().size(), 12u);
    // Four rows of 113 with three gaps of 8 make 452 + 24 = 476, the height the cell position
    // below starts from.
    EXPECT_EQ(grid->innerContainerSize().height, 4 * 113 + 3 * 8);
    for (const char* skill : {"SKILL_01", "SKILL_06", "SKILL_13", "SKILL_26", "SKILL_27"})
        EXPECT_NE(game->findNode(std::string("skillStudyItem_") + skill), nullptr) << skill;
    // SKILL_02 is missing because the squad knows it, SKILL_19 because it is not among the open
    // skills.
    EXPECT_EQ(game->findNode("skillStudyItem_SKILL_02"), nullptr);
    EXPECT_EQ(game->findNode("skillStudyItem_SKILL_19"), nullptr);
    // Cell 4 (SKILL_27) stands second in the second row.
    engine::Node* fourth = game->findNode("skillStudyItem_SKILL_27");
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->position().x, 328);
    // Heights count up from the bottom, so the second row's lower edge lies two rows and one gap
    // below the top: 476 - 234 = 242.
    EXPECT_EQ(fourth->position().y, 476 - (2 * 113 + 8));
    EXPECT_EQ(game->textOf("txtMedal"), "10");
}

TEST_F(RkStudyVeteranTest, StudyPaysTheShoppingListAndAddsTheSkillAtLevelOne) {
    reachHome();
    RkUserSoldier* squad = RkUserData::getRkUserData()->getUserSoldier("Group 1");
    RkWidgetStudySkill* panel = openPanel(squad);
    studyWithConfirmation("SKILL_01");
    ASSERT_TRUE(game->waitForReplies(110001));
    game->advanceFrames(2);

    ASSERT_TRUE(squad->isHaveSkill("SKILL_01"));
    // The veteran starts with 200 medals and SKILL_01 costs 10.
    EXPECT_EQ(RkUserData::getRkUserData()->medal.get(), 190);
    ASSERT_EQ(done.seen.size(), 1u);
    EXPECT_EQ(done.seen[0]->name.getString(), "SKILL_01");
    EXPECT_TRUE(analyticsCarry("soldierId:Group 1,skillId:SKILL_01"));
    const std::string stored = storedRecord();
    EXPECT_NE(stored.find("\"medal\":190"), std::string::npos);
    EXPECT_NE(stored.find("{\"name\":\"SKILL_01\",\"level\":1}"), std::string::npos);

    // A second study of the learned skill: the grid was built before it.
    panel->onStudySkillEvent(nullptr);
    game->advanceFrames(1);
    // The count is still 1, so the second study was refused before a request went out, and the
    // player sees only the notice.
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(game->notices().back(), "Already owned");

    panel->removeFromParent();
    game->advanceFrames(2);
    game->assertIdle();
    // This ends the game to read its file, so it has to come after every check on the running
    // game.
    const std::string file = quitAndReadPlayerFile();
    EXPECT_NE(file.find("name=\"SKILL_01\" level=\"1\""), std::string::npos);
    EXPECT_NE(file.find("medal=\"190\""), std::string::npos);
}

TEST_F(RkStudyVeteranTest, AHeroLearnsFromTheReplysUnitByItsWholeName) {
    reachHome();
    RkUserSuper* hero = RkUserData::getRkUserData()->getUserSuper("Zhang");
    openPanel(hero);
    studyWithConfirmation("SKILL_06");
    ASSERT_TRUE(game->waitForReplies(110001));
    game->advanceFrames(2);
    EXPECT_TRUE(hero->isHaveSkill("SKILL_06"));
    // The other hero must stay as he was, which shows that the reply's name picked the unit.
    EXPECT_FALSE(RkUserData::getRkUserData()->getUserSuper("Li")->isHaveSkill("SKILL_06"));
    EXPECT_EQ(RkUserData::getRkUserData()->medal.get(), 200 - 15);
}

TEST_F(RkStudyVeteranTest, AReplyNamingNoKnownUnitChangesNothing) {
    reachHome();
    RkWidgetStudySkill* panel = openPanel(RkUserData::getRkUserData()->getUserSoldier("Group 1"));
    rapidjson::Document value;
    // "Group" is only the start of "Group 1", so a lookup that accepts a partial name would teach
    // the skill to the wrong squad.
    value.Parse(
        R"({"code":1,"soldier_type":"soldier","soldier_id":"Group","skill_name":"SKILL_01"})");
    panel->onNetCallStuySkillEvent(value);
    // Here the unit is known but "SKILL_0" is only the start of a skill's name. Both halves of a
    // reply have to match in full before medals or skills change.
    value.Parse(
        R"({"code":1,"soldier_type":"soldier","soldier_id":"Group 1","skill_name":"SKILL_0"})");
    panel->onNetCallStuySkillEvent(value);
    EXPECT_FALSE(RkUserData::getRkUserData()->getUserSoldier("Group 1")->isHaveSkill("SKILL_01"));
    EXPECT_EQ(RkUserData::getRkUserData()->medal.get(), 200);
    EXPECT_TRUE(done.seen.empty());
}

TEST_F(RkStudyVeteranTest, NamesHoldingFormCharactersReachTheServerAsOneField) {
    reachHome();
    RkWidgetStudySkill* panel = openPanel(RkUserData::getRkUserData()->getUserSoldier("Group 1"));
    // In a form body "&" starts a new field and "=" ends its name. Unescaped, the skill name would
    // break off after "SKILL_01" and "x" would arrive as a field of its own, which the last
    // request check rules out.
    panel->netStudySkill("soldier", "Group&name=1", "SKILL_01&x=y");
    ASSERT_TRUE(game->waitForReplies(110001));
    const auto requests = game->server()->requests().ofType(110001);
    ASSERT_EQ(requests.size(), 1u);
    const std::string* msg = requests[0].field("msg");
    ASSERT_NE(msg, nullptr);
    EXPECT_NE(msg->find(R"("super_name":"Group&name=1")"), std::string::npos) << *msg;
    EXPECT_NE(msg->find(R"("skillName":"SKILL_01&x=y")"), std::string::npos) << *msg;
    EXPECT_EQ(requests[0].field("x"), nullptr);
    // The server knows no such squad; nothing is learned.
    EXPECT_TRUE(done.seen.empty());
}

TEST_F(RkStudyNewPlayerTest, CostsThatCannotBePaidOpenTheQuickShopAndSendNothing) {
    reachHome();
    openPanel(RkUserData::getRkUserData()->getUserSoldier("Group 1"));
    // The new player has no medals; SKILL_01 costs 10.
    studyWithConfirmation("SKILL_01");
    // No reply will come, so frames are run here where the other tests wait for one.
    game->advanceFrames(2);
    EXPECT_EQ(sent(), 0u);
    ASSERT_EQ(RkQuickShop::calls().size(), 1u);
    // One shop call with a single entry: only what is lacking is offered, not the whole price
    // list.
    EXPECT_EQ(RkQuickShop::calls()[0], std::vector<int>{14});
    EXPECT_EQ(game->notices().back(), "Not enough to study this skill");
    game->assertIdle();
}

TEST_F(RkStudyVeteranTest, RemovingThePanelMidRequestLeavesTheReplyUnhandled) {
    reachHome();
    RkWidgetStudySkill* panel = openPanel(RkUserData::getRkUserData()->getUserSoldier("Group 1"));
    tapAndWait("skillStudyItem_SKILL_01");
    ASSERT_TRUE(game->waitUntil([this] { return game->findNode("btnOK"); }));
    game->advanceSeconds(0.5);
    // A plain tap without the wait, so that the panel goes before the reply can be handled.
    ASSERT_TRUE(game->tap("btnOK"));
    panel->removeFromParent();
    // The reply does arrive. With the panel gone nobody applies it, so the local squad stays
    // without the skill and no done event fires.
    ASSERT_TRUE(game->waitForReplies(110001));
    game->advanceFrames(2);
    EXPECT_TRUE(done.seen.empty());
    EXPECT_FALSE(RkUserData::getRkUserData()->getUserSoldier("Group 1")->isHaveSkill("SKILL_01"));
}

}  // namespace
