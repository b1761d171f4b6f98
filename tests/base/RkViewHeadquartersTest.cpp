/*
 * Opens the headquarters view from its home screen button and checks its two pages, the units and
 * the buildings, against the player data. Tests change the data after reachHome and before the
 * view opens, then read the labels by node path. One test lets the clock run past an upgrade's end
 * to see the open list follow, and others cover the tip shown by a held card and a player without
 * a headquarters record. Most close the view again and finish with assertIdle.
 */
#include <gtest/gtest.h>

#include "Classes/Utility/RkTimeSource.h"
#include "Classes/base/RkWidgetBuildingUpgradeItem.h"
#include "Classes/base/RkWidgetSoldierTips.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserClock.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ui/ListView.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

using RkHeadquartersTest = RkVeteranHomeTest;

// A list cell may be the named item itself or an unnamed holder around it. An unnamed cell with
// children gives its first child's name; otherwise the cell's own name is used, so an empty holder
// still counts as one entry with an empty name. A node that is no ListView gives an empty vector.
std::vector<std::string> itemNames(engine::Node* listNode) {
    std::vector<std::string> names;
    auto* list = dynamic_cast<engine::ui::ListView*>(listNode);
    if (!list) return names;
    for (engine::Node* cell : list->items()) {
        engine::Node* item =
            cell->name().empty() && !cell->children().empty() ? cell->children().front() : cell;
        names.push_back(item->name());
    }
    return names;
}

TEST_F(RkHeadquartersTest, TheUnitPageListsHeroesThenSquadsWithTheirMen) {
    reachHome();
    openView("btnHeadquarters");
    EXPECT_EQ(itemNames(game->findNode("lsViewUserSoldier")),
              (std::vector<std::string>{"widgetUserSoldier_Zhang", "widgetUserSoldier_Li",
                                        "widgetUserSoldier_Group 1", "widgetUserSoldier_Group 2",
                                        "widgetUserSoldier_Group 3"}));
    // The same label names occur in several items, so the path starts with the item. Group 1 has 2
    // of its 5 men and shows the fraction; a full squad shows words instead.
    EXPECT_EQ(game->textOf("widgetUserSoldier_Group 1/labPeoples"), "2/5");
    EXPECT_EQ(game->textOf("widgetUserSoldier_Group 2/labPeoples"), "Full strength");
    EXPECT_EQ(game->textOf("widgetUserSoldier_Zhang/labSoldierName"), "Zhang");
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    game->assertIdle();
}

TEST_F(RkHeadquartersTest, TheBuildingListLeavesOutLevelZeroAndCountsDownRunningUpgrades) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    user->getBuild("BUILDING_HISTORY")->level.set(0);
    // The end time is stored as local time text, not as a number, so it goes through localText.
    // Ninety seconds leave the upgrade running while the page is opened and read.
    user->getBuild("BUILDING_SKILL")
        ->upgrade_over_datetime.set(
            RkStringStruct(RkUserClock::localText(RkTimeSource::now() + 90)));
    openView("btnHeadquarters");
    tapAndWait("btnLookBuild");
    game->advanceSeconds(0.5);
    EXPECT_TRUE(analyticsCarry("button_100019"));
    const std::vector<std::string> names = itemNames(game->findNode("lstBuilding"));
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), "widgetBuilding_BUILDING_HEADQUARTERS");
    for (const std::string& name : names) EXPECT_NE(name, "widgetBuilding_BUILDING_HISTORY");

    EXPECT_EQ(game->textOf("widgetBuilding_BUILDING_SUPER/txtAmmo"), "900");
    EXPECT_EQ(game->findNode("widgetBuilding_BUILDING_SUPER/txtUpgradeTime"), nullptr);
    // Seven characters accept 00:01:20 to 00:01:29, that is 80 to 89 seconds left. Opening the
    // view and changing the page use up a little of the 90, so the last digit cannot be fixed.
    EXPECT_EQ(game->textOf("widgetBuilding_BUILDING_SKILL/txtUpgradeTime").substr(0, 7), "00:01:2");
    EXPECT_NE(game->findNode("widgetBuilding_BUILDING_SKILL/BitmapFontLabel_1_0"), nullptr);
    // The upkeep completes the upgrade; the item follows the record.
    game->advanceSeconds(91.0);
    EXPECT_EQ(game->findNode("widgetBuilding_BUILDING_SKILL/txtUpgradeTime"), nullptr);
    EXPECT_EQ(game->textOf("widgetBuilding_BUILDING_SKILL/txtAmmo"), "900");

    tapAndWait("btnLookSoldier");
    game->advanceSeconds(0.5);
    EXPECT_TRUE(analyticsCarry("button_100020"));
    EXPECT_NE(game->findNode("Headquarters/btnUpgrade"), nullptr);
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    game->assertIdle();
}

