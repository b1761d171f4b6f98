/*
 * Checks the home screen against the user record it displays: counters, titles, portrait, tips,
 * walkers and building marks. Most tests reach home, change a value in the record and look at the
 * named nodes. Some changes show at once, such as titles and the portrait, while resource counters
 * roll and need game time to pass. Tables have to be written before the launch, and a change that
 * raises no event the screen listens to stays unseen until a refresh is asked for.
 */
#include "Classes/base/RkHomeScene.h"
#include "Classes/base/RkMainUIRoleManager.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkWidgetPromptTip.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "engine/NodeDump.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/base/RkHomeTest.h"

namespace {

using RkHomeScreenTest = RkHomeTest;

// Gives a marker text instead of failing when the node is missing, so that a comparison prints
// something readable. The marker can never equal an image path.
std::string portraitOf(RkGameHarness& game) {
    auto* image = dynamic_cast<engine::ui::ImageView*>(game.findNode("imgRole"));
    return image ? image->texturePath() : "<no portrait>";
}

TEST_F(RkHomeScreenTest, OpensAfterRegistrationWithTheRecordShown) {
    // Emptied before the launch so that the two log checks below speak of this launch alone.
    engine::LogCapture::clear();
    reachHome();
    // The shipped layout has every node the screen binds.
    EXPECT_FALSE(engine::LogCapture::contains("don't find"));
    EXPECT_FALSE(engine::LogCapture::contains("timeline: no clip"));
    EXPECT_EQ(RkGameSceneBase::getSceneId(), 1);
    // The stand-in server's new player: 100 of 200 people, 3000 ammunition
    // and oil, 500 money, no medals, level 1, every building at level 1.
    EXPECT_EQ(game->textOf("txtPeopleMain"), "100/200");
    EXPECT_EQ(game->textOf("txtAmmosMain"), "3000");
    EXPECT_EQ(game->textOf("txtOilMain"), "3000");
    EXPECT_EQ(game->textOf("txtMedalMain"), "0");
    EXPECT_EQ(game->textOf("txtDiamondMain"), "500");
    EXPECT_EQ(game->textOf("TextHeadquarters"), "Headquarters(Lv1)");
    EXPECT_EQ(game->textOf("TextBuildHostory"), "History(Lv1)");
    EXPECT_EQ(game->textOf("TextBuildFactory"), "Factory(Lv1)");
    EXPECT_EQ(game->textOf("TextBuildSuper"), "Political(Lv1)");
    EXPECT_EQ(portraitOf(*game), "image/jt_head/1.png");
    auto* medal = dynamic_cast<engine::ui::ImageView*>(game->findNode("imgMedal"));
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->texturePath(), "image/icon/icon_medal.png");
    auto* first = dynamic_cast<engine::Sprite*>(game->findNode("level1"));
    auto* second = dynamic_cast<engine::Sprite*>(game->findNode("level2"));
    ASSERT_TRUE(first && second);
    // Level 1 lights the first point and leaves the second one dim.
    EXPECT_EQ(first->texturePath(), RkWidgetLevelBox::litPointPath());
    EXPECT_EQ(second->texturePath(), RkWidgetLevelBox::dimPointPath());
    EXPECT_FLOAT_EQ(game->findNode("labName")->scale(), 0.5f);

    auto* map = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svMap"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->innerContainerSize().width, 4480);
    EXPECT_EQ(map->innerContainerSize().height, 1310);
    EXPECT_FALSE(map->isBounceEnabled());
    EXPECT_TRUE(map->isBackgroundScale9Enabled());

    // Pins the number of data events the screen listens to. A listener added or removed on purpose
    // needs this number changed with it.
    EXPECT_EQ(home()->getDataEventCount(), 20u);
    EXPECT_TRUE(home()->getIsMenuShown());
    EXPECT_TRUE(menuBarOut());
    EXPECT_FALSE(backBarOut());
    EXPECT_EQ(RkInductionData::getRkInductionData()->getUI("MainUI"), home());
    EXPECT_FALSE(game->effectsPlayed("music/menu.ogg").empty());
    game->assertIdle();
}

