/*
 * Drives the battle screen with simulated frames and taps and checks that the world, the HUD and
 * the soldier panel stay in step: clock, pause, support bar, win lines, map orders, markers,
 * capture bar, HP bars and the exit from the scene. Tests that deploy squads call copyLineUp
 * before enterBattle, and then deploySelected acts on the entry selected in the panel. Sixty fixed
 * frames make one battle second. Several tests install static hooks whose lambdas refer to test
 * locals, so the hook and the local have to be kept in step.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Classes/battle/screen/RkBattleWidgetMinMap.h"
#include "Classes/battle/screen/RkWidgetIndicateMark.h"
#include "Classes/battle/screen/RkWidgetWinConditionItem.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/unit/RkBattleWidgetLoadingBar.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/battle/screen/RkBattleScreenFixture.h"

namespace {

// Counts the world's steps by their clock text.
struct StepCounter : engine::Ref {
    int steps = 0;
    void onStep(engine::Ref*) { ++steps; }
};

// A scene to leave the battle for.
class LeaveScene : public RkGameSceneBase {
public:
    static LeaveScene* create() { return engine::createWithInit<LeaveScene>(); }
};

// Stands for the pause panel the pause button opens.
class PausePanel : public RkUILayout {
public:
    static PausePanel* create() { return engine::createWithInit<PausePanel>(); }
};

class MainBattleUITest : public RkBattleScreenFixture {
protected:
    std::string text(const char* name) const {
        auto* label = dynamic_cast<engine::ui::Text*>(find(name));
        return label ? label->getString() : std::string("<none>");
    }
    engine::Node* skillList() const { return find("lstSkill"); }
    // Deploys the selected entry with the deploy button.
    RkBattleSoldier* deploySelected() {
        engine::testkit::stepFixedFrames(1);
        EXPECT_TRUE(engine::testkit::tap(skillList()->childByName("btnPlayed")));
        return panel()->getBattleSoldier();
    }
    engine::ui::ScrollView* mapView() const {
        return dynamic_cast<engine::ui::ScrollView*>(hud()->findInChildByName("svMap"));
    }
};

TEST_F(MainBattleUITest, AStoryDialogHoldsTheStepAndTheClock) {
    copyLineUp(1);
    bool storyOpen = true;
    // The query reads `storyOpen` by reference, so changing the variable opens or closes the
    // dialog for the running battle. It is installed before the battle starts because the first
    // phase expects the step to be held from the beginning.
    RkTutorialOverlays::setStoryDialogQuery([&] { return storyOpen; });
    enterBattle();
    struct Phase {
        bool open;
        int seconds;
        bool stepRuns;
        bool clockRuns;
    };
    // The phases run one after another on the same battle. The dialog is open at the start,
    // closes, opens again in mid-battle and closes, so both the first hold and a later one are
    // covered.
    const Phase phases[] = {{true, 30, false, false},
                            {false, 5, true, true},
                            {true, 30, false, false},
                            {false, 3, true, true}};
    StepCounter counter;
    world()->countdownText.event.addEvent(&counter, &StepCounter::onStep);
    for (const Phase& phase : phases) {
        storyOpen = phase.open;
        // Read before the frames run, so a held phase is compared with its own start. The third
        // phase must keep whatever second the second phase reached.
        const int seconds = world()->battleSeconds.get();
        counter.steps = 0;
        engine::testkit::stepFixedFrames(60 * phase.seconds);
        EXPECT_EQ(counter.steps > 0, phase.stepRuns) << phase.open;
        if (phase.clockRuns) {
            EXPECT_GT(world()->battleSeconds.get(), 0) << phase.open;
        } else {
            EXPECT_EQ(world()->battleSeconds.get(), seconds) << phase.open;
        }
    }
}

TEST_F(MainBattleUITest, TheClockChecksStoriesEveryTwentySecondsAndCountsDownToFighters) {
    enterBattle();
    std::vector<int> checkedAt;
    // The hook notes the clock's value at the moment of each check, which shows both how often the
    // check comes and whether it comes before or after the second is added.
    RkInductionData::getRkInductionData()->setScenarioCheck(
        [&] { checkedAt.push_back(world()->battleSeconds.get()); });
    world()->battleSeconds.set(18);
    // The one-second handler is called directly, so no frames are needed. From 18, 23 calls bring
    // the clock to 41 and pass the two multiples of twenty, 20 and 40. A check made before the
    // addition would have noted 19 and 39.
    for (int i = 0; i < 23; ++i) hud()->onUpdateForSecond(1.f);
    EXPECT_EQ(checkedAt, (std::vector<int>{20, 40})) << "the clock adds before it checks";

    struct Case {
        int warning;
        int seconds;
        const char* shown;
        int warningAfter;
    };
    // The tick first raises the clock from 10 to 11 and then subtracts it from the warning time.
    // So 12 leaves one second, and 3672 leaves 3661 seconds, which is one hour, one minute and one
    // second. A warning of 0 means that none is set.
    const Case cases[] = {{0, 10, "", 0},
                          {11, 10, "", 0},  // remaining 0: cleared in the same tick
                          {12, 10, "00:00:01", 12},
                          {3672, 10, "01:01:01", 3672}};
    for (const Case& c : cases) {
        world()->fighterTime.set(c.warning);
        world()->battleSeconds.set(c.seconds);
        hud()->onUpdateForSecond(1.f);
        EXPECT_EQ(text("txtFighterCD"), c.shown) << c.warning;
        // The icon goes with the text: it is visible exactly when the expected text is not empty.
        EXPECT_EQ(find("imgIconEnemyPCD")->isVisible(), *c.shown != '\0') << c.warning;
        EXPECT_EQ(world()->fighterTime.get(), c.warningAfter) << c.warning;
    }
    // The hook refers to `checkedAt`, a local of this test, so it is removed before the vector
    // goes away.
    RkInductionData::getRkInductionData()->setScenarioCheck(nullptr);
}

TEST_F(MainBattleUITest, PauseOpensTheRegisteredPanelAndTheClockGoesOn) {
    copyLineUp(1);
    enterBattle();
    engine::testkit::stepFixedFrames(60 * 6);
    // Clears the earlier log, so the message found below can only come from this tap.
    engine::LogCapture::clear();
    ASSERT_TRUE(engine::testkit::tap(find("btnBack")));
    EXPECT_TRUE(engine::LogCapture::contains("no pause panel is registered"));
    EXPECT_FALSE(world()->paused.get()) << "without a panel nothing pauses";
    EXPECT_TRUE(analyticsCarry("button_100039"));

    PausePanel* opened = nullptr;
    // The creator only makes and loads the panel. Putting it into a scene is left to the code
    // behind the button, and the parent check below covers that. Keeping the pointer in `opened`
    // also shows that the creator was called.
    RkWidgetSoldierPlayedInfo::setPausePanelCreator([&]() -> RkUILayout* {
        opened = PausePanel::create();
        opened->loadJsonWithUI();
        return opened;
    });
    ASSERT_TRUE(engine::testkit::tap(find("btnBack")));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(world()->paused.get());
    EXPECT_EQ(opened->parent(), RkGameSceneBase::getNextScene());
    // The clock comparison below means something only in a battle that has started. The six
    // seconds run at the top are there to get it that far.
    ASSERT_TRUE(world()->isStarted());
    const int seconds = world()->battleSeconds.get();
    engine::testkit::stepFixedFrames(60 * 3);
    EXPECT_EQ(world()->battleSeconds.get(), seconds + 3) << "the clock runs under the pause panel";
}

TEST_F(MainBattleUITest, TheSupportBarOpensAndClosesOnePlayAtATime) {
    enterBattle();
    ASSERT_TRUE(engine::testkit::tap(find("btnSupport")));
    EXPECT_TRUE(panel()->isBarOpen());
    EXPECT_TRUE(analyticsCarry("button_100040"));
    EXPECT_TRUE(analyticsCarry("battle_open_support"));
    // This tap comes while the opening movement is still under way and must change nothing. The 40
    // frames after it, two thirds of a second, let the movement end, and then the same button
    // closes the bar.
    ASSERT_TRUE(engine::testkit::tap(find("btnSupport")));
    EXPECT_TRUE(panel()->isBarOpen()) << "a tap while the bar moves is ignored";
    engine::testkit::stepFixedFrames(40);
    ASSERT_TRUE(engine::testkit::tap(find("btnSupport")));
    EXPECT_FALSE(panel()->isBarOpen());
    EXPECT_TRUE(analyticsCarry("battle_close_support"));
}

TEST_F(MainBattleUITest, AWinLineTurnsGreenWhenItsConditionIsMetAndCounts) {
    enterBattle();
    RkBattleResultCondition* rules = world()->getBattleItem()->getResultCondition();
    ASSERT_NE(rules, nullptr);
    auto* lines = dynamic_cast<engine::ui::ListView*>(find("lstWinCondition"));
    auto* kills = dynamic_cast<RkWidgetWinConditionItem*>(lines->item(0));
    ASSERT_NE(kills, nullptr);
    // The panel finds a line by its condition, and the first line in the list must be the one for
    // the first victory condition.
    EXPECT_EQ(panel()->getWinConditionItem(rules->victory.at(0)), kills);
    // Five counted results meet the first condition only. The line turns green on its own account,
    // while canVictory stays false until the remaining condition is met as well.
    world()->addBattleResult("Rifle Squad", 5);
    EXPECT_FALSE(rules->canVictory()) << "the hold line is not met yet";
    EXPECT_TRUE(kills->isFinish());
    EXPECT_EQ(
        static_cast<engine::ui::ImageView*>(kills->findInChildByName("imgIcon"))->texturePath(),
        "image/icon/icon_star_green.png");
    // Setting the clock to 30 meets the hold condition. No frame is run in between, so canVictory
    // has to work from the current values.
    world()->battleSeconds.set(30);
    EXPECT_TRUE(rules->canVictory());
}

TEST_F(MainBattleUITest, AMapTapMovesTheSelectedSquadAndADragOnlyScrolls) {
    copyLineUp(1);
    enterBattle();
    RkBattleSoldier* squad = deploySelected();
    ASSERT_NE(squad, nullptr);
    engine::testkit::stepFixedFrames(30);
    const engine::Vec2 target(700, 700);
    // Kept from before the tap, so that the distance check below proves a new order was given and
    // not that the squad was already heading near the target.
    const engine::Vec2 start = squad->targetPoint;
    ASSERT_TRUE(engine::testkit::tapAtMapPoint(mapView(), world()->mapImage, target));
    // The squad halts its formation's depth short of the point tapped.
    const engine::Vec2 ordered = squad->targetPoint;
    EXPECT_LT(ordered.distance(target), 60.f);
    EXPECT_GT(ordered.distance(start), 100.f);

    engine::testkit::stepFixedFrames(10);
    const engine::Vec2 before = mapView()->innerContainerPosition();
    const engine::Vec2 from(600, 300);
    // The finger moves 200 to the left and 100 up in ten steps. Lifting it at the end must not
    // count as a map tap, so the squad's target has to be exactly the one ordered before.
    engine::testkit::drag(from, from + engine::Vec2(-200, -100), 10);
    engine::testkit::stepFixedFrames(2);
    EXPECT_NE(mapView()->innerContainerPosition(), before) << "the drag scrolls the map";
    EXPECT_EQ(squad->targetPoint, ordered) << "and orders no move";
}

TEST_F(MainBattleUITest, TheMiniMapAndTheMarkersFollowTheBattle) {
    copyLineUp(1);
    enterBattle();
    deploySelected();
    engine::testkit::stepFixedFrames(60 * 12);
    RkBattleWidgetMinMap* mini = hud()->getMinMap();
    int marked = 0;
    int arrows = 0;
    // A member without a marker or an arrow gives null and is not counted. The test asks only for
    // at least one of each and does not depend on which members have come in.
    for (RkBattlePlayer* member : world()->players) {
        if (mini->getMarker(member)) ++marked;
        if (hud()->getIndicateMark()->getEnemyMark(member)) ++arrows;
    }
    EXPECT_GT(marked, 0);
    EXPECT_GT(arrows, 0) << "the first wave is in";
    auto* see = static_cast<engine::ui::ImageView*>(mini->findInChildByName("img_see"));
    const engine::Vec2 seen = see->position();
    // Jumps to the far end in both directions, which makes the view frame on the mini map move
    // clearly.
    mapView()->jumpToPercentBothDirection(engine::Vec2(100, 100));
    engine::testkit::stepFixedFrames(2);
    EXPECT_NE(see->position(), seen) << "the view frame follows the map";

    // The objective arrow points at the kill condition's mark; a capture
    // under way hides it.
    engine::ui::ImageView* arrow = hud()->getIndicateMark()->getObjectiveArrow();
    EXPECT_TRUE(arrow->isVisible());
    hud()->setShowObjective(false);
    // The arrow is given seven frames to react after each switch. It is not expected to change
    // within the call itself.
    engine::testkit::stepFixedFrames(7);
    EXPECT_FALSE(arrow->isVisible());
    hud()->setShowObjective(true);
    engine::testkit::stepFixedFrames(7);
    EXPECT_TRUE(arrow->isVisible());
}

TEST_F(MainBattleUITest, ACaptureBarFillsWhileTheSquadHoldsThePoint) {
    // "The Farmhouse": an enemy capture point at (1200, 800), taken in 10 s.
    user->currBattleName.set(RkStringStruct("BATTLE_01_02"));
    copyLineUp(1);
    enterBattle();
    RkBattleSoldier* squad = deploySelected();
    ASSERT_NE(squad, nullptr);
    RkBattlePlayer* farm = nullptr;
    for (RkBattlePlayer* object : world()->otherObjects) {
        if (object->playerName == "Farmhouse") farm = object;
    }
    ASSERT_NE(farm, nullptr);
    engine::testkit::stepFixedFrames(30);
    ASSERT_TRUE(engine::testkit::tapAtMapPoint(mapView(), world()->mapImage, {1200, 800}));
    RkBattleWidgetLoadingBar* bar = nullptr;
    // Above the highest percentage a bar can show, so the first reading replaces it.
    float lowest = 101.f;
    bool seen = false;
    // Runs for at most 90 seconds, one frame at a time, and looks the bar up afresh in each frame
    // because it may not be there yet. It stops once the bar has fallen below half, about five
    // seconds into a ten-second capture. The point is then still being taken, which the arrow
    // check at the end relies on.
    for (int frame = 0; frame < 60 * 90 && !(seen && lowest < 50.f); ++frame) {
        engine::testkit::stepFixedFrames(1);
        bar = dynamic_cast<RkBattleWidgetLoadingBar*>(
            farm->childByTag(RkBattlePlayer::kWaitingBarTag));
        if (bar && bar->isVisible() && bar->getBar()) {
            seen = true;
            lowest = std::min(lowest, bar->getBar()->percent());
        }
    }
    ASSERT_TRUE(seen) << "the squad reached the point and the bar showed";
    EXPECT_LT(lowest, 50.f) << "the bar counts the capture down";
    EXPECT_FALSE(hud()->getIndicateMark()->getObjectiveArrow()->isVisible())
        << "no objective arrow while the point is taken";
}

TEST_F(MainBattleUITest, ARemovedEntryGoesOnceAndTheNextIsSelected) {
    copyLineUp(2);
    enterBattle();
    RkBattleSoldier* squad = deploySelected();
    ASSERT_NE(squad, nullptr);
    const int count = panel()->getCurrSoldierCount();
    // The same squad is removed twice on purpose. The second call must find nothing to remove, so
    // the count falls by one and not by two, and the selection moves on to the entry that is left.
    hud()->removePlayedItem(squad);
    hud()->removePlayedItem(squad);
    EXPECT_EQ(panel()->getCurrSoldierCount(), count - 1);
    EXPECT_FALSE(hud()->hasPlayedItem(squad));
    ASSERT_NE(panel()->getCurrItem(), nullptr);
    EXPECT_EQ(panel()->getCurrItem()->name(), "widgetSoldier_Group 1");
    EXPECT_TRUE(panel()->getHPBars().empty());
}

TEST_F(MainBattleUITest, TheEntryShowsTheSquadsShareOfFullHP) {
    copyLineUp(1);
    enterBattle();
    RkBattleSoldier* hero = deploySelected();
    ASSERT_NE(hero, nullptr);
    RkBattlePlayer* member = hero->getPlayers().front();
    const int maxHp = member->getAttributes()->getHp();
    ASSERT_GT(maxHp, 0);
    auto* bar =
        dynamic_cast<engine::ui::LoadingBar*>(panel()->getCurrItem()->findInChildByName("lbarHP"));
    // A hero's full HP is one man's: the men's sum counts up to it.
    for (RkBattlePlayer* man : hero->getPlayers()) man->hp.set(0);
    // With the other men at 0, half of one man's HP is the whole sum, so the bar must show 50.
    member->hp.set(maxHp / 2);
    panel()->resetCurrSoldierUI();
    EXPECT_NEAR(bar->percent(), 50.f, 1.f);
    // With several men at full HP the sum is larger than one man's maximum, and the bar must still
    // read exactly 100.
    for (RkBattlePlayer* man : hero->getPlayers()) man->hp.set(maxHp);
    panel()->resetCurrSoldierUI();
    EXPECT_FLOAT_EQ(bar->percent(), 100.f);

    // A squad's full HP is the first man's max HP times the unit's
    // "peoples_max"; a unit without it shows 0 and does not divide by it.
    engine::testkit::stepFixedFrames(1);
    // Selects the second entry, because deploySelected works on the selected one. From here
    // getCurrItem gives this entry and no longer the hero's.
    ASSERT_TRUE(engine::testkit::tap(entry("Group 1")->childByName("btnTouch")));
    RkBattleSoldier* squad = deploySelected();
    ASSERT_NE(squad, nullptr);
    RkUserSoldierBase* unit = panel()->getCurrItem()->getSoldier();
    const int men = static_cast<int>(squad->getPlayers().size());
    ASSERT_GE(men, 3);
    const int each = squad->getPlayers().front()->getAttributes()->getHp();
    for (RkBattlePlayer* man : squad->getPlayers()) man->hp.set(0);
    squad->getPlayers()[0]->hp.set(each);
    panel()->resetCurrSoldierUI();
    // Looked up again because the current entry has changed. The earlier pointer belongs to the
    // hero's bar.
    bar =
        dynamic_cast<engine::ui::LoadingBar*>(panel()->getCurrItem()->findInChildByName("lbarHP"));
    // One man at full HP out of `peoples_max` is an equal share of the bar. With a maximum of 5,
    // for example, it would read 20.
    EXPECT_NEAR(bar->percent(), 100.f / unit->peoples_max.get(), 1.f);
    // The attribute is taken out of the unit's XML element, and the refresh right after it must
    // already see that it is missing.
    unit->getXmlRoot()->DeleteAttribute("peoples_max");
    panel()->resetCurrSoldierUI();
    EXPECT_FLOAT_EQ(bar->percent(), 0.f);
}

// Leaving the battle in each state it can be in, under the memory checker.
TEST_F(MainBattleUITest, LeavingTheSceneInEachStateFreesItCleanly) {
    enum State { kListed, kDeployed, kAllDeployed, kPaused, kStoryOpen, kFighting };
    for (State state : {kListed, kDeployed, kAllDeployed, kPaused, kStoryOpen, kFighting}) {
        SCOPED_TRACE(state);
        // Gives each state a new fixture. The test framework makes the first SetUp and the last
        // TearDown itself, so the calls here fall between those two and the pairs stay matched.
        TearDown();
        SetUp();
        copyLineUp(2);
        bool story = false;
        RkTutorialOverlays::setStoryDialogQuery([&] { return story; });
        RkWidgetSoldierPlayedInfo::setPausePanelCreator([]() -> RkUILayout* {
            PausePanel* pause = PausePanel::create();
            pause->loadJsonWithUI();
            return pause;
        });
        enterBattle();
        // The states build on each other: all but kListed have one squad in the field, and
        // kAllDeployed and kFighting add the rest through the button that deploys everyone.
        if (state != kListed) deploySelected();
        if (state == kAllDeployed || state == kFighting) {
            engine::testkit::stepFixedFrames(1);
            ASSERT_TRUE(engine::testkit::tap(entry("Group 1")->childByName("btnTouch")));
            engine::testkit::stepFixedFrames(1);
            ASSERT_TRUE(engine::testkit::tap(skillList()->childByName("btnAllPlayed")));
        }
        if (state == kPaused) {
            ASSERT_TRUE(engine::testkit::tap(find("btnBack")));
        }
        // Set only after the battle has been entered, so the dialog opens over a running battle
        // and is still open when the scene is left.
        if (state == kStoryOpen) story = true;
        if (state == kFighting) engine::testkit::stepFixedFrames(60 * 15);
        RkGameSceneBase::changeScene(LeaveScene::create());
        // The old scene has to last through the fade, so the checks wait for the whole fade and
        // two more frames.
        engine::testkit::stepFixedFrames(kFadeFrames + 2);
        // From here on, each static link to the battle must be null again, or the next battle
        // would find a pointer to freed objects. The touch lock must also be back at zero, or
        // input would stay blocked in the next scene.
        EXPECT_EQ(hud(), nullptr);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(world(), nullptr);
        EXPECT_EQ(RkBattleHudLink::getCurrLink(), nullptr);
        EXPECT_EQ(RkWinConditionBoard::getCurrPlayedInfo(), nullptr);
        EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
        // The story query refers to `story`, which lives for one pass of the loop only, so the
        // hook is dropped before the pass ends.
        RkTutorialOverlays::reset();
    }
}

}  // namespace
