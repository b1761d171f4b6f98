/*
 * Tests how tutorial steps and story scenes are loaded, how a step's path leads to a node, and
 * which step or scene a check starts. A typical test loads a player file with the two settings,
 * then a tutorial file, opens screens and runs checkInductions or checkScenarios. Started steps
 * and stories are collected in the lists pointed and stories. In the player's records, state 0
 * means waiting and 1 means done.
 */
#include "Classes/tutorial/RkInductionData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/tutorial/RkInductionDo.h"
#include "Classes/tutorial/RkInductionUnlockItem.h"
#include "engine/ui/ScrollView.h"
#include "tests/tutorial/RkTutorialFixture.h"

namespace {

using InductionDataTest = rktest::TutorialTest;

TEST_F(InductionDataTest, LoadsStepsAndScenesWithTheirActionsFromTheFixedPath) {
    // The first two arguments are the settings for steps and for scenes. Both are 0 because
    // loading does not depend on them.
    loadPlayer(rktest::playerFile(0, 0, ""));
    // A synced copy in the writable directory is not the file read.
    game.writeWritable("induction.xml",
                       "<induction><inductions><item id=\"9\"/></inductions>"
                       "</induction>");
    game.writeAsset(RkInductionData::kFilePath,
                    rktest::readTutorialFixture("induction_scenes.xml"));
    // After the reset nothing is loaded, so the first query below is what reads the file.
    data()->resetTutorialData();

    const auto& scenes = data()->getScenarioItems();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_TRUE(data()->getInductionItems().empty());
    EXPECT_EQ(data()->getVersion(), "1");
    RkScenarioItem* scene = data()->getScenarioItem(201);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->bg.getString(), "image/bg.png");
    EXPECT_EQ(scene->head_1.getString(), "image/h1.png");
    EXPECT_EQ(scene->getHead3Pos(), engine::Vec2(12.5f, 40.f));
    EXPECT_EQ(scene->content.getString(), "Welcome %s");
    EXPECT_EQ(scene->sub_content.getString(), "Sir");
    EXPECT_EQ(scene->can_repeat.get(), 1);
    EXPECT_EQ(scene->is_show_bg.get(), 1);
    EXPECT_EQ(scene->is_scroll_content.get(), 1);
    ASSERT_NE(scene->getDo(), nullptr);
    // The action keeps a link back to the item that owns it, which has to be set during loading.
    EXPECT_EQ(scene->getDo()->getInductionItem(), scene);
    EXPECT_EQ(data()->getScenarioItem(202)->getUnlock()->unlock_type.get(), 5);

    loadTutorial("induction_steps.xml");
    RkInductionItem* step = data()->getInductionItem(101);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getTargetPath(), "ScreenA/btnA");
    EXPECT_EQ(step->getDo()->content.getString(), "Press here");
    EXPECT_EQ(step->getDo()->say_direction.get(), 1);
    EXPECT_EQ(data()->getInductionItem(9), nullptr);

    // The file ends in the middle of an element. The steps loaded before must be gone too, so a
    // failed load leaves an empty list rather than the old one.
    game.writeAsset(RkInductionData::kFilePath, "<induction><inductions>");
    EXPECT_FALSE(data()->loadInductionFile());
    EXPECT_TRUE(data()->getInductionItems().empty()) << "a broken file leaves nothing half read";
}