TEST_F(RkHomeScreenTest, CountersRollTowardANewValueOneDigitAtATime) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    user->curr_ammos.set(3123);
    // Setting the value does not touch the text yet; the roll begins only as time passes.
    EXPECT_EQ(game->textOf("txtAmmosMain"), "3000");
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        game->advanceSeconds(0.1);
        const std::string now = game->textOf("txtAmmosMain");
        // Samples ten times a second and keeps a reading only when it differs from the last one,
        // so standing still between steps or at the end adds nothing.
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    // From 3000 to 3123 the units go first in three steps, then the tens in two, then the hundreds
    // in one. These six values fit into the eight samples.
    EXPECT_EQ(shown, (std::vector<std::string>{"3001", "3002", "3003", "3013", "3023", "3123"}));
    EXPECT_STREQ(user->curr_ammos.getCString(), "3123");

    // The people counter reads both numbers, the medal icon follows the count.
    user->peoples_max.set(250);
    // No time has passed here: a new maximum is written to the people counter at once, without a
    // roll.
    EXPECT_EQ(game->textOf("txtPeopleMain"), "100/250");
    user->medal.set(1200);
    game->advanceSeconds(0.1);
    auto* medal = dynamic_cast<engine::ui::ImageView*>(game->findNode("imgMedal"));
    // With no medals the icon is icon_medal.png; at 1200 it is icon_medal1.png.
    EXPECT_EQ(medal->texturePath(), "image/icon/icon_medal1.png");
}

TEST_F(RkHomeScreenTest, LeavingMidRollLeavesTheTargetInTheRecord) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    user->curr_oil.set(4567);
    game->advanceSeconds(0.1);
    // In the middle of a roll the record's text is the number being shown, not the target, and
    // this is what leaving the screen has to put right.
    EXPECT_STRNE(user->curr_oil.getCString(), "4567");
    RkGameSceneBase::changeScene(engine::createWithInit<RkGameSceneBase>());
    // The scene change takes some frames, and the record is settled only when the home screen is
    // gone, so the checks wait for that.
    ASSERT_TRUE(game->waitUntil([] { return RkMainUI::getCurrMainUI() == nullptr; }));
    EXPECT_STREQ(user->curr_oil.getCString(), "4567");
    // The user record lives on after the screen, so the property must not keep the util that the
    // screen's roll was using.
    EXPECT_FALSE(user->curr_oil.hasUtil());
    EXPECT_EQ(RkMainUI::getCurrMainUI(), nullptr);
}

TEST_F(RkHomeScreenTest, PortraitTakesOnlyPlainImageNamesFromTheRecord) {
    reachHome();
    struct Case {
        const char* res;
        const char* shown;
    };
    // Refused are a step to the parent folder, an absolute path, anything after the file ending
    // and an empty name. The fourth row starts with the permitted image folder and still leads out
    // of it, so looking at the beginning of the path would not be enough.
    const Case cases[] = {
        {"image/jt_head/3.png", "image/jt_head/3.png"},
        {"../user.xml", RkMainUI::defaultPortrait()},
        {"/etc/passwd", RkMainUI::defaultPortrait()},
        {"image/../../user.xml", RkMainUI::defaultPortrait()},
        {"image/jt_head/4.png?x=1", RkMainUI::defaultPortrait()},
        {"", RkMainUI::defaultPortrait()},
    };
    for (const Case& c : cases) {
        // No frame is run between the change and the check: the portrait follows the record's
        // change event directly.
        RkUserData::getRkUserData()->res.set(RkStringStruct(c.res));
        EXPECT_EQ(portraitOf(*game), c.shown) << c.res;
    }
}

TEST_F(RkHomeScreenTest, TitlesFollowLevelsAndAMissingRecordGivesAnEmptyTitle) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    user->getBuild("BUILDING_HEADQUARTERS")->level.set(3);
    EXPECT_EQ(game->textOf("TextHeadquarters"), "Headquarters(Lv3)");
    // Takes the hospital's record away while the screen is up. The titles are written anew on the
    // level change event, raised by hand on the next line.
    user->building.remove(user->getBuild("BUILDING_HOSPITAL"));
    user->buildingLevelChangeEvent.raiseEvent(nullptr);
    EXPECT_EQ(game->textOf("TextBuildHospital"), "");
    // A missing record empties its own title only; the staff title, written in the same refresh,
    // keeps its level.
    EXPECT_EQ(game->textOf("TextBuildSkill"), "Staff(Lv1)");
}

TEST_F(RkHomeScreenTest, PortraitHistoryAndMessageButtonsReachTheOutside) {
    // The address is a static setting that outlives the test, so the last line puts another one
    // back for the tests that follow.
    RkMainUI::setHistoryPageAddress("https://pages.test/history");
    reachHome();
    tapAndSettle("imgRole");
    ASSERT_FALSE(game->webPagesOpened().empty());
    EXPECT_NE(game->webPagesOpened().back().find("type=3001"), std::string::npos);
    // Closes the web page, so that the next tap reaches the home screen again.
    game->pressBack();
    game->advanceFrames(2);
    tapAndSettle("btnBuildHistory");
    EXPECT_EQ(game->webPagesOpened().back(), "https://pages.test/history");
    game->pressBack();
    game->advanceFrames(2);
    tapAndSettle("btnMsg");
    std::vector<std::string> methods;
    for (const auto& call : engine::JavaBridge::getInstance().getCalls()) {
        methods.push_back(call.method);
    }
    // Guards the index below: with fewer than two calls the unsigned subtraction would wrap round
    // to a huge number.
    ASSERT_GE(methods.size(), 2u);
    // One tap on the message button makes both calls, the feedback screen first and then share.
    // Counting from the end leaves out calls made earlier.
    EXPECT_EQ(methods[methods.size() - 2], "startFeedbackActivity");
    EXPECT_EQ(methods.back(), "share");
    RkMainUI::setHistoryPageAddress("https://www.example.com/base/history.html");
}

