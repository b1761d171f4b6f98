/*
 * Turns small unlock elements into items and checks the boolean each yields against a known player
 * file, a scene with one open screen and a faked battle. The fixture rebuilds that state for every
 * test. `holds` parses a fresh item per call and `leaf` wraps it for type 1 elements, so only the
 * player, the scene and the fake world carry over from one check to the next. Within a test the
 * order of statements therefore matters, as later checks build on fields set earlier.
 */
#include "Classes/tutorial/RkInductionUnlockItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "tests/data/RkDataFakes.h"
#include "tests/tutorial/RkTutorialFixture.h"

namespace {

constexpr const char* kPlayerExtra =
    "<moduel><item id=\"17001\" state=\"2\"/><item id=\"500\" state=\"0\"/></moduel>"
    "<building><item name=\"Army Camp\" level=\"3\" "
    "upgrade_over_datetime=\"2030-01-01 00:00:00\"/>"
    "<item name=\"Hospital\" level=\"1\" upgrade_over_datetime=\"\"/></building>";

// Two victory items (no own unit left; no enemy left), each shown on the
// side panel so the victory test reads it, and one end item (past wave 99).
constexpr const char* kConditions =
    "<battle><victory><item type=\"1\" conditionType=\"3\"/>"
    "<item type=\"1\" conditionType=\"9\"/></victory>"
    "<end><item type=\"1\" conditionType=\"5\" value=\"99\"/></end></battle>";

class InductionUnlockTest : public rktest::TutorialTest {
protected:
    void SetUp() override {
        // Must come first: it writes the layout file and runs the scene that openScreen attaches
        // its screen to.
        TutorialTest::SetUp();
        // Step 7 is done and step 8 is not. The helper also writes diamond 100 and level 5, the
        // thresholds the kind 1 and 2 cases sit on.
        loadPlayer(rktest::playerFile(
            1, 1, "<item id=\"7\" state=\"1\"/><item id=\"8\" state=\"0\"/>", kPlayerExtra));
        // The name given here is the first part of the paths the kind 3 cases look up, such as
        // ScreenA/group/btnB.
        openScreen("ScreenA");
        conditionDoc.Parse(kConditions);
        condition = std::make_unique<RkBattleResultCondition>();
        condition->parseByXML(conditionDoc.FirstChildElement());
        condition->init();
        // Lines are keyed by the row's pointer, so they fit only this parsed condition; replacing
        // it means filling the board again.
        for (RkBattleResultConditionItem* item : condition->victory.getRows())
            board.lines[item] = FakeLine();
        world.condition = condition.get();
    }

    // The condition of one "unlock" element's text.
    bool holds(const std::string& unlock) {
        tinyxml2::XMLDocument doc;
        if (doc.Parse(unlock.c_str()) != tinyxml2::XML_SUCCESS) {
            // A fatal assertion cannot be used in a function that returns a value. Without this
            // failure, the false below would let a mistyped element pass any case that expects
            // false.
            ADD_FAILURE() << "bad fixture " << unlock;
            return false;
        }
        RkInductionUnlockItem* item = new RkInductionUnlockItem();
        item->parseByXML(doc.FirstChildElement());
        item->init();
        // Read before the release, which gives up the reference taken by new.
        const bool state = item->getUnlockState();
        item->release();
        return state;
    }
    // For example, kind 17 with value 3 and name Army Camp becomes a type 1 element with
    // unlock_type 17. The texts go in unescaped, so they must not hold a double quote.
    bool leaf(int kind, const std::string& value, const std::string& name = "") {
        return holds("<unlock type=\"1\" unlock_type=\"" + std::to_string(kind) + "\" value=\"" +
                     value + "\" name=\"" + name + "\"/>");
    }

