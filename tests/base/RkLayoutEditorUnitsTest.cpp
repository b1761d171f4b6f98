/*
 * Drives the editor's unit palette through the game harness: the tests open the editor on a map,
 * tap entries and map points, and read back the palette, the battle world, the save text and the
 * requests the server got. A tap chooses an entry and a following map tap uses it up, which puts a
 * squad or hero into the world but a tank merely as a marker on the map view. Used-up squad and
 * hero entries are disabled and stand behind the "widgetFlag" entry, so many checks compare
 * positions with that one. Player data that the palette depends on has to be changed after
 * reachOwnMaps() and before openEditorOn(). Tests that save go home and reopen the editor to see
 * what a layout brings back.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/online/RkEditorData.h"
#include "Classes/online/RkWidgetEditorMapSoldier.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ScrollView.h"
#include "tests/base/RkOwnMapListTest.h"

namespace {

// The editor's heroes, squads and tanks. The player starts as the default
// template's new player (the hero "Zhang", the squads "Group 1" to
// "Group 3"), with a medic squad, a squad without men and two tanks added.
class RkLayoutEditorUnitsTest : public RkOwnMapListTest {
protected:
    // Builds the player from the default template. The two added squads are appended, so "Group 1"
    // to "Group 3" keep rows 0 to 2, and the test that spoils row 2 relies on that.
    std::string playerTemplate() const override {
        rapidjson::Document record;
        readNewPlayerTemplate(record);
        auto& allocator = record.GetAllocator();
        rapidjson::Value& squads = record["soldiers"];
        rapidjson::Value medics = squadLike(record, "Medics", "SOLDIER_medic", "WEAPON_medkit", 16);
        // PushBack moves the value into the array and leaves the local one null, so medics cannot
        // be used after this line. The array's memory has to come from the record's own allocator.
        squads.PushBack(medics, allocator);
        rapidjson::Value unmanned = squadLike(record, "Group 4");
        // The count has to be set before the push, because afterwards unmanned no longer holds the
        // squad.
        unmanned["curr_peoples"].SetInt(0);
        squads.PushBack(unmanned, allocator);
        // Comes last because squads is a reference into the record, and by now nothing uses it any
        // more.
        addTanks(record, 2);
        return writePlayerTemplate(record, "editor_units_");
    }
    // The same map's editor again, from home after a save.
    void reopenEditor(size_t mapLists) {
        game->advanceSeconds(1.0);
        // A failed ASSERT in a helper returns from that helper alone. The wrapper makes this
        // method return as well, and the tests wrap their call of it for the same reason. The
        // count passed in grows with each reopening within a test: 2 after the first save, 3 after
        // the second.
        ASSERT_NO_FATAL_FAILURE(openMapList(mapLists));
        ASSERT_NO_FATAL_FAILURE(openEditorOn("PVP_MAP_01"));
    }
    // Counts from 0 over the whole palette, used-up entries included, so the result can be
    // compared with indexOf("widgetFlag"). Without a palette it gives -2, which no real position
    // can equal.
    static long unitIndex(const std::string& name) {
        return palette() ? palette()->indexOf(unitEntry(name)) : -2;
    }
    // A missing panMask reads the same as a hidden one, so a false result does not prove that the
    // node exists.
    static bool maskShown() {
        engine::Node* mask = RkUILayout::findInChildByName(editor(), "panMask");
        return mask && mask->isVisible();
    }
    // Every member withdrawn: the next world step lets them leave the map
    // (the world steps once the level's start countdown has run).
    void withdraw(RkBattleSoldier* squad) {
        ASSERT_NE(squad, nullptr);
        RkBattleWorld* world = editor()->getWorld();
        // The states are set after the start, since the world does not step during the countdown
        // and could not react to them before.
        ASSERT_TRUE(game->waitUntil([world] { return world->isStarted(); }));
        for (RkBattlePlayer* member : squad->getPlayers())
            member->battleState.set(kSoldierWithdrawn);
        // Callers look the unit up by name again after these frames instead of going on with the
        // pointer they passed in.
        game->advanceFrames(3);
    }
    // Writes the target the way the save text does, as "x,y" with the fractions cut off: a target
    // of (1612.8, 1003.2) gives "1612,1003". Taking it from the unit and not from the tap matters,
    // because the target may lie some way off the tapped point.
    static std::string pointOf(const RkBattleSoldier* squad) {
        return std::to_string(static_cast<int>(squad->targetPoint.x)) + "," +
               std::to_string(static_cast<int>(squad->targetPoint.y));
    }
    // Returns the raw text between the brackets of a saved array: for "remove_supers":[{"id":1}]
    // it gives {"id":1}. An empty array gives an empty string and a missing key gives "?", so the
    // two can be told apart. The text ends at the first closing bracket, so this works for arrays
    // without nested arrays.
    static std::string savedField(const std::string& text, const std::string& key) {
        // The opening quote belongs to the search text. Without it a search for supers would stop
        // inside remove_supers, which comes earlier in the save.
        const std::string opening = "\"" + key + "\":[";
        const size_t at = text.find(opening);
        if (at == std::string::npos) return "?";
        const size_t start = at + opening.size();
        return text.substr(start, text.find(']', start) - start);
    }
};

// The label the palette gives the first tank, which differs from the name in the tank's own row.
// It is a plain character array, so entry names are built by adding it to a std::string.
const char kTankOne[] = "Tank group 一";

TEST_F(RkLayoutEditorUnitsTest, ANewEditorOffersFullHeroesManedSquadsAndFreeTanksAllEnabled) {
    ASSERT_NO_FATAL_FAILURE(reachOwnMaps());
    // The second tank is busy in production and is no entry.
    RkUserData* user = RkUserData::getRkUserData();
    // Guards the row access below and shows that both tanks of the template arrived.
    ASSERT_EQ(user->tanks.getRows().size(), 2u);
    user->tanks.getRows()[1]->startProduction(600);
    ASSERT_NO_FATAL_FAILURE(openEditorOn("PVP_MAP_01"));

    std::vector<std::string> names;
    for (engine::ui::Widget* item : palette()->items()) names.push_back(item->name());
    // Comparing whole vectors checks the order and the absences together: "Medics", "Group 4" and
    // the busy second tank must not appear. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(names, (std::vector<std::string>{"widgetSoldier_Zhang", "widgetSoldier_Group 1",
                                               "widgetSoldier_Group 2", "widgetSoldier_Group 3",
                                               std::string("widgetSoldier_") + kTankOne,
                                               "widgetFort", "widgetFlag"}));
    for (const char* unit : {"Zhang", "Group 1", "Group 2", "Group 3", kTankOne}) {
        // Has to be fatal, because the next line uses the entry.
        ASSERT_NE(unitEntry(unit), nullptr) << unit;
        EXPECT_TRUE(unitEntry(unit)->isCanEnabled()) << unit;
    }
    EXPECT_EQ(game->textOf(std::string("widgetSoldier_") + kTankOne + "/bmFontName"), kTankOne);
    // The tank keeps the name of its table row.
    EXPECT_EQ(user->tanks.getRows()[0]->name.getString(), "TANK_sherman");
    EXPECT_FALSE(maskShown());
    game->assertIdle();
}

TEST_F(RkLayoutEditorUnitsTest, TheFirstTapOnAnyEntryChoosesItAndASecondDropsIt) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    RkUserData* user = RkUserData::getRkUserData();
    // The tank comes first, so its tap is the first one this editor gets. The loop ends every case
    // with nothing chosen, which leaves the next case the same starting point.
    const struct {
        std::string entry;
        bool tank;
    } cases[] = {{kTankOne, true}, {"Group 2", false}, {"Zhang", false}};
    for (const auto& c : cases) {
        // Adds the entry's name to any failure message from this pass of the loop.
        SCOPED_TRACE(c.entry);
        tapEntry("widgetSoldier_" + c.entry);
        EXPECT_EQ(editor()->getChosenUnitItem(), unitEntry(c.entry));
        // A choice is held in one of two places: a tank sets getSelectedTank(), a squad or hero
        // sets getSelectedUnit(), and the other one must be null. The chosen palette item is set
        // in both cases.
        if (c.tank) {
            EXPECT_EQ(editor()->getSelectedTank(), user->tanks.getRows()[0]);
            EXPECT_EQ(editor()->getSelectedUnit(), nullptr);
        } else {
            EXPECT_EQ(editor()->getSelectedTank(), nullptr);
            ASSERT_NE(editor()->getSelectedUnit(), nullptr);
            EXPECT_EQ(editor()->getSelectedUnit()->name.getString(), c.entry);
        }
        EXPECT_TRUE(maskShown());
        // The same tap again works as a toggle and has to clear the item, the unit or tank and the
        // mask together.
        tapEntry("widgetSoldier_" + c.entry);
        EXPECT_EQ(editor()->getChosenUnitItem(), nullptr);
        EXPECT_EQ(editor()->getSelectedUnit(), nullptr);
        EXPECT_EQ(editor()->getSelectedTank(), nullptr);
        EXPECT_FALSE(maskShown());
    }
    // From a unit straight to a tank, and from an entry to the fort entry.
    tapEntry("widgetSoldier_Group 1");
    // No second tap on "Group 1" comes in between: choosing the tank must itself drop the squad.
    tapEntry(std::string("widgetSoldier_") + kTankOne);
    EXPECT_EQ(editor()->getChosenUnitItem(), unitEntry(kTankOne));
    EXPECT_EQ(editor()->getSelectedUnit(), nullptr);
    tapEntry("widgetFort/btnClick");
    // The fort is no unit, so the choice moves from getChosenUnitItem() to getChosenItem(). The
    // mask stays up, since something is still chosen.
    EXPECT_EQ(editor()->getChosenUnitItem(), nullptr);
    EXPECT_EQ(editor()->getSelectedTank(), nullptr);
    EXPECT_EQ(editor()->getChosenItem(), entry("widgetFort"));
    EXPECT_TRUE(maskShown());
    game->assertIdle();
}

TEST_F(RkLayoutEditorUnitsTest, ASquadAndAHeroJoinAtTheNearestRallyPointAndWalkToTheTap) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    RkBattleWorld* world = editor()->getWorld();
    // Inside a colour-1 obstacle: the notice, and the unit stays chosen.
    tapEntry("widgetSoldier_Group 1");
    ASSERT_TRUE(tapMap({1000, 950}));
    EXPECT_EQ(game->notices().back(), "Cannot place it there");
    EXPECT_TRUE(world->getSoldiers().empty());
    EXPECT_EQ(editor()->getChosenUnitItem(), unitEntry("Group 1"));

    // The entry is not tapped again, because the refused tap kept the choice and another tap on
    // the entry would drop it.
    ASSERT_TRUE(tapMap({1600, 1000}));
    ASSERT_NO_FATAL_FAILURE(placeUnit("Zhang", {400, 1700}));
    ASSERT_EQ(editor()->getPlacedSoldiers().size(), 2u);
    RkBattleSoldier* squad = placed("Group 1");
    RkBattleSoldier* hero = placed("Zhang");
    ASSERT_NE(squad, nullptr);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(squad->dept, kDeptSoldier);
    EXPECT_EQ(hero->dept, kDeptHero);
    // The hero's id from the player record, the same number that a save writes as "id".
    EXPECT_EQ(hero->unitId, 1);
    EXPECT_EQ(squad->getPlayers().size(), 5u);
    // Each starts from the map's rally point nearest to its tap.
    EXPECT_LT(squad->getPlayers().front()->getMapPosition().distance({200, 200}), 150.f);
    // The hero's tap at (400, 1700) is about 249 away from (200, 1848) and about 1513 from (200,
    // 200). The squad's tap at (1600, 1000) is nearly balanced, about 1612 from (200, 200) against
    // 1637 from (200, 1848), so moving it slightly could change the squad's starting point.
    EXPECT_LT(hero->getPlayers().front()->getMapPosition().distance({200, 1848}), 150.f);
    EXPECT_LT(squad->targetPoint.distance({1600, 1000}), 150.f);
    // Gives both units time to walk across the map. Right after placing, the target is already
    // near the tap while the members still stand at the rally point.
    game->advanceSeconds(20.0);
    EXPECT_LT(squad->getPlayers().front()->getMapPosition().distance({1600, 1000}), 200.f);
    EXPECT_LT(hero->getPlayers().front()->getMapPosition().distance({400, 1700}), 200.f);

    // Both entries used up behind the boundary; nothing stays chosen.
    for (const char* unit : {"Group 1", "Zhang"}) {
        EXPECT_FALSE(unitEntry(unit)->isCanEnabled()) << unit;
        // The dimmed look of a used-up entry; an enabled one has opacity 255.
        EXPECT_EQ(unitEntry(unit)->findInChildByName("panContainer")->opacity(), 50) << unit;
    }
    // "Zhang" and "Group 1" stood at positions 0 and 1. With both moved behind the boundary,
    // "Group 2" slides from 2 to 0.
    EXPECT_EQ(unitIndex("Group 2"), 0);
    EXPECT_GT(unitIndex("Group 1"), indexOf("widgetFlag"));
    EXPECT_GT(unitIndex("Zhang"), indexOf("widgetFlag"));
    EXPECT_EQ(editor()->getChosenUnitItem(), nullptr);
    EXPECT_EQ(editor()->getSelectedUnit(), nullptr);
    EXPECT_FALSE(maskShown());
    // A used-up entry cannot be chosen again.
    tapEntry("widgetSoldier_Group 1");
    EXPECT_EQ(editor()->getSelectedUnit(), nullptr);
    game->assertIdle();
}

TEST_F(RkLayoutEditorUnitsTest, ASquadTheWorldCannotTakeKeepsItsEntry) {
    ASSERT_NO_FATAL_FAILURE(reachOwnMaps());
    // No template of that title: the squad has no members to place.
    RkUserData::getRkUserData()->soldier.getRows()[2]->title.set(RkStringStruct("SOLDIER_none"));
    ASSERT_NO_FATAL_FAILURE(openEditorOn("PVP_MAP_01"));
    // Row 2, whose title was changed above, is "Group 3". Its entry can still be chosen, and the
    // failure shows when the world is asked to take the squad.
    ASSERT_NO_FATAL_FAILURE(placeUnit("Group 3", {1600, 1000}));
    EXPECT_TRUE(editor()->getPlacedSoldiers().empty());
    EXPECT_TRUE(unitEntry("Group 3")->isCanEnabled());
    // The choice ends here although nothing was placed. A tap into an obstacle differs, since it
    // keeps the unit chosen for another try.
    EXPECT_EQ(editor()->getSelectedUnit(), nullptr);
    EXPECT_FALSE(maskShown());
    game->assertIdle();
}

TEST_F(RkLayoutEditorUnitsTest, ATankBecomesAMarkerOnTheMapThatIsNoBattleUnitAndIsNotSaved) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    // Taken before the placing, so that the comparison further down proves the tank left no trace
    // in the save text.
    const std::string before = editor()->saveText();
    ASSERT_NO_FATAL_FAILURE(placeUnit(kTankOne, {1600, 1000}));
    RkBattleWorld* world = editor()->getWorld();
    EXPECT_TRUE(world->getSoldiers().empty());
    // No members either: the tank must not reach the world by way of the player list.
    EXPECT_TRUE(world->players.empty());
    ASSERT_EQ(editor()->getMarkers().size(), 1u);
    RkWidgetEditorMapSoldier* marker = editor()->getMarkers().front();
    // Being a child of the map's inner container, the marker scrolls with the map and its position
    // is in map coordinates.
    EXPECT_EQ(marker->parent(), world->getMapView()->innerContainer());
    // The marker stands exactly on the tapped point, while squads and heroes are checked with a
    // tolerance.
    EXPECT_EQ(marker->position(), engine::Vec2(1600, 1000));
    EXPECT_EQ(marker->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The centre anchor has an effect on the position only while this flag is off. With both, the
    // middle of the marker lies on the tapped point.
    EXPECT_FALSE(marker->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(marker->type, RkEditorObjectType::Tank);
    EXPECT_EQ(marker->tank, RkUserData::getRkUserData()->tanks.getRows()[0]);
    EXPECT_EQ(marker->item, unitEntry(kTankOne));
    ASSERT_NE(marker->record, nullptr);
    // The record holds the name of the table row, while the label further down shows the palette's
    // name for the same tank.
    EXPECT_EQ(marker->record->name, "TANK_sherman");
    EXPECT_EQ(marker->record->position, engine::Vec2(1600, 1000));
    auto* panel = dynamic_cast<engine::ui::Widget*>(marker->findInChildByName("Panel_1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_EQ(panel->opacity(), RkWidgetEditorMapSoldier::kNormalOpacity);
    auto* label = dynamic_cast<engine::ui::BitmapText*>(marker->findInChildByName("bmFontName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), kTankOne);
    EXPECT_FALSE(unitEntry(kTankOne)->isCanEnabled());
    EXPECT_EQ(editor()->getSelectedTank(), nullptr);
    EXPECT_EQ(editor()->saveText(), before);

    // A tap on the marker highlights it.
    ASSERT_TRUE(game->tap("WidgetEditorMapSoldier/Panel_1"));
    game->advanceFrames(2);
    EXPECT_EQ(panel->opacity(), RkWidgetEditorMapSoldier::kSelectedOpacity);
    game->assertIdle();
}

TEST_F(RkLayoutEditorUnitsTest, ASquadThatLeavesTheMapGivesItsEntryBackBeforeTheBoundary) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(placeUnit("Group 1", {1600, 1000}));
    ASSERT_NO_FATAL_FAILURE(placeUnit("Group 2", {1500, 1200}));
    ASSERT_FALSE(unitEntry("Group 1")->isCanEnabled());
    // Read while both squads are used up. "Group 1" then leaves a place behind the flag entry, so
    // the flag's own position does not shift and the returned entry is expected directly after it.
    const long flagBefore = indexOf("widgetFlag");
    ASSERT_NO_FATAL_FAILURE(withdraw(placed("Group 1")));
    EXPECT_EQ(placed("Group 1"), nullptr);
    EXPECT_NE(placed("Group 2"), nullptr);
    EXPECT_TRUE(unitEntry("Group 1")->isCanEnabled());
    EXPECT_EQ(unitEntry("Group 1")->findInChildByName("panContainer")->opacity(), 255);
    // Back at the end of the enabled entries, before the used-up one.
    EXPECT_EQ(unitIndex("Group 1"), flagBefore + 1);
    EXPECT_GT(unitIndex("Group 2"), unitIndex("Group 1"));
    // Searches the soldiers array alone, so the squad's name elsewhere in the text would not
    // count.
    EXPECT_EQ(savedField(editor()->saveText(), "soldiers").find("Group 1"), std::string::npos);
    // And it can be placed again.
    ASSERT_NO_FATAL_FAILURE(placeUnit("Group 1", {1700, 900}));
    EXPECT_NE(placed("Group 1"), nullptr);
    game->assertIdle();
}

TEST_F(RkLayoutEditorUnitsTest, ASaveWithUnitsIsExactAndTheNextEditorPlacesThemAgain) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(placeUnit("Group 1", {1600, 1000}));
    ASSERT_NO_FATAL_FAILURE(placeUnit("Zhang", {1700, 1100}));
    ASSERT_NO_FATAL_FAILURE(placeUnit("Group 3", {1500, 900}));
    // Placed to show that a marker does not get into the save: the expected text has an empty
    // tanks array.
    ASSERT_NO_FATAL_FAILURE(placeUnit(kTankOne, {1800, 1200}));
    tapEntry("widgetFlag/btnClick");
    ASSERT_TRUE(tapMap({1800, 1000}));
    // The expected text needs the position the flag really got, and that is read from the object
    // added last.
    const engine::Vec2 flag = editor()->getWorld()->otherObjects.back()->getMapPosition();
    // Spells out the whole save, so a change in key order or spacing fails too. Squads follow in
    // the order of placing, and "Zhang", placed between them, goes to supers because heroes have
    // an array of their own.
    const std::string expected =
        R"({"battle_id":1,"soldiers":[{"point":")" + pointOf(placed("Group 1")) +
        R"(","name":"Group 1"},{"point":")" + pointOf(placed("Group 3")) +
        R"(","name":"Group 3"}],"remove_supers":[],"supers":[{"point":")" +
        pointOf(placed("Zhang")) + R"(","id":1,"name":"Zhang"}],"tanks":[],"bunker":[],)" +
        R"("mines":[],"flags":[{"point":")" + std::to_string(static_cast<int>(flag.x)) + "," +
        std::to_string(static_cast<int>(flag.y)) + R"(","name":""}]})";
    EXPECT_EQ(editor()->saveText(), expected);
    ASSERT_NO_FATAL_FAILURE(saveAndGoHome(1));
    const auto sent = game->server()->requests().ofType(RkMainPVPEditorUI::kSaveType);
    // What was sent must be the same text that saveText() gave before the save.
    EXPECT_EQ(*sent.back().field("msg"), expected);
    // After the save the hero's own record lists map 1.
    EXPECT_EQ(RkUserData::getRkUserData()->super.getRows()[0]->savedLayoutMapIds,
              (std::vector<int>{1}));

    ASSERT_NO_FATAL_FAILURE(reopenEditor(2));
    // Two squads and the hero come back. The tank was not saved, which is why its entry is free
    // again below.
    ASSERT_EQ(editor()->getPlacedSoldiers().size(), 3u);
    for (const char* unit : {"Group 1", "Group 3", "Zhang"}) {
        ASSERT_NE(placed(unit), nullptr) << unit;
        EXPECT_FALSE(unitEntry(unit)->isCanEnabled()) << unit;
        EXPECT_GT(unitIndex(unit), indexOf("widgetFlag")) << unit;
    }
    EXPECT_TRUE(unitEntry("Group 2")->isCanEnabled());
    EXPECT_TRUE(unitEntry(kTankOne)->isCanEnabled());
    EXPECT_EQ(placed("Zhang")->unitId, 1);
    EXPECT_LT(placed("Group 1")->targetPoint.distance({1600, 1000}), 150.f);
    game->assertIdle();
}

TEST_F(RkLayoutEditorUnitsTest, AHeroLeftOutAfterASaveOfThisLoginIsRemovedOnce) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    // The record's own map list of the hero counts for nothing: only this
    // login's saves do.
    EXPECT_EQ(savedField(editor()->saveText(), "remove_supers"), "");
    // Puts the hero into a layout saved during this login, which is the condition for the removal
    // checked later.
    ASSERT_NO_FATAL_FAILURE(placeUnit("Zhang", {1700, 1100}));
    tapEntry("widgetFlag/btnClick");
    ASSERT_TRUE(tapMap({1800, 1000}));
    ASSERT_NO_FATAL_FAILURE(saveAndGoHome(1));

    ASSERT_NO_FATAL_FAILURE(reopenEditor(2));
    ASSERT_NE(placed("Zhang"), nullptr);
    // The hero came back from the layout, so it has to leave the world again before a save can
    // omit it.
    ASSERT_NO_FATAL_FAILURE(withdraw(placed("Zhang")));
    EXPECT_TRUE(unitEntry("Zhang")->isCanEnabled());
    ASSERT_NO_FATAL_FAILURE(saveAndGoHome(2));
    auto sent = game->server()->requests().ofType(RkMainPVPEditorUI::kSaveType);
    // The hero was in the previous save and is missing from this one, so its id is sent for
    // removal and the supers array is empty.
    EXPECT_EQ(savedField(*sent.back().field("msg"), "remove_supers"), R"({"id":1})");
    EXPECT_EQ(savedField(*sent.back().field("msg"), "supers"), "");
    // The removal also takes the map out of the hero's record, which is what keeps the next save
    // from reporting it again.
    EXPECT_TRUE(RkUserData::getRkUserData()->super.getRows()[0]->savedLayoutMapIds.empty());

    ASSERT_NO_FATAL_FAILURE(reopenEditor(3));
    EXPECT_EQ(placed("Zhang"), nullptr);
    ASSERT_NO_FATAL_FAILURE(saveAndGoHome(3));
    sent = game->server()->requests().ofType(RkMainPVPEditorUI::kSaveType);
    // The third save leaves the hero out just like the second, but the removal was already sent,
    // so the array is empty.
    EXPECT_EQ(savedField(*sent.back().field("msg"), "remove_supers"), "");
    ASSERT_TRUE(game->waitUntil([this] { return home() != nullptr; }));
    game->advanceSeconds(1.0);
    game->assertIdle();
}

TEST_F(RkLayoutEditorUnitsTest, ASavedLayoutPlacesOwnedUnitsByExactNameOnceAndAWoundedHero) {
    ASSERT_NE(game->server(), nullptr);
    // Set before the editor opens, so its request gets this layout. Of the eight entries two can
    // be placed: squad 1 and hero 1. Squad 2 has a name the player lacks, "Group" is merely the
    // beginning of owned names, and the second entry for squad 1 is a repeat. Hero 9 bears the
    // owned hero's name under another id, hero 7 has no description, and "x" is no id from the
    // lists.
    game->server()->registerHandler(RkMainPVPEditorUI::kGetType, [](MessageContext&) {
        return ServerReply::withText(
            R"({"code":1,"msg":"","lstCombat":[)"
            R"({"type":0,"coordinates":"1600,1000","fighters_id":"1"},)"
            R"({"type":0,"coordinates":"1500,1200","fighters_id":"2"},)"
            R"({"type":0,"coordinates":"1400,1200","fighters_id":"3"},)"
            R"({"type":0,"coordinates":"1700,900","fighters_id":"1"},)"
            R"({"type":0,"coordinates":"1700,800","fighters_id":"x"},)"
            R"({"type":1,"coordinates":"1300,900","fighters_id":"9"},)"
            R"({"type":1,"coordinates":"1300,800","fighters_id":"7"},)"
            R"({"type":1,"coordinates":"1700,1100","fighters_id":"1"}],)"
            R"("soldiersARR":[{"Soldier":{"id":1,"name":"Group 1"}},)"
            R"({"Soldier":{"id":2,"name":"Group 9"}},{"Soldier":{"id":3,"name":"Group"}}],)"
            R"("supersARR":[{"super":{"id":9,"name":"Zhang"}},)"
            R"({"super":{"id":1,"name":"Zhang"}}]})");
    });
    ASSERT_NO_FATAL_FAILURE(reachOwnMaps());
    RkUserSuper* zhang = RkUserData::getRkUserData()->super.getRows()[0];
    // Has to happen before the editor opens, since the palette leaves out a hero below full HP.
    zhang->curr_hp.set(zhang->getMaxHp() - 50);
    ASSERT_NO_FATAL_FAILURE(openEditorOn("PVP_MAP_01"));
    // Below full HP: no entry, and still placed from the layout.
    EXPECT_EQ(unitEntry("Zhang"), nullptr);
    ASSERT_EQ(editor()->getPlacedSoldiers().size(), 2u);
    ASSERT_NE(placed("Group 1"), nullptr);
    ASSERT_NE(placed("Zhang"), nullptr);
    EXPECT_EQ(placed("Zhang")->unitId, 1);
    EXPECT_LT(placed("Group 1")->targetPoint.distance({1600, 1000}), 150.f);
    EXPECT_TRUE(engine::LogCapture::contains("skipped \"Group 1\", saved twice"));
    EXPECT_TRUE(engine::LogCapture::contains("skipped a saved unit \"2\" the player does not own"));
    EXPECT_TRUE(engine::LogCapture::contains("skipped a saved unit \"3\" the player does not own"));
    EXPECT_TRUE(engine::LogCapture::contains("skipped a saved unit \"9\" the player does not own"));
    // A hero the reply does not describe is skipped too.
    EXPECT_TRUE(engine::LogCapture::contains("skipped a saved unit \"7\" the player does not own"));
    // The palette boundary: one used-up entry at the end.
    EXPECT_FALSE(unitEntry("Group 1")->isCanEnabled());
    // "Zhang" has no entry to disable, so "Group 1" is alone behind the boundary and therefore
    // last.
    EXPECT_EQ(unitIndex("Group 1"), lastIndex());
    EXPECT_TRUE(unitEntry("Group 2")->isCanEnabled());
    EXPECT_TRUE(unitEntry("Group 3")->isCanEnabled());
    game->assertIdle();
}

TEST_F(RkLayoutEditorUnitsTest, LeavingWithUnitsWalkingAMarkerAndAChoiceIsClean) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(placeUnit("Group 1", {1600, 1000}));
    ASSERT_NO_FATAL_FAILURE(placeUnit(kTankOne, {1800, 1200}));
    ASSERT_TRUE(game->tap("WidgetEditorMapSoldier/Panel_1"));
    // Leaves a unit chosen on top of the highlighted marker, so that both states exist when the
    // editor closes.
    tapEntry("widgetSoldier_Group 2");
    // Half a second is too short for the squad to arrive, so it is still on its way when the
    // editor is left.
    game->advanceSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(leaveUnsaved());
    EXPECT_EQ(editor(), nullptr);
    // The world can also be reached through a static accessor, which must not keep pointing at the
    // closed editor's world.
    EXPECT_EQ(RkBattleWorld::getCurrWorld(), nullptr);
    // Lets frames run without the editor, so that anything still scheduled from it would show up
    // before the idle check.
    game->advanceSeconds(1.0);
    game->assertIdle();
}

}  // namespace
