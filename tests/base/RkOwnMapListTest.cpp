#include <string>

#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkUserData.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "tests/base/RkOwnMapListTest.h"

namespace {

TEST_F(RkOwnMapListTest, EveryMapIsACardWithItsOwnCountsAndNoRecordShowsNone) {
    // One fight for each of the outcomes 0, 1 and 2, all on map 1, must show as two wins and one
    // loss there. Map 2 has no fight, so both its counts are 0.
    ASSERT_NO_FATAL_FAILURE(reachOwnMaps(R"([{"id":0,"map_id":1,"rival":"a","outcome":2},)"
                                         R"({"id":0,"map_id":1,"rival":"b","outcome":0},)"
                                         R"({"id":0,"map_id":1,"rival":"c","outcome":1}])"));
    EXPECT_EQ(game->server()->requests().ofType(RkViewPVPEditorMapSelect::kRecordType).size(), 1u);
    ASSERT_NE(card("PVP_MAP_01"), nullptr);
    ASSERT_NE(card("PVP_MAP_02"), nullptr);
    EXPECT_EQ(game->textOf("widgetPVPMap_PVP_MAP_01/bmFontName"), "Outpost 1(PVP)");
    auto* picture =
        dynamic_cast<engine::ui::ImageView*>(game->findNode("widgetPVPMap_PVP_MAP_02/imgMap"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texturePath(), "image/map_small/map_02.png");
    EXPECT_EQ(game->textOf("widgetPVPMap_PVP_MAP_01/txtWinCount"), "2");
    EXPECT_EQ(game->textOf("widgetPVPMap_PVP_MAP_01/txtFailCount"), "1");
    EXPECT_EQ(game->textOf("widgetPVPMap_PVP_MAP_02/txtWinCount"), "0");
    EXPECT_EQ(game->textOf("widgetPVPMap_PVP_MAP_02/txtFailCount"), "0");
    // Two cards: the list stands still, as wide as the cards and the margin.
    engine::ui::ListView* list = nullptr;
    // Climbs from the card to the nearest list above it, so the check does not rely on the list's
    // node name.
    for (engine::Node* up = card("PVP_MAP_01"); up && !list; up = up->parent())
        list = dynamic_cast<engine::ui::ListView*>(up);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemCount(), 2u);
    EXPECT_FALSE(list->isBounceEnabled());
    // Two cards have one gap between them, so the margin counts once.
    EXPECT_EQ(list->contentSize().width,
              2 * card("PVP_MAP_01")->contentSize().width + list->itemsMargin());
    game->assertIdle();
}

TEST_F(RkOwnMapListTest, TheFirstRecordOfAMapStands) {
    // Two records name map 2, first with 4 and 5, then with 9 and 9. The card must show 4 and 5: a
    // later record neither replaces the first nor adds to it, which would give 13 and 14.
    game->server()->registerHandler(RkViewPVPEditorMapSelect::kRecordType, [](MessageContext&) {
        return ServerReply::withText(R"({"code":1,"msg":"","lstAllRecord":[)"
                                     R"({"map_id":2,"win":4,"lose":5},)"
                                     R"({"map_id":2,"win":9,"lose":9}]})");
    });
    ASSERT_NO_FATAL_FAILURE(reachOwnMaps());
    EXPECT_EQ(game->textOf("widgetPVPMap_PVP_MAP_02/txtWinCount"), "4");
    EXPECT_EQ(game->textOf("widgetPVPMap_PVP_MAP_02/txtFailCount"), "5");
    EXPECT_EQ(game->textOf("widgetPVPMap_PVP_MAP_01/txtWinCount"), "0");
    game->assertIdle();
}

TEST_F(RkOwnMapListTest, ARefusedRecordShowsItsMessageAndListsNoMaps) {
    // Code 0 refuses the request. It is still a reply, so the wait in reachOwnMaps() is met and
    // the test can go on to look for the notice.
    game->server()->registerHandler(RkViewPVPEditorMapSelect::kRecordType, [](MessageContext&) {
        return ServerReply::withText(R"({"code":0,"msg":"Records are resting"})");
    });
    ASSERT_NO_FATAL_FAILURE(reachOwnMaps());
    EXPECT_EQ(card("PVP_MAP_01"), nullptr);
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "Records are resting");
    game->assertIdle();
}

