/*
 * Checks the rules that decide whether a battle is won, ended or lost and how many stars it earns.
 * Each test builds a condition from a few lines of XML and sets tallies on fakes of the world,
 * side panel and scenarios. The fakes are never passed in: declaring one makes it the live one for
 * the condition, so it must exist before the check runs. Single items are asked through
 * getUnlockState, getCompletedValue or getScore, and whole battles through canVictory, canEnd and
 * victoryStar.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/data/RkBattleResultCondition.h"
#include "tests/data/RkDataFakes.h"

namespace {

// A condition built over a small document of its own.
class Condition {
public:
    // Parsing has to come before init, and the text must have one root element, whose children are
    // the victory, end and battle_result lists.
    explicit Condition(const std::string& battleXml) {
        document.Parse(battleXml.c_str());
        condition = new RkBattleResultCondition();
        condition->parseByXML(document.FirstChildElement());
        condition->init();
    }
    // Gives back the reference taken by new. The body runs before the members are destroyed, so
    // the document is still alive here.
    ~Condition() { condition->release(); }
    // A copy would release the same condition twice.
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    tinyxml2::XMLDocument document;
    RkBattleResultCondition* condition;
};

std::string item(const std::string& attributes) {
    return "<item " + attributes + "/>";
}

// Builds a battle with this one victory item and asks the item directly, so neither the side panel
// nor canVictory takes part. The answer depends on whichever FakeWorld is alive at the call.
bool met(const std::string& attributes) {
    Condition c("<battle><victory>" + item(attributes) + "</victory></battle>");
    return c.condition->victory.at(0)->getUnlockState();
}

TEST(BattleResultConditionTest, SimpleConditionsAgainstTheWorld) {
    FakeWorld world;
    world.kills = {{"Rifles", 5}};
    world.npc = {{"Reporter_4", 1}, {"Farm", 2}};
    world.fled = {{"Officer", 1}};
    world.seconds = 300;
    world.batch = 3;
    world.remainOwn = 2;
    struct Case {
        const char* attributes;
        bool met;
    };
    // A tally meets its item once it reaches the value: 5 kills meet 5 but not 6. A name without a
    // tally counts as 0, which is why "Other" with value 0 is met. For time, name 1 means from
    // that second on and name 2 means before it, so at 300 s the value 300 meets the first and
    // fails the second. The wave number must be above the value: wave 3 meets 2 but not 3.
    const Case cases[] = {
        {R"(type="1" conditionType="1" name="Rifles" value="5")", true},
        {R"(type="1" conditionType="1" name="Rifles" value="6")", false},
        {R"(type="1" conditionType="1" name="Other" value="0")", true},
        {R"(type="1" conditionType="2" name="1" value="300")", true},  // from 300 on
        {R"(type="1" conditionType="2" name="1" value="301")", false},
        {R"(type="1" conditionType="2" name="2" value="300")", false},  // only before 300
        {R"(type="1" conditionType="2" name="2" value="301")", true},
        {R"(type="1" conditionType="3")", false},  // two own units remain
        {R"(type="1" conditionType="4" name="Farm" value="2")", true},
        {R"(type="1" conditionType="8" name="Reporter_4" value="1")", true},
        {R"(type="1" conditionType="8" name="Reporter_4" value="2")", false},
        {R"(type="1" conditionType="5" value="2")", true},  // wave 3 is past 2
        {R"(type="1" conditionType="5" value="3")", false},
        {R"(type="1" conditionType="6" name="Officer" value="1")", true},
        {R"(type="1" conditionType="9")", false},            // enemies are left
        {R"(type="1" conditionType="7" value="0")", false},  // unknown kinds are never met
        {R"(type="2" conditionType="1" name="Rifles" value="99")", true},  // no children: always
        {R"(type="3" conditionType="1" name="Rifles" value="0")", false},  // no children: never
        {R"(type="4" conditionType="1" name="Rifles" value="0")", false},
    };
    for (const Case& c : cases) EXPECT_EQ(met(c.attributes), c.met) << c.attributes;

    // The two items that failed in the table, no own unit left and no enemy left, are met once the
    // world says so.
    world.remainOwn = 0;
    world.enemyLeft = false;
    EXPECT_TRUE(met(R"(type="1" conditionType="3")"));
    EXPECT_TRUE(met(R"(type="1" conditionType="9")"));
}

TEST(BattleResultConditionTest, CombinedConditionsOverChildren) {
    FakeWorld world;
    // At 50 s the item asking for 10 s is met and the one asking for 100 s is not.
    world.seconds = 50;
    const std::string yes = item(R"(type="1" conditionType="2" name="1" value="10")");
    const std::string no = item(R"(type="1" conditionType="2" name="1" value="100")");
    // The outer item has only a type and children, so its answer comes from the children: type 2
    // needs all of them, type 3 any one.
    auto combined = [](const std::string& type, const std::string& children) {
        Condition c("<battle><victory><item type=\"" + type + "\">" + children +
                    "</item></victory></battle>");
        return c.condition->victory.at(0)->getUnlockState();
    };
    EXPECT_TRUE(combined("2", yes + yes));
    EXPECT_FALSE(combined("2", yes + no));
    EXPECT_TRUE(combined("3", no + yes));
    EXPECT_FALSE(combined("3", no + no));
}

TEST(BattleResultConditionTest, NoWorldMeansNothingIsMet) {
    // "No own unit left" must not come true merely because there is no world to count units in.
    EXPECT_FALSE(met(R"(type="1" conditionType="3")"));
    Condition c(
        R"(<battle><victory><item type="1" conditionType="1" name="A"/></victory></battle>)");
    // An arbitrary start value, to show that a false answer leaves the caller's variable alone.
    int out = 7;
    EXPECT_FALSE(c.condition->victory.at(0)->getCompletedValue(out));
    EXPECT_EQ(out, 7);
}

TEST(BattleResultConditionTest, CompletedValueForTalliedKinds) {
    FakeWorld world;
    world.kills = {{"A", 3}};
    world.npc = {{"A", 4}};
    world.fled = {{"A", 5}};
    struct Case {
        int conditionType;
        bool tallied;
        int value;
    };
    // Kinds 4 and 8 read the same NPC tally, so both give 4. Time and "no enemy left" have no
    // tally: they answer false and leave the -1 in place.
    const Case cases[] = {{1, true, 3}, {4, true, 4},   {8, true, 4},
                          {6, true, 5}, {2, false, -1}, {9, false, -1}};
    for (const Case& c : cases) {
        Condition cond("<battle><victory>" +
                       item("type=\"1\" name=\"A\" conditionType=\"" +
                            std::to_string(c.conditionType) + "\"") +
                       "</victory></battle>");
        int out = -1;
        EXPECT_EQ(cond.condition->victory.at(0)->getCompletedValue(out), c.tallied)
            << c.conditionType;
        EXPECT_EQ(out, c.value) << c.conditionType;
    }
}

TEST(BattleResultConditionTest, MarkPointIsParsed) {
    Condition c(
        R"(<battle><victory><item mark_target_point="120,340"/><item/></victory></battle>)");
    EXPECT_EQ(c.condition->victory.at(0)->markPoint.get(), engine::Vec2(120, 340));
    // A missing mark_target_point reads as the origin, so it cannot be told apart from a point set
    // to 0,0.
    EXPECT_EQ(c.condition->victory.at(1)->markPoint.get(), engine::Vec2(0, 0));
}

const char* kTwoVictories = R"(<battle><victory>
  <item type="1" conditionType="1" name="A" value="1"/>
  <item type="1" conditionType="1" name="B" value="1"/>
</victory></battle>)";

// Neither A nor B has a kill here, yet the battle counts as won: items without a side-panel line
// do not hold victory back. Tests that need an unmet item to block victory must therefore give it
// a line.
TEST(BattleResultConditionTest, WithoutSidePanelLinesTheBattleIsWonAtOnce) {
    FakeWorld world;
    Condition c(kTwoVictories);
    EXPECT_TRUE(c.condition->canVictory());  // no panel at all
    FakeBoard board;
    EXPECT_TRUE(c.condition->canVictory());  // a panel without lines for these items
}

TEST(BattleResultConditionTest, AVictoryItemMetTheFirstTimeSpawnsItsRowsOnce) {
    FakeWorld world;
    FakeBoard board;
    FakeScenarios scenarios;
    Condition c(kTwoVictories);
    // Indexing the board's lines by the victory item is what gives that item its line.
    FakeLine& lineA = board.lines[c.condition->victory.at(0)];
    FakeLine& lineB = board.lines[c.condition->victory.at(1)];

    world.kills = {{"A", 1}};
    // A is met and B is not. The check still carries out A's effects, spawning for item 0, running
    // the scenarios and finishing the line, before it answers false.
    EXPECT_FALSE(c.condition->canVictory());  // B is not met
    EXPECT_EQ(world.spawnedFor, (std::vector<int>{0}));
    EXPECT_EQ(scenarios.runs, 1);
    EXPECT_EQ(lineA.finished, 1);
    EXPECT_EQ(lineB.finished, 0);

    // The finished line marks A as dealt with, so a repeated check neither spawns nor runs the
    // scenarios again.
    EXPECT_FALSE(c.condition->canVictory());
    EXPECT_EQ(world.spawnedFor.size(), 1u);  // nothing more spawns for A
    EXPECT_EQ(scenarios.runs, 1);

    world.kills["B"] = 1;
    EXPECT_TRUE(c.condition->canVictory());
    // The list holds item indexes in the order they were met; B adds index 1 and A is not
    // repeated.
    EXPECT_EQ(world.spawnedFor, (std::vector<int>{0, 1}));
    EXPECT_EQ(lineB.finished, 1);
}

TEST(BattleResultConditionTest, AReentrantCheckAnswersFalseAndTheGuardComesBack) {
    FakeWorld world;
    FakeBoard board;
    FakeScenarios scenarios;
    Condition c(R"(<battle><victory><item type="1" conditionType="1" name="A" value="1"/></victory>
      <end><item type="1" conditionType="3"/></end></battle>)");
    FakeLine& line = board.lines[c.condition->victory.at(0)];
    world.kills = {{"A", 1}};
    world.remainOwn = 0;
    // Starts true so that the false expected below can only come from the nested call.
    bool inner = true;
    bool innerEnd = true;
    // Runs inside the outer canVictory, at the moment A is first met. Without the guard the nested
    // check could start the same scenarios again and recurse.
    scenarios.onRun = [&]() {
        inner = c.condition->canVictory();
        innerEnd = c.condition->canEnd();  // the end check has a guard of its own
    };
    EXPECT_TRUE(c.condition->canVictory());
    EXPECT_FALSE(inner);
    EXPECT_TRUE(innerEnd);
    // A second scenario run proves that the guard was lifted when the first outer check returned;
    // a guard left set would make this check answer false.
    line.finished = 0;  // as if the line were reset: the next outer check runs again
    EXPECT_TRUE(c.condition->canVictory());
    EXPECT_EQ(scenarios.runs, 2);
    EXPECT_TRUE(c.condition->canEnd());
}

TEST(BattleResultConditionTest, EndStopsAtTheFirstMetItem) {
    FakeWorld world;
    world.seconds = 10;
    // One met item is enough to end the battle. Own units remain throughout, so the first item is
    // never met and the second decides: at 10 s it is not before 5 s, at 4 s it is.
    Condition c(R"(<battle><end><item type="1" conditionType="3"/>
      <item type="1" conditionType="2" name="2" value="5"/></end></battle>)");
    EXPECT_FALSE(c.condition->canEnd());
    world.seconds = 4;
    EXPECT_TRUE(c.condition->canEnd());
}

// The two attributes are the percentages that separate one, two and three stars. There are no
// victory items, so nothing holds back the victory that stars depend on.
std::string starBattle(const std::string& stars) {
    return R"(<battle><battle_result star_start="60" star_end="90">)" + stars +
           "</battle_result></battle>";
}

TEST(BattleResultConditionTest, StarsFromThePercentageOfTheStarScores) {
    FakeWorld world;
    // Kill rules against a goal of 1000 give a score of kills / 1000.
    struct Case {
        int kills;
        int stars;
    };
    // Both bounds belong to two stars: 599 kills are 59.9 percent and give one star, 600 and 900
    // give two, 901 give three. No kills at all still earn one star.
    const Case cases[] = {{599, 1}, {600, 2}, {900, 2}, {901, 3}, {0, 1}, {5000, 3}};
    Condition c(starBattle(item(R"(type="1" value="1000" content="A")")));
    for (const Case& k : cases) {
        // The condition is built once and reads the world anew on each call, so changing the kills
        // is enough.
        world.kills = {{"A", k.kills}};
        EXPECT_EQ(c.condition->victoryStar(), k.stars) << k.kills;
    }
    Condition none(starBattle(""));
    EXPECT_EQ(none.condition->victoryStar(), 2);  // no star rules
}

TEST(BattleResultConditionTest, StarScoresByType) {
    FakeWorld world;
    world.fled = {{"O", 1}};
    world.losses = 5;
    struct Case {
        const char* rule;
        int seconds;
        double score;
    };
    // Types 2 and 7 score (2 * goal - actual) / goal, clamped to 0 and 1. With a goal of 100 s,
    // 150 s gives 0.5 and 250 s would give -0.5, so 0. With 5 losses a goal of 4 gives 3/4. Type 6
    // divides the tally by the goal: one fled of 2 is 0.5. A type without a scoring rule, such as
    // 5, gives 0.
    const Case cases[] = {
        {R"(type="2" value="100")", 100, 1.0},
        {R"(type="2" value="100")", 150, 0.5},
        {R"(type="2" value="100")", 200, 0.0},
        {R"(type="2" value="100")", 250, 0.0},
        {R"(type="2" value="100")", 0, 1.0},  // clamped at 1
        {R"(type="6" value="2" content="O")", 0, 0.5},
        {R"(type="7" value="10")", 0, 1.0},  // (20 - 5) / 10, clamped
        {R"(type="7" value="4")", 0, 0.75},
        {R"(type="1" value="0" content="O")", 0, 0.0},  // a goal of 0 scores 0
        {R"(type="2")", 0, 0.0},
        {R"(type="5" value="1")", 0, 0.0},
    };
    for (const Case& c : cases) {
        world.seconds = c.seconds;
        Condition cond(starBattle(item(c.rule)));
        EXPECT_DOUBLE_EQ(cond.condition->stars.at(0)->getScore(), c.score)
            << c.rule << " at " << c.seconds;
    }
}

TEST(BattleResultConditionTest, NoStarsWithoutVictory) {
    FakeWorld world;
    FakeBoard board;
    Condition c(R"(<battle><victory><item type="1" conditionType="1" name="A" value="1"/></victory>
      <battle_result star_start="0" star_end="0"/></battle>)");
    // Creates the line for A, which has no kill. Without a line the unmet item would be passed
    // over, the battle would count as won and there would be stars.
    board.lines[c.condition->victory.at(0)];
    EXPECT_EQ(c.condition->victoryStar(), 0);
}

}  // namespace