TEST_F(InductionDataTest, QueriesResolvePathsInsideRegisteredScreensOnly) {
    RkUILayout* screen = openScreen("ScreenA");
    RkUILayout* off = openScreen("ScreenOff");
    // A screen switched off this way stays open but is treated by path queries as if it were not
    // there.
    off->setIsEnableInductionUI(false);
    engine::Node* btnB = screen->findInChildByName("btnB");
    // The first part of a path names a registered screen, and each later part is searched for
    // below the node found before it. So "ScreenA/group/btnB" and "ScreenA/btnB" reach the same
    // button, while "ScreenA/group/btnA" finds nothing because btnA lies outside the group. A
    // screen name alone and an empty part both give null.
    struct Case {
        const char* path;
        engine::Node* expect;
    } cases[] = {
        {"ScreenA", nullptr},
        {"", nullptr},
        {"Nowhere/btnA", nullptr},
        {"ScreenOff/btnA", nullptr},
        {"ScreenA/group/btnB", btnB},
        {"ScreenA/btnB", btnB},  // depth-first from the screen
        {"ScreenA/btnA", screen->findInChildByName("btnA")},
        {"ScreenA/group/btnA", nullptr},  // not inside the group
        {"ScreenA/group/group", nullptr},
        {"ScreenA//btnB", nullptr},
        {"ScreenA/btnA/", nullptr},
        {"ScreenA/missing/btnB", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(data()->queryInductionNode(c.path), c.expect) << c.path;

    // A screen that registered under two names and is then destroyed is
    // found under neither.
    screen->setUIName("ScreenA_Back");
    // Setting a new name does not remove the entry under the old one, so the screen is now
    // registered twice. An entry left after its destruction would lead a query to a freed node.
    screen->addInductionUI(screen);
    screen->removeFromParent();
    game.advanceFrames(1);
    EXPECT_EQ(data()->queryInductionNode("ScreenA/btnA"), nullptr);
    EXPECT_EQ(data()->queryInductionNode("ScreenA_Back/btnA"), nullptr);
    EXPECT_FALSE(data()->existsUI("ScreenA"));
}

TEST_F(InductionDataTest, TheSettingsAtZeroStartNothingAndTestNoStep) {
    loadPlayer(rktest::playerFile(0, 0, ""));
    loadTutorial("induction_steps.xml");
    openScreen("ScreenA");
    data()->checkInductions();
    EXPECT_TRUE(pointed.empty());
    EXPECT_EQ(rktest::recordElements(), 0) << "no record is made while the tutorial is off";

    loadTutorial("induction_scenes.xml");
    EXPECT_FALSE(data()->checkScenarios());
    EXPECT_TRUE(stories.empty());
    EXPECT_EQ(rktest::recordElements(), 0);

    // Before the login: no player record, and the checks make none.
    RkUserData::destroyRkUserData();
    data()->checkInductions();
    EXPECT_FALSE(data()->checkScenarios());
    data()->clearScenarios();
    EXPECT_EQ(RkUserData::peekRkUserData(), nullptr);
    EXPECT_TRUE(pointed.empty());
}

TEST_F(InductionDataTest, TheFirstPossibleStepWhoseTargetExistsStarts) {
    loadPlayer(rktest::playerFile(1, 0, ""));
    loadTutorial("induction_steps.xml");
    RkUILayout* second = openScreen("ScreenB");
    // Step 101 comes first but its screen is closed, so the check passes over it and starts 102
    // instead of stopping there.
    data()->checkInductions();
    ASSERT_EQ(pointed.size(), 1u) << "the first step's screen is not open";
    EXPECT_EQ(pointed[0].first, 102);
    EXPECT_EQ(pointed[0].second, second->findInChildByName("btnB"));
    EXPECT_EQ(recordState(101), 0) << "tested, so recorded, and waiting";

    RkUILayout* first = openScreen("ScreenA");
    // Each check starts again from the first step. Once ScreenA is open, 101 is chosen although
    // 102 was already pointed at, because 102 is not done.
    data()->checkInductions();
    ASSERT_EQ(pointed.size(), 2u);
    EXPECT_EQ(pointed[1].first, 101);
    EXPECT_EQ(pointed[1].second, first->findInChildByName("btnA"));

    data()->getInductionItem(101)->completedInduction();
    data()->checkInductions();
    ASSERT_EQ(pointed.size(), 3u);
    EXPECT_EQ(pointed[2].first, 102) << "a done step gives way to the next";
    const auto events = game.analytics();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().args, (std::vector<std::string>{"induction", "id:102"}));
}

TEST_F(InductionDataTest, StepsThatCouldNeverFinishDoNotStart) {
    loadPlayer(rktest::playerFile(1, 0, ""));
    // Items 1 and 4 stand before item 2, so a list holding only 2 shows that both were passed
    // over: the first for its target, a node named "plain", the other for its action type 7.
    game.writeAsset(
        RkInductionData::kFilePath,
        "<induction><inductions>"
        "<item id=\"1\"><unlock name=\"ScreenA/group/plain\" type=\"2\"/>"
        "<do type=\"1\"/></item>"
        "<item id=\"4\"><unlock name=\"ScreenA/btnA\" type=\"2\"/><do type=\"7\"/></item>"
        "<item id=\"2\"><unlock name=\"ScreenA/btnA\" type=\"2\"/><do type=\"1\"/></item>"
        "<item id=\"3\"><unlock name=\"ScreenA/btnA\" type=\"2\"/></item>"
        "</inductions></induction>");
    ASSERT_TRUE(data()->loadInductionFile());
    openScreen("ScreenA");
    data()->checkInductions();
    ASSERT_EQ(pointed.size(), 1u);
    EXPECT_EQ(pointed[0].first, 2);
    // Item 3 stands after the step that started, so the check does not show whether it could
    // start. It is asked directly.
    EXPECT_FALSE(data()->getInductionItem(3)->canDoInduction()) << "a step without an action";
}

TEST_F(InductionDataTest, MoveStepsMoveTheirNodeFinishAndHandOverAtOnce) {
    loadPlayer(rktest::playerFile(1, 0, ""));
    loadTutorial("induction_move.xml");
    RkUILayout* screen = openScreen("ScreenA");
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(screen->findInChildByName("scroll"));
    ASSERT_NE(scroll, nullptr);
    engine::Node* node = screen->findInChildByName("node-x");

    // Steps 301 to 303 need no player. Each moves its node, or fails to, is marked done and lets
    // the same check go on to the next, until 304 points at a target and waits.
    data()->checkInductions();
    EXPECT_EQ(scroll->percentForPosition(), engine::Vec2(50.f, 100.f));
    // The node's own name contains a "-", so the split has to be made at the last one:
    // "ScreenA/node-x-120,45" means the node "ScreenA/node-x" and the position 120, 45.
    EXPECT_EQ(node->position(), engine::Vec2(120.f, 45.f)) << "the numbers follow the last \"-\"";
    EXPECT_EQ(recordState(301), 1);
    EXPECT_EQ(recordState(302), 1);
    EXPECT_EQ(recordState(303), 1) << "a move without numbers is logged and done";
    ASSERT_EQ(pointed.size(), 1u) << "all within the one check";
    EXPECT_EQ(pointed[0].first, 304);
}

TEST_F(InductionDataTest, MalformedMoveContentsMoveNothing) {
    loadPlayer(rktest::playerFile(1, 0, ""));
    RkUILayout* screen = openScreen("ScreenA");
    engine::Node* node = screen->findInChildByName("node-x");
    const engine::Vec2 start = node->position();
    // Both numbers must be complete and in range, and the path must lead to a node. "1,2b" is
    // refused although it begins with a valid number, 1e999 is too large for a float, and "-1,2"
    // has no path at all. In "ScreenA/node-x" the last "-" leaves only "x" where the numbers
    // belong.
    for (const char* content : {"", "ScreenA/node-x", "ScreenA/node-x-", "ScreenA/node-x-1",
                                "ScreenA/node-x-1,", "ScreenA/node-x-a,2", "ScreenA/node-x-1,2b",
                                "ScreenA/node-x-1,1e999", "-1,2", "Nowhere/node-x-1,2"}) {
        tinyxml2::XMLDocument doc;
        tinyxml2::XMLElement* element = doc.NewElement("do");
        doc.InsertEndChild(element);
        element->SetAttribute("type", 4);
        element->SetAttribute("content", content);
        RkInductionDo* action = new RkInductionDo();
        action->parseByXML(element);
        action->init();
        EXPECT_FALSE(action->moveNode()) << content;
        // The action was made with new and belongs to no item, so the loop has to release it
        // itself.
        action->release();
        EXPECT_EQ(node->position(), start) << content;
    }
}

TEST_F(InductionDataTest, ARepeatableScenePlaysOnEveryVisitWithoutGrowingThePlayerFile) {
    loadPlayer(rktest::playerFile(0, 1, ""));
    loadTutorial("induction_scenes.xml");
    // Acts out a visit: repeatable scenes are set back to not done, then checks run until one
    // finds nothing to play. A story waits with state 0 and is completed here in place of a tap.
    // When the check has played the notice, the last story is already done, and the state test
    // keeps it from being completed twice.
    auto visitHome = [&] {
        data()->clearScenarios();
        while (data()->checkScenarios()) {
            if (!stories.empty() && recordState(stories.back()) == 0)
                data()->getScenarioItem(stories.back())->completedScenario();
        }
    };
    visitHome();
    EXPECT_EQ(stories, (std::vector<int>{201}));
    EXPECT_EQ(game.notices(), (std::vector<std::string>{"Well done"}))
        << "the notice scene follows the story and is done at once";
    EXPECT_EQ(recordState(202), 1);
    const int afterOne = rktest::recordElements();

    // Nine more visits after the first make ten plays of the story, while the notice, which is not
    // set back, stays at one.
    for (int i = 0; i < 9; ++i) visitHome();
    EXPECT_EQ(stories.size(), 10u) << "the story plays on each visit";
    EXPECT_EQ(game.notices().size(), 1u) << "the notice plays once";
    EXPECT_EQ(rktest::recordElements(), afterOne);
    ASSERT_TRUE(RkUserData::getRkUserData()->SaveUserData());
    const std::string saved = game.readWritable("user.xml");
    // The first and the last match lie at the same place, so the saved file does not hold two
    // records for the scene.
    EXPECT_EQ(saved.find("id=\"201\""), saved.rfind("id=\"201\"")) << saved;
}

}  // namespace