// The tip is looked for among the direct children of the running scene, not below the home screen.
// No running scene gives an empty list and so null.
RkWidgetPromptTip* shownTip() {
    engine::Scene* scene = engine::Director::getInstance().runningScene();
    for (engine::Node* child : scene ? scene->children() : std::vector<engine::Node*>()) {
        if (auto* tip = dynamic_cast<RkWidgetPromptTip*>(child)) return tip;
    }
    return nullptr;
}

TEST_F(RkHomeScreenTest, AResourceTipShowsWhileTheIconIsHeld) {
    reachHome();
    engine::Node* icon = game->findNode("GAME_AMMOS");
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 at = icon->worldBoundingBox().center();
    engine::EventDispatcher& input = engine::EventDispatcher::getInstance();
    // The touch goes straight to the dispatcher in two halves, so that the test can look at the
    // tip while the finger is still down.
    ASSERT_TRUE(input.touchBegan(at.x, at.y));
    game->advanceFrames(1);
    RkWidgetPromptTip* tip = shownTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(engine::dumpNodeTree(tip).find("Ammunition"), std::string::npos);
    // Released at the point where it began. The tip has to be gone a frame later.
    input.touchEnded(at.x, at.y);
    game->advanceFrames(1);
    EXPECT_EQ(shownTip(), nullptr);
    game->assertIdle();
}

TEST_F(RkHomeScreenTest, WalkersAreAskedForOnceWithTheSharedPath) {
    reachHome();
    // Two taps move the bottom bar away and back, so its clip ends more than once and a second
    // walker layer would have its chance to appear.
    tapAndSettle("btnMenu");
    tapAndSettle("btnMenu");
    auto* layer = dynamic_cast<RkMainUIRoleManager*>(home()->getRoleManager());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPath().size(), 15u);
    EXPECT_EQ(layer->getRoles().size(), 4u);
    // One layer on the map, however often the bottom bar's clip ends.
    auto* map = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svMap"));
    ASSERT_NE(map, nullptr);
    // Counts the role managers directly under the map's inner container. The path and role checks
    // above look at one layer and would not notice a second.
    int layers = 0;
    for (engine::Node* child : map->innerContainer()->children())
        layers += dynamic_cast<RkMainUIRoleManager*>(child) ? 1 : 0;
    EXPECT_EQ(layers, 1);
}

TEST_F(RkHomeScreenTest, BuildingMarksFollowTheArmy) {
    // Written before the launch. The soldier row sets a full crew of 5, so 3 men count as short
    // and 5 as complete.
    game->writeAsset("xml/soldier.xml",
                     "<data version=\"1\">\n  <soldiers>\n"
                     "    <item name=\"SOLDIER_assault\" type=\"11\" id=\"1001\" "
                     "weapon_name=\"WEAPON_garand\" peoples=\"5\"/>\n"
                     "  </soldiers>\n</data>\n");
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    ASSERT_FALSE(user->hasSoldierNotFullPeople());
    EXPECT_EQ(game->findNode("imgSoldierNewInfoMark"), nullptr);
    // Men lost: nothing the screen listens to changed yet.
    ASSERT_NE(user->getUserSoldier("Group 1"), nullptr);
    user->getUserSoldier("Group 1")->curr_peoples.set(3);
    // Changing the number of men does not refresh the marks by itself, so the mark is still hidden
    // although the group is now short.
    EXPECT_EQ(game->findNode("imgSoldierNewInfoMark"), nullptr);
    // The army camp asks after a refill; a change of the hero list refreshes too.
    home()->checkNewInfoForBuilding();
    EXPECT_NE(game->findNode("imgSoldierNewInfoMark"), nullptr);
    user->getUserSoldier("Group 1")->curr_peoples.set(5);
    // Raised without adding anything to the list: the event alone makes the screen look at the
    // army again, and with 5 of 5 men the mark goes.
    user->gunnerys.getAddedEvent().raiseEvent(nullptr);
    EXPECT_EQ(game->findNode("imgSoldierNewInfoMark"), nullptr);
}

}  // namespace