TEST_F(RkOwnMapListTest, StartOpensTheEditorOnThatMapWhichAsksForTheOwnLayout) {
    ASSERT_NO_FATAL_FAILURE(openEditor("PVP_MAP_02"));
    RkUserData* user = RkUserData::getRkUserData();
    EXPECT_EQ(user->currBattleName.get().text, "PVP_MAP_02");
    EXPECT_EQ(user->pvpMapName.get().text, "PVP_MAP_02");
    ASSERT_NE(editor()->getMap(), nullptr);
    EXPECT_EQ(editor()->getMap()->name.getString(), "PVP_MAP_02");
    // The editor's own world on that map, in editor mode, on "svMap".
    RkBattleWorld* world = editor()->getWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(RkBattleWorld::getCurrWorld(), world);
    EXPECT_EQ(world->worldMode.get(), RkBattleWorld::kModeEditor);
    EXPECT_EQ(world->getBattleItem(), editor()->getMap());
    EXPECT_EQ(world->getMapView(), game->findNode("svMap"));
    // A world built on the wrong map would show here: map 2 allows four mines, map 1 only three.
    EXPECT_EQ(world->mapWidth.get(), 2048);
    EXPECT_EQ(world->mineCount.get(), 4);
    EXPECT_TRUE(world->players.empty());
    // Opening the editor asks for the layout exactly once, with the map's number, 2 for
    // PVP_MAP_02, and the player's id.
    const auto asked = game->server()->requests().ofType(RkMainPVPEditorUI::kGetType);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(*asked.back().field("msg"), R"({"map_id":2,"youUser_id":"pilot_01"})");
    game->assertIdle();
}

TEST_F(RkOwnMapListTest, TheConfirmDialogClosesLeavesOrRefusesASaveWithTooFewFlags) {
    ASSERT_NO_FATAL_FAILURE(openEditor());

    // Close keeps the editor.
    tapAndWait("btnBack");
    // The dialog has to be seen first, or the later check that it is gone would prove nothing.
    ASSERT_NE(game->findNode("DialogPVPEditorConfirm"), nullptr);
    tapAndWait("DialogPVPEditorConfirm/btnClose");
    game->advanceSeconds(1.0);
    EXPECT_EQ(game->findNode("DialogPVPEditorConfirm"), nullptr);
    ASSERT_NE(editor(), nullptr);

    // Save with fewer flags than the map asks for sends nothing.
    tapAndWait("btnBack");
    tapAndWait("DialogPVPEditorConfirm/btnSave");
    game->advanceSeconds(0.5);
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "Place every flag of this map before saving");
    // The refusal comes before any message goes out, and the editor stays open so that the missing
    // flag can still be placed.
    EXPECT_EQ(saves(), 0u);
    ASSERT_NE(editor(), nullptr);

    // Back empties the PVP record and goes home unsaved.
    RkPVPData* pvp = RkUserData::getRkUserData()->pvp.getObject();
    // The record is taken while the editor is open, so that it can be checked for being emptied
    // after leaving.
    ASSERT_NE(pvp, nullptr);
    game->advanceSeconds(4.0);
    ASSERT_NO_FATAL_FAILURE(leaveUnsaved());
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(RkBattleWorld::getCurrWorld(), nullptr);
    // The sizes are unsigned, so the sum is 0 only when all three lists are empty.
    EXPECT_EQ(pvp->soldier.size() + pvp->super.size() + pvp->other.size(), 0u);
    EXPECT_EQ(saves(), 0u);
    game->advanceSeconds(1.0);
    game->assertIdle();
}