TEST_F(RkHeadquartersTest, AHeldUnitCardShowsItsTipOnlyAfterSixTenthsOfASecond) {
    reachHome();
    openView("btnHeadquarters");
    engine::Node* card = game->findNode("widgetUserSoldier_Zhang");
    ASSERT_NE(card, nullptr);
    // Both touches reuse this point, and the tip's position is checked against it further down.
    const engine::Vec2 at = card->worldBoundingBox().center();
    // The tip is a child of the scene, not of the headquarters view, and is looked up afresh on
    // each call because it comes and goes with the touch.
    auto tip = [] {
        RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
        return scene ? dynamic_cast<RkWidgetSoldierTips*>(
                           scene->childByTag(RkWidgetSoldierTips::kTag))
                     : nullptr;
    };
    engine::EventDispatcher& input = engine::EventDispatcher::getInstance();
    ASSERT_TRUE(input.touchBegan(at.x, at.y));
    // Released after 0.5 seconds, below the limit of 0.6. The further half second brings the time
    // since the press to 1.0, so a timer that survived the release would show the tip by now.
    game->advanceSeconds(0.5);
    input.touchEnded(at.x, at.y);
    game->advanceSeconds(0.5);
    EXPECT_EQ(tip(), nullptr);

    ASSERT_TRUE(input.touchBegan(at.x, at.y));
    game->advanceSeconds(0.7);
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(game->textOf("bmFontSoldierName"), "Zhang");
    EXPECT_EQ(game->textOf("bmFontWeaponName"), "Thompson");
    // The tip is placed 300 to the left of the touch point, not of the card's edge.
    EXPECT_EQ(tip()->position().x, at.x - 300);
    input.touchEnded(at.x, at.y);
    game->advanceFrames(2);
    EXPECT_EQ(tip(), nullptr);
}

TEST_F(RkHeadquartersTest, ATipWithoutAWeaponRowShowsTheNameAlone) {
    reachHome();
    RkUserData::getRkUserData()->getUserSoldier("Group 2")->weapon_name.set(RkStringStruct(""));
    RkWidgetSoldierTips* tip = RkWidgetSoldierTips::create();
    // The tip is built by hand, without a held card. The unit is set before loadJsonWithUI, which
    // fills the labels from it.
    tip->unit.set(RkUserData::getRkUserData()->getUserSoldier("Group 2"));
    tip->loadJsonWithUI();
    home()->addChild(tip, 100);
    game->advanceFrames(1);
    EXPECT_EQ(game->textOf("bmFontSoldierName"), "Group 2");
    EXPECT_EQ(game->textOf("bmFontWeaponName"), "");
}

TEST_F(RkHeadquartersTest, WithoutAHeadquartersRecordItShowsNothingAndItsButtonsDoNothing) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    user->building.remove(user->getBuild("BUILDING_HEADQUARTERS"));
    // Cleared just before the view opens, so the message found afterwards comes from this opening
    // and not from reaching the home screen.
    engine::LogCapture::clear();
    openView("btnHeadquarters");
    ASSERT_NE(game->findNode("Headquarters"), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("the player has no headquarters"));
    ASSERT_NE(game->findNode("Headquarters/btnUpgrade"), nullptr);
    // The button is still there without a record, but tapping it must open no confirmation. The
    // back button has to keep working, or the player could not leave the view.
    game->tap("Headquarters/btnUpgrade");
    game->advanceSeconds(0.5);
    EXPECT_EQ(game->findNode("DialogUpgradeBuildConfirm"), nullptr);
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    game->assertIdle();
}

}  // namespace