    FakeWorld world;
    FakeBoard board;
    tinyxml2::XMLDocument conditionDoc;
    // Declared after the document it is parsed from, so it is destroyed first.
    std::unique_ptr<RkBattleResultCondition> condition;
};

// Type 2 needs all its children and holds when it has none; type 3 needs one and fails when it has
// none. Types 0 and 7 fail, even with a child that holds. In the nested case that holds, the inner
// type 2 is true, which makes the type 3 true despite its failing first child, and so the root.
TEST_F(InductionUnlockTest, InnerNodesCombineTheirChildrenToAnyDepth) {
    // The player is level 5, so value 5 holds and value 6 does not.
    const std::string yes = "<c type=\"1\" unlock_type=\"2\" value=\"5\"/>";
    const std::string no = "<c type=\"1\" unlock_type=\"2\" value=\"6\"/>";
    struct Case {
        std::string unlock;
        bool expect;
    } cases[] = {
        {"<unlock type=\"2\"/>", true},
        {"<unlock type=\"3\"/>", false},
        {"<unlock type=\"0\"/>", false},
        {"<unlock type=\"7\">" + yes + "</unlock>", false},
        {"<unlock type=\"2\">" + yes + yes + "</unlock>", true},
        {"<unlock type=\"2\">" + yes + no + "</unlock>", false},
        {"<unlock type=\"3\">" + no + yes + "</unlock>", true},
        {"<unlock type=\"3\">" + no + no + "</unlock>", false},
        {"<unlock type=\"2\"><a type=\"3\">" + no + "<b type=\"2\">" + yes + "</b></a></unlock>",
         true},
        {"<unlock type=\"2\"><a type=\"3\">" + no + "<b type=\"2\">" + no + "</b></a></unlock>",
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(holds(c.unlock), c.expect) << c.unlock;
}

// Kind 17 matches the level exactly: Army Camp is level 3, and value 2 fails although the building
// is past it. Kind 16 compares the whole name, so a prefix fails.
TEST_F(InductionUnlockTest, PlayerLeavesReadTheRecordTheSceneAndTheScreens) {
    RkUserData* user = RkUserData::getRkUserData();
    user->currBattleName.set(RkStringStruct("BATTLE_01_02"));
    user->battleMode.set(2);
    RkGameSceneBase::setSceneId(3);
    world.running = false;
    struct Case {
        int kind;
        const char* value;
        const char* name;
        bool expect;
    } cases[] = {
        {1, "100", "", true},  // diamond 100
        {1, "101", "", false},
        {2, "5", "", true},  // level 5
        {2, "6", "", false},
        {3, "", "ScreenA/group/btnB", true},
        {3, "", "ScreenA/missing", false},
        {4, "Army Camp", "", true},  // an upgrade under way
        {4, "Hospital", "", false},
        {4, "", "", false},  // no building named
        {5, "7", "", true},  // step 7 done
        {5, "8", "", false},
        {10, "17001", "", true},
        {10, "17002", "", false},
        {12, "500", "", true},  // module 500 still locked
        {12, "17001", "", false},
        {13, "8", "", true},  // step 8 not done
        {13, "7", "", false},
        {15, "1", "ScreenA/btnA", false},
        {16, "BATTLE_01_02", "", true},  // no battle needed
        {16, "BATTLE_01_0", "", false},
        {17, "3", "Army Camp", true},
        {17, "2", "Army Camp", false},
        {17, "1", "Barracks", false},
        {18, "3", "", true},
        {18, "1", "", false},
        {19, "17001", "", true},
        {19, "500", "", false},
        {20, "2", "", true},
        {20, "1", "", false},
        {0, "1", "", false},
        {22, "1", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leaf(c.kind, c.value, c.name), c.expect)
            << "kind " << c.kind << " value " << c.value << " name " << c.name;
}

TEST_F(InductionUnlockTest, BattleLeavesNeedARunningBattle) {
    RkUserData* user = RkUserData::getRkUserData();
    user->currBattleGroupName.set(RkStringStruct("BATTLE_GROUP_01"));
    user->currBattleName.set(RkStringStruct("BATTLE_01_01"));
    // 25 lies in the span from 20 to 39 seconds, where kind 9 holds for value 1.
    world.seconds = 25;
    world.remainOwn = 0;  // victory item 0 holds, item 1 not (an enemy is left)
    world.startedEscortSide = 20;
    struct Case {
        int kind;
        const char* value;
        bool expect;
    } cases[] = {
        {6, "BATTLE_GROUP_01", true},
        {6, "BATTLE_GROUP_02", false},
        {7, "BATTLE_01_01", true},
        {7, "BATTLE_01_011", false},
        {9, "1", true},
        {9, "2", false},
        {11, "0", true},
        {11, "1", false},
        {11, "-1", false},
        {11, "2", false},
        {14, "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leaf(c.kind, c.value), c.expect) << "kind " << c.kind << " value " << c.value;

    // The same battle seen from the layout editor, and with no world at all.
    world.running = false;
    // The expected values are ignored here; the five cases that held above are the ones that prove
    // the point.
    for (const Case& c : cases)
        EXPECT_FALSE(leaf(c.kind, c.value)) << "not running: kind " << c.kind;
    RkBattleWorldState::setCurrWorld(nullptr);
    for (const Case& c : cases) EXPECT_FALSE(leaf(c.kind, c.value)) << "no world: kind " << c.kind;
    // The checks below change fields of this world, so it has to be the current one again.
    RkBattleWorldState::setCurrWorld(&world);

    world.running = true;
    EXPECT_FALSE(leaf(8, "")) << "neither won (an enemy is left) nor over";
    // Past the end item's 99 while an enemy is still left, so only the end condition can make the
    // leaf hold.
    world.batch = 100;
    EXPECT_TRUE(leaf(8, "")) << "over";
    // Back below the limit, which leaves victory as the only way to hold. Both victory items are
    // needed: the first held alone in the check before the batch was raised, and the leaf was
    // false.
    world.batch = 0;
    world.enemyLeft = false;
    EXPECT_TRUE(leaf(8, "")) << "won";
    world.running = false;
    EXPECT_FALSE(leaf(8, "")) << "not running";
    world.running = true;
    world.startedEscortSide = 10;
    EXPECT_FALSE(leaf(14, "")) << "only escorts of side 20 count";
}

// Probes both edges of the span for value 1. It relies on the fake world starting out as running,
// since kind 9 fails otherwise.
TEST_F(InductionUnlockTest, TheSecondRoundIsTheTwentiethToTheThirtyNinthSecond) {
    struct Case {
        int seconds;
        bool expect;
    } cases[] = {{0, false}, {19, false}, {20, true}, {39, true}, {40, false}, {59, false}};
    for (const Case& c : cases) {
        world.seconds = c.seconds;
        EXPECT_EQ(leaf(9, "1"), c.expect) << c.seconds << " s";
    }
}

TEST_F(InductionUnlockTest, RecordLeavesCreateAMissingRecordNotDone) {
    const int before = rktest::recordElements();
    EXPECT_FALSE(leaf(5, "40"));
    // The lookup in recordState does not create a record and gives -1 for a missing one, so 0
    // shows that the leaf made it.
    EXPECT_EQ(recordState(40), 0);
    EXPECT_TRUE(leaf(13, "41"));
    EXPECT_EQ(recordState(41), 0);
    EXPECT_TRUE(leaf(13, "40")) << "the record made before is read, not made again";
    // Three leaf calls but two ids, 40 and 41, hence two new elements.
    EXPECT_EQ(rktest::recordElements(), before + 2);
}

TEST_F(InductionUnlockTest, TheResultLeafReadsTheShownOutcomeOfTheResultPanel) {
    EXPECT_FALSE(leaf(21, "1")) << "no panel";
    EXPECT_FALSE(leaf(21, "2"));

    RkViewBattleResult* panel = RkViewBattleResult::create();
    scene->addChild(panel);
    EXPECT_FALSE(leaf(21, "2")) << "the reply has not decided yet";

    // Value 1 stands for a win and value 2 for a defeat; before this call neither holds.
    panel->calcBattleResultData();  // without a won battle: a defeat
    EXPECT_FALSE(leaf(21, "1"));
    EXPECT_TRUE(leaf(21, "2"));

    // A battle world whose level has no victory items counts as won.
    tinyxml2::XMLDocument levelDoc;
    levelDoc.Parse("<battle name=\"B\"><victory/></battle>");
    RkBattleItem* level = new RkBattleItem();
    level->parseByXML(levelDoc.FirstChildElement());
    level->init();
    RkBattleWorld* battle = engine::createWithInit<RkBattleWorld>();
    // Keeps the battle alive until the matching release at the end of the test.
    battle->retain();
    battle->setBattleItem(level);
    // Deciding again on the same panel replaces the defeat, so value 2 stops holding.
    panel->calcBattleResultData();
    EXPECT_TRUE(leaf(21, "1"));
    EXPECT_FALSE(leaf(21, "2"));
    EXPECT_FALSE(leaf(21, "0"));
    panel->removeFromParent();
    // Released before the level it was given.
    battle->release();
    level->release();
}

}  // namespace