TEST_F(RkOwnMapListTest, TheFortAndFlagEntriesPlaceOnFreeGroundUntilNoneAreLeft) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    // A new editor: both entries enabled, with the map's limits.
    ASSERT_NE(entry("widgetFort"), nullptr);
    ASSERT_NE(entry("widgetFlag"), nullptr);
    EXPECT_TRUE(entry("widgetFort")->isCanEnabled());
    EXPECT_TRUE(entry("widgetFlag")->isCanEnabled());
    EXPECT_EQ(game->textOf("widgetFort/txtCount"), "2");
    EXPECT_EQ(game->textOf("widgetFlag/txtCount"), "1");
    EXPECT_EQ(game->textOf("widgetFort/bmFontName"), "Fort");
    // The fort entry stands just before the flag entry, which is last. The two swap places further
    // down, when the forts are used up.
    EXPECT_EQ(indexOf("widgetFort"), lastIndex() - 1);

    // A tap with nothing chosen places nothing.
    ASSERT_TRUE(tapMap({1600, 1000}));
    RkBattleWorld* world = editor()->getWorld();
    EXPECT_TRUE(world->getSoldiers().empty());

    tapAndWait("widgetFort/btnClick");
    EXPECT_EQ(editor()->getChosenItem(), entry("widgetFort"));
    // Inside a colour-1 obstacle: the notice, and the choice stays.
    ASSERT_TRUE(tapMap({1000, 950}));
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "Cannot place it there");
    EXPECT_TRUE(world->getSoldiers().empty());
    EXPECT_EQ(editor()->getChosenItem(), entry("widgetFort"));

    // The point that took nothing before takes a fort now that the entry is chosen. One of two is
    // left, so the entry stays chosen and the next tap on the map needs no new tap on the palette.
    ASSERT_TRUE(tapMap({1600, 1000}));
    EXPECT_EQ(world->getSoldiers().size(), 1u);
    EXPECT_EQ(game->textOf("widgetFort/txtCount"), "1");
    ASSERT_TRUE(tapMap({300, 400}));
    EXPECT_EQ(world->getSoldiers().size(), 2u);
    // The last fort: the entry is disabled, the choice goes and the entry
    // moves behind the enabled ones.
    EXPECT_EQ(game->textOf("widgetFort/txtCount"), "0");
    EXPECT_FALSE(entry("widgetFort")->isCanEnabled());
    EXPECT_EQ(entry("widgetFort")->findInChildByName("panContainer")->opacity(), 50);
    EXPECT_EQ(editor()->getChosenItem(), nullptr);
    // Without a palette indexOf() and lastIndex() both give -2. This line would then compare -2
    // with -3 and fail, so the pair cannot pass on a missing list.
    EXPECT_EQ(indexOf("widgetFlag"), lastIndex() - 1);
    EXPECT_EQ(indexOf("widgetFort"), lastIndex());
    ASSERT_TRUE(tapMap({500, 500}));
    // Still two: no entry is chosen any more, so the tap places nothing.
    EXPECT_EQ(world->getSoldiers().size(), 2u);
    // A disabled entry cannot be chosen.
    tapAndWait("widgetFort/btnClick");
    EXPECT_EQ(editor()->getChosenItem(), nullptr);

    // The flag entry chosen and dropped again.
    tapAndWait("widgetFlag/btnClick");
    EXPECT_EQ(editor()->getChosenItem(), entry("widgetFlag"));
    // A tap on the entry already chosen drops the choice, so code that places several objects in a
    // row must not tap it again.
    tapAndWait("widgetFlag/btnClick");
    EXPECT_EQ(editor()->getChosenItem(), nullptr);
    game->assertIdle();
}

TEST_F(RkOwnMapListTest, AGoodSaveSendsTheLayoutInItsKeyOrderKeepsItAndGoesHome) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    tapAndWait("widgetFort/btnClick");
    ASSERT_TRUE(tapMap({1600, 1000}));
    tapAndWait("widgetFlag/btnClick");
    ASSERT_TRUE(tapMap({1800, 1000}));
    EXPECT_EQ(editor()->placedFlagCount(), 1);
    // The flag is the editor's, not a layout element of the player record.
    EXPECT_EQ(RkUserData::getRkUserData()->pvp.getObject()->other.size(), 0u);
    RkBattleWorld* world = editor()->getWorld();
    // The expected text is built from where the world put the two objects, not from the tapped
    // points. The casts below cut off fractions, so 1600.9 would be written as 1600.
    const engine::Vec2 fort = world->getSoldiers().front()->occupyPoint;
    const engine::Vec2 flag = world->otherObjects.back()->getMapPosition();
    // The text is compared whole, so the order of the keys counts and the empty lists must be
    // there too. A fort's name is its facing, 1 when newly placed, while a flag's name is empty.
    const std::string expected =
        std::string(R"({"battle_id":1,"soldiers":[],"remove_supers":[],"supers":[],"tanks":[],)") +
        R"("bunker":[{"point":")" + std::to_string(static_cast<int>(fort.x)) + "," +
        std::to_string(static_cast<int>(fort.y)) + R"(","name":"1"}],"mines":[],)" +
        R"("flags":[{"point":")" + std::to_string(static_cast<int>(flag.x)) + "," +
        std::to_string(static_cast<int>(flag.y)) + R"(","name":""}]})";
    EXPECT_EQ(editor()->saveText(), expected);

    ASSERT_NO_FATAL_FAILURE(saveAndGoHome());
    const auto sent = game->server()->requests().ofType(RkMainPVPEditorUI::kSaveType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent.back().field("msg"), expected);
    // The stand-in keeps it.
    const std::string kept = keptCombat();
    // In the kept form all objects share one list, where type 3 is the fort and type 4 the flag.
    EXPECT_NE(kept.find(R"("type":3,)"), std::string::npos) << kept;
    EXPECT_NE(kept.find(R"("type":4,)"), std::string::npos) << kept;
    EXPECT_EQ(RkBattleWorld::getCurrWorld(), nullptr);
    game->advanceSeconds(1.0);
    game->assertIdle();

    // The next editor on that map places it again.
    ASSERT_NO_FATAL_FAILURE(openMapList(2));
    ASSERT_NO_FATAL_FAILURE(openEditorOn("PVP_MAP_01"));
    // One fort of two and the only flag are back, so the counts below are 1 and 0 and the flag
    // entry is disabled.
    EXPECT_EQ(editor()->getWorld()->getSoldiers().size(), 1u);
    EXPECT_EQ(editor()->placedFlagCount(), 1);
    EXPECT_EQ(game->textOf("widgetFort/txtCount"), "1");
    EXPECT_EQ(game->textOf("widgetFlag/txtCount"), "0");
    EXPECT_FALSE(entry("widgetFlag")->isCanEnabled());
    // A layout loaded and not changed gives the same text again, so nothing shifts or gets lost on
    // the way through the server.
    EXPECT_EQ(editor()->saveText(), expected);
    game->assertIdle();
}

TEST_F(RkOwnMapListTest, ASavedLayoutIsBoundedByTheMapBeforeItIsPlaced) {
    // Map 1 allows two forts, one flag and three mines.
    game->server()->registerHandler(RkMainPVPEditorUI::kGetType, [](MessageContext&) {
        // Of the five forts, those placed face 2 and 4. Facing 7 and the point at x 9000 are left
        // out, and facing 1 comes when both forts are used. Rejected records do not count against
        // the limit, or facing 4 would find no room. The second flag is one too many. Of the
        // mines, the one at x 9000 goes, the next three stay, and the one at 1200,900 is over the
        // limit.
        return ServerReply::withText(
            R"({"code":1,"msg":"","soldiersARR":[],"supersARR":[],"lstCombat":[)"
            R"({"type":3,"coordinates":"1600,1000","fighters_id":"7"},)"
            R"({"type":3,"coordinates":"9000,1000","fighters_id":"2"},)"
            R"({"type":3,"coordinates":"1600,1000","fighters_id":"2"},)"
            R"({"type":3,"coordinates":"300,400","fighters_id":"4"},)"
            R"({"type":3,"coordinates":"500,500","fighters_id":"1"},)"
            R"({"type":4,"coordinates":"1800,1000","fighters_id":""},)"
            R"({"type":4,"coordinates":"1850,1000","fighters_id":""},)"
            R"({"type":2,"coordinates":"9000,900","fighters_id":""},)"
            R"({"type":2,"coordinates":"1500,900","fighters_id":""},)"
            R"({"type":2,"coordinates":"1400,900","fighters_id":""},)"
            R"({"type":2,"coordinates":"1300,900","fighters_id":""},)"
            R"({"type":2,"coordinates":"1200,900","fighters_id":""}]})");
    });
    ASSERT_NO_FATAL_FAILURE(openEditor());
    RkBattleWorld* world = editor()->getWorld();
    // Stops the test on a wrong count, as the next lines index into the list.
    ASSERT_EQ(world->getSoldiers().size(), 2u);
    EXPECT_EQ(world->getSoldiers()[0]->getPlayers().front()->getDirection(), 2);
    EXPECT_EQ(world->getSoldiers()[1]->getPlayers().front()->getDirection(), 4);
    EXPECT_EQ(editor()->placedFlagCount(), 1);
    EXPECT_EQ(game->textOf("widgetFort/txtCount"), "0");
    EXPECT_EQ(game->textOf("widgetFlag/txtCount"), "0");
    // Both used up: behind the boundary, after the unit entries.
    EXPECT_FALSE(entry("widgetFort")->isCanEnabled());
    EXPECT_FALSE(entry("widgetFlag")->isCanEnabled());
    // The two entries may stand in either order in the last two places. With a last index of 6 the
    // sum is 5 + 6 = 11, which is 2 * 6 - 1.
    EXPECT_EQ(indexOf("widgetFort") + indexOf("widgetFlag"), 2 * lastIndex() - 1);
    // The mines the map allows, and the count stays at 0.
    EXPECT_EQ(world->mineCount.get(), 0);
    EXPECT_NE(editor()->saveText().find(R"("mines":[{"point":"1500,900","name":""},)"
                                        R"({"point":"1400,900","name":""},)"
                                        R"({"point":"1300,900","name":""}],)"),
              std::string::npos)
        << editor()->saveText();
    game->assertIdle();
}

}  // namespace
