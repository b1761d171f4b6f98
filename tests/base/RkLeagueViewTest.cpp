#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/online/RkViewFightModeSelect.h"
#include "Classes/online/RkViewLeagueSelect.h"
#include "Classes/online/RkWidgetLegionLsPeopleItem.h"
#include "Classes/online/RkWidgetPVPMapSelectItem.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "server/GameServer.h"
#include "server/JsonText.h"
#include "tests/base/RkLeagueHomeTest.h"

namespace {

// The league view reached through the fight-mode page's "season" card, on
// the sample data set and the stand-in server's league fixture (16
// stand-ins in the first war zone); the battle choice view is a stand-in
// view that records what it was made for.
class RkLeagueViewTest : public RkLeagueHomeTest {
protected:
    // The arguments of one call to the battle choice creator. A new element is added per call, so
    // the vector's size is the number of times the view was opened.
    struct Made {
        int battleKind;
        int pvpMapId;
    };

    // The creator is installed before the league view opens, so the real battle choice is not
    // built. It captures this fixture and writes to made, which therefore has to outlive the view.
    void reachLeague() {
        reachHome();
        RkMainUIOpeners::setBattleChoiceCreator([this](int kind, int mapId) -> RkViewBase* {
            made.push_back({kind, mapId});
            return RkHomeTestView::create(false);
        });
        ASSERT_NO_FATAL_FAILURE(openLeague());
    }
    // Collects the cells in the order of the container's children, which the tests use as grid
    // order: index 0 is cell 1. Children of other types are skipped, and a missing scroll view
    // gives an empty vector.
    std::vector<RkWidgetLegionLsPeopleItem*> cells(const char* viewName) const {
        std::vector<RkWidgetLegionLsPeopleItem*> out;
        auto* view = dynamic_cast<engine::ui::ScrollView*>(
            RkUILayout::findInChildByName(league(), viewName));
        if (!view) return out;
        for (engine::Node* child : view->innerContainer()->children()) {
            if (auto* cell = dynamic_cast<RkWidgetLegionLsPeopleItem*>(child)) out.push_back(cell);
        }
        return out;
    }
    engine::ui::ListView* mapList() const {
        return dynamic_cast<engine::ui::ListView*>(
            RkUILayout::findInChildByName(league(), "lstMap"));
    }
    // Cards are numbered from 1. Gives null when there is no such card or the node is of another
    // type.
    RkWidgetPVPMapSelectItem* card(int n) const {
        return dynamic_cast<RkWidgetPVPMapSelectItem*>(
            game->findNode("widgetMap_" + std::to_string(n)));
    }
    // Taps an opponent and waits for its maps and their records.
    void chooseOpponent(const std::string& cell) {
        // Counted before the tap, so that a request from an earlier call is not taken for the one
        // this tap causes.
        const size_t before = game->server()->requests().ofType(300012).size();
        tapAndWait(cell);
        ASSERT_TRUE(game->waitForReplies(RkViewLeagueSelect::kOpponentMapsType));
        // The maps' reply sets off a further request, so waiting for that reply is not enough. A
        // count above the old one shows the request has gone out, and an idle network shows its
        // answer is in.
        ASSERT_TRUE(game->waitUntil([&] {
            return game->server()->requests().ofType(300012).size() >= before + 1 &&
                   RkGameHarness::networkIdle();
        }));
        game->advanceSeconds(1.0);
        ASSERT_TRUE(waitForInput());
    }
    // A zone ranking of n stand-ins, all in the big list.
    void answerZoneWith(int people) {
        // Builds one object per person, ranked from 1, with a comma in front of all but the first:
        // two people give p1, then a comma and p2.
        std::string list;
        for (int i = 1; i <= people; ++i) {
            list += std::string(i > 1 ? "," : "") + R"({"user_id":"p)" + std::to_string(i) +
                    R"(","userName":"P","ranking":)" + std::to_string(i) +
                    R"(,"legionName":"L","icon":""})";
        }
        const std::string text =
            R"({"code":1,"msg":"","giveLstConSmall":[],"giveLstConBig":[)" + list + "]}";
        // The handler runs after this function has returned, so it holds its own copy of the text.
        // It has to be set before the league view opens and asks for its ranking.
        game->server()->registerHandler(
            RkViewLeagueSelect::kZoneRankingType,
            [text](MessageContext&) { return ServerReply::withText(text); });
    }
    // The zone's list drawn again, as a refresh's reply draws it, while a
    // request of the view is still under way.
    void redrawZone() {
        // Feeds the view's reply handler directly, without a request, so the redraw happens at a
        // chosen moment and leaves the request counts alone. The list holds one new person, so an
        // opponent tapped earlier is no longer in it.
        rapidjson::Document value;
        json_text::parse(R"({"code":1,"giveLstConSmall":[],"giveLstConBig":[)"
                         R"({"user_id":"rival_new","userName":"New","ranking":1,)"
                         R"("legionName":"L","icon":""}]})",
                         value);
        league()->onNetCallGetZqOpponentsEvent(value);
    }
    static RkPVPData* pvp() { return RkUserData::getRkUserData()->pvp.getObject(); }

    // Belongs to the test object, not to the game, so tests that call TearDown() and SetUp()
    // themselves have to clear it.
    std::vector<Made> made;
};

TEST_F(RkLeagueViewTest, TheViewStartsOnTheFirstWarZoneWithItsRankingInRowsOfSeven) {
    ASSERT_NO_FATAL_FAILURE(reachLeague());
    ASSERT_NE(league()->getCurrZone(), nullptr);
    EXPECT_EQ(league()->getCurrZone()->id.get(), 1);
    EXPECT_EQ(league()->content.get(), RkViewLeagueSelect::kContentZone);
    const auto zoneCells = cells("svCgsUser");
    ASSERT_EQ(zoneCells.size(), 21u);  // 16 stand-ins, whole rows of 7
    EXPECT_EQ(zoneCells[0]->name(), "widgetCgs_1");
    EXPECT_EQ(zoneCells[15]->name(), "widgetCgs_16");
    // Cells after the last person exist to fill the row and hold no person.
    EXPECT_EQ(zoneCells[16]->person.get(), nullptr);
    // Columns are 139 apart: index 6 is the seventh and last cell of the first row at x = 834, and
    // index 7 starts the second row at 0.
    EXPECT_EQ(zoneCells[6]->position().x, 6 * 139.f);
    EXPECT_EQ(zoneCells[7]->position().x, 0.f);
    // Rows are 155 apart. The difference is positive because y grows upwards and the first row is
    // on top.
    EXPECT_EQ(zoneCells[0]->position().y - zoneCells[7]->position().y, 155.f);
    EXPECT_EQ(game->textOf("widgetCgs_1/txtName"), "Falcon");
    EXPECT_EQ(game->textOf("widgetCgs_1/txtLegion"), "Iron Wolves");
    // The text in brackets is the person's rank.
    EXPECT_EQ(game->textOf("widgetCgs_1/txtId"), "(1)");
    // Legions are shared by name within the list.
    EXPECT_EQ(zoneCells[0]->person.get()->getLegion(), zoneCells[3]->person.get()->getLegion());
    game->assertIdle();
}

TEST_F(RkLeagueViewTest, TheGridHasAtLeastTwoRowsAndWholeRows) {
    // The number of cells is the people divided by 7, rounded up, but at least 2 rows: 6 people
    // need one row and still get 14 cells, 14 fill two rows exactly, and 15 start a third, which
    // makes 21.
    const struct {
        int people;
        size_t cells;
    } cases[] = {{1, 14}, {6, 14}, {14, 14}, {15, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.people);
        // The loop variable is a reference, so its address tells the first case apart. That case
        // uses the game the fixture has already set up, and the later ones start a fresh one.
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
            made.clear();
        }
        // Repeated for every case, because the handler was set on the previous game's server.
        answerZoneWith(c.people);
        ASSERT_NO_FATAL_FAILURE(reachLeague());
        const auto drawn = cells("svCgsUser");
        ASSERT_EQ(drawn.size(), c.cells);
        // Index 7 is in range even for one person, thanks to the minimum of two rows.
        EXPECT_EQ(drawn[7]->position().x, 0.f);
        // Filler cells have no person, so this count must equal the people sent, however many
        // cells were drawn.
        int named = 0;
        for (RkWidgetLegionLsPeopleItem* cell : drawn) named += cell->person.get() ? 1 : 0;
        EXPECT_EQ(named, c.people);
        game->assertIdle();
    }
}

TEST_F(RkLeagueViewTest, AHeadPictureNamedByAnotherPlayerIsOnlyABarePictureName) {
    game->server()->registerHandler(RkViewLeagueSelect::kZoneRankingType, [](MessageContext&) {
        // The people are in the small list here and the big one is empty, and they still fill the
        // grid from its first cell.
        return ServerReply::withText(
            R"({"code":1,"msg":"","giveLstConBig":[],"giveLstConSmall":[)"
            R"({"user_id":"a","userName":"A","ranking":1,"legionName":"L","icon":"","peopleIcon":"3.png"},)"
            R"({"user_id":"b","userName":"B","ranking":2,"legionName":"L","icon":"","peopleIcon":"../../user.xml"},)"
            R"({"user_id":"c","userName":"C","ranking":3,"legionName":"L","icon":"","peopleIcon":"/etc/x.png"},)"
            R"({"user_id":"d","userName":"D","ranking":4,"legionName":"L","icon":"","peopleIcon":"..png"}]})");
    });
    ASSERT_NO_FATAL_FAILURE(reachLeague());
    // A plain file name is kept and looked up in the head folder. Names with a slash or two dots
    // are not used at all, and the picture falls back to 1.png.
    const char* const expected[] = {"image/jt_head/3.png", "image/jt_head/1.png",
                                    "image/jt_head/1.png", "image/jt_head/1.png"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Cells count from 1, so expected[i] belongs to cell i + 1.
        auto* head = dynamic_cast<engine::ui::ImageView*>(
            game->findNode("widgetCgs_" + std::to_string(i + 1) + "/imgHead"));
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->texturePath(), expected[i]);
    }
    game->assertIdle();
}

TEST_F(RkLeagueViewTest, AnOpponentsMapsAreListedWithTheFirstSelectedAndTheirOwnCounts) {
    ASSERT_NO_FATAL_FAILURE(reachLeague());
    // A won and a lost fight on the first map, as the result panel reports
    // them.
    game->server()->withAccount("pilot_01", [](PlayerAccount& account) {
        account.battleState.SetObject();
        // The parsed document owns its memory and ends with this lambda, so its content is copied
        // with the account's allocator and not just assigned.
        rapidjson::Document state;
        // Three results, all on map 1, count as 2 won and 1 lost on the first card and leave the
        // second at zero. None of the rivals is the opponent chosen below, so the counts go by map
        // and not by rival.
        json_text::parse(R"({"pvpResults":[{"id":0,"map_id":1,"rival":"a","outcome":2},)"
                         R"({"id":0,"map_id":1,"rival":"b","outcome":0},)"
                         R"({"id":0,"map_id":1,"rival":"c","outcome":1}]})",
                         state);
        account.battleState.CopyFrom(state, account.battleState.GetAllocator());
        return true;
    });
    // Comes after the account was changed, because the records are fetched when an opponent is
    // chosen.
    ASSERT_NO_FATAL_FAILURE(chooseOpponent("widgetCgs_1"));
    EXPECT_EQ(league()->content.get(), RkViewLeagueSelect::kContentOpponentMaps);
    ASSERT_NE(league()->getChosenOpponent(), nullptr);
    EXPECT_EQ(league()->getChosenOpponent()->userId.get().text, "rival_falcon");
    ASSERT_NE(card(1), nullptr);
    ASSERT_NE(card(2), nullptr);
    EXPECT_EQ(game->textOf("widgetMap_1/bmFontName"), "Outpost 1");
    // The first card is selected at once; the counts are each card's own.
    EXPECT_EQ(league()->getChosenMapCard(), card(1));
    EXPECT_TRUE(card(1)->selected.get());
    EXPECT_FALSE(card(2)->selected.get());
    // Selection also shows in the card's picture, not just in its flag.
    auto* top = dynamic_cast<engine::ui::ImageView*>(game->findNode("widgetMap_1/imgBgTop"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->texturePath(), "image/background/bg_pvp_map_item_top_select.png");
    EXPECT_EQ(game->textOf("widgetMap_1/txtWinCount"), "2");
    EXPECT_EQ(game->textOf("widgetMap_1/txtFailCount"), "1");
    EXPECT_EQ(game->textOf("widgetMap_2/txtWinCount"), "0");
    EXPECT_EQ(game->textOf("widgetMap_2/txtFailCount"), "0");
    // Two cards: no bounce, as wide as the cards and the margin between.
    engine::ui::ListView* list = mapList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isBounceEnabled());
    // Two cards have one gap between them, hence two card widths and a single margin.
    EXPECT_EQ(list->contentSize().width, 2 * card(1)->contentSize().width + list->itemsMargin());
    // Tapping the second selects it alone.
    tapAndWait("widgetMap_2");
    // Choosing the second card has to clear the first one's flag, so that one card is selected at
    // a time.
    EXPECT_EQ(league()->getChosenMapCard(), card(2));
    EXPECT_FALSE(card(1)->selected.get());
    // Taps on people are ignored while the maps are shown.
    league()->onClickPeopleItemEvent(nullptr);
    EXPECT_EQ(league()->content.get(), RkViewLeagueSelect::kContentOpponentMaps);
    game->assertIdle();
}

TEST_F(RkLeagueViewTest, FourMapCardsBounceAndKeepTheListsWidth) {
    // The sample maps twice over, under map ids 3 and 4, for the game and
    // the server alike.
    std::ifstream shipped(std::string(RK_RES_DIR) + "/xml/pvpMap.xml", std::ios::binary);
    std::string maps((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // The 5 is the length of the opening tag, so the position lies just behind it and the block
    // cut out below holds the rows without the tags.
    const size_t open = maps.find("<pvp>") + 5;
    const size_t close = maps.find("</pvp>");
    ASSERT_LT(open, close);
    std::string copies = maps.substr(open, close - open);
    // Gives the copied rows names and ids of their own. Otherwise maps 3 and 4 would repeat the
    // keys of 1 and 2.
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"PVP_MAP_01", "PVP_MAP_03"},
                                                          {"PVP_MAP_02", "PVP_MAP_04"},
                                                          {"lock_id=\"1\"", "lock_id=\"3\""},
                                                          {"lock_id=\"2\"", "lock_id=\"4\""}}) {
        // Replaces the first occurrence in the copied block, so each of these strings has to be
        // present there.
        copies.replace(copies.find(from), from.size(), to);
    }
    // Inserting before the closing tag puts the copies behind the original rows, which gives the
    // table the order 1, 2, 3, 4.
    maps.insert(close, copies);
    game->writeAsset("xml/pvpMap.xml", maps);
    // The server reads a table of its own, and both sides have to know the same four maps.
    game->writeServerData("pvpMap.xml", maps);
    // The ids come in reverse, so cards in the order 1 to 4 prove that the table decides and not
    // the reply.
    game->server()->registerHandler(RkViewLeagueSelect::kOpponentMapsType, [](MessageContext&) {
        return ServerReply::withText(R"({"code":1,"msg":"","map_id":[4,3,2,1]})");
    });
    ASSERT_NO_FATAL_FAILURE(reachLeague());
    ASSERT_NO_FATAL_FAILURE(chooseOpponent("widgetCgs_1"));
    ASSERT_EQ(mapList()->itemCount(), 4u);
    // In table order, the first selected.
    EXPECT_EQ(card(1)->map.get()->lock_id.get(), 1);
    EXPECT_EQ(card(4)->map.get()->lock_id.get(), 4);
    EXPECT_TRUE(card(1)->selected.get());
    // With four cards the list scrolls and keeps its fixed width, while two cards shrink it to
    // fit.
    EXPECT_TRUE(mapList()->isBounceEnabled());
    EXPECT_EQ(mapList()->contentSize().width, 940.f);  // as the layout has it
    game->assertIdle();
}

TEST_F(RkLeagueViewTest, NextCopiesTheLayoutWritesTheBattleAndOpensTheBattleChoiceOverTheView) {
    ASSERT_NO_FATAL_FAILURE(reachLeague());
    ASSERT_NO_FATAL_FAILURE(chooseOpponent("widgetCgs_1"));
    // Needs a selected card, and the first one was selected as soon as the maps arrived.
    tapAndWait("btnNext");
    ASSERT_TRUE(game->waitForReplies(RkViewLeagueSelect::kLayoutType));
    game->advanceSeconds(1.0);
    ASSERT_TRUE(waitForInput());
    // The stand-in's layout of the first map, whole.
    EXPECT_EQ(pvp()->soldier.size(), 3u);
    // Squads, heroes and other objects of the layout go to separate lists of the player's PVP
    // data.
    EXPECT_EQ(pvp()->super.size(), 2u);
    EXPECT_EQ(pvp()->other.size(), 5u);
    RkUserData* user = RkUserData::getRkUserData();
    // The battle is written to the user record, where both name fields get the map's name, and the
    // map id and rival identify whose layout is fought.
    EXPECT_EQ(user->battleMode.get(), 1);
    EXPECT_TRUE(user->isPVP.get());
    EXPECT_EQ(user->currBattleName.get().text, "PVP_MAP_01");
    EXPECT_EQ(user->pvpMapName.get().text, "PVP_MAP_01");
    EXPECT_EQ(user->pvpMapId.get(), 1);
    EXPECT_EQ(user->pvpRival.get().text, "rival_falcon");
    // Opened once, and the size check also guards the element access that follows.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].battleKind, 1);
    EXPECT_EQ(made[0].pvpMapId, 1);
    ASSERT_NE(league()->childView.get(), nullptr);
    EXPECT_EQ(league()->childView.get()->viewType.get(), static_cast<RkViewBaseType>(4));
    // One tap on Next leads to a single layout request.
    EXPECT_EQ(game->server()->requests().ofType(RkViewLeagueSelect::kLayoutType).size(), 1u);

    // Back closes only the battle choice; the league view stays.
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    ASSERT_NE(league(), nullptr);
    EXPECT_EQ(league()->childView.get(), nullptr);
    game->assertIdle();
}

TEST_F(RkLeagueViewTest, RepliesForAListRedrawnMeanwhileChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(reachLeague());
    // The maps of the tapped opponent come after its list was drawn again.
    game->server()->faults().set(RkViewLeagueSelect::kOpponentMapsType,
                                 Fault::delayBy(std::chrono::milliseconds(300), 1));
    // A plain tap, because tapAndWait() could let the delayed reply arrive before the list is
    // redrawn.
    ASSERT_TRUE(game->tap("widgetCgs_1"));
    // One frame lets the tap take effect and send the request, far less time than the delay of 300
    // ms.
    game->advanceFrames(1);
    redrawZone();
    // The redraw replaced the people, so the opponent the request was made for is no longer
    // chosen, and the reply has nothing to belong to.
    EXPECT_EQ(league()->getChosenOpponent(), nullptr);
    ASSERT_TRUE(game->waitForReplies(RkViewLeagueSelect::kOpponentMapsType));
    game->advanceSeconds(1.0);
    // The maps did arrive, but no card may be made from them.
    EXPECT_EQ(mapList()->itemCount(), 0u);
    EXPECT_EQ(league()->getChosenMapCard(), nullptr);

    // The same for a layout: the record and the battle stay as they were.
    TearDown();
    // The second half needs a fresh game, with neither the redrawn list nor the request counts of
    // the first.
    SetUp();
    made.clear();
    ASSERT_NO_FATAL_FAILURE(reachLeague());
    ASSERT_NO_FATAL_FAILURE(chooseOpponent("widgetCgs_2"));
    // Set after the opponent's maps are in, so that it is the layout alone that comes late.
    game->server()->faults().set(RkViewLeagueSelect::kLayoutType,
                                 Fault::delayBy(std::chrono::milliseconds(300), 1));
    ASSERT_TRUE(game->tap("btnNext"));
    game->advanceFrames(1);
    // A second tap while the layout is on its way asks for nothing more.
    league()->onClickNextEvent(nullptr, engine::ui::TouchEventType::Ended);
    redrawZone();
    ASSERT_TRUE(game->waitForReplies(RkViewLeagueSelect::kLayoutType));
    game->advanceSeconds(1.0);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(game->server()->requests().ofType(RkViewLeagueSelect::kLayoutType).size(), 1u);
    // The sizes are unsigned, so a sum of 0 means that all three lists are empty and nothing of
    // the late layout was copied.
    EXPECT_EQ(pvp()->soldier.size() + pvp()->super.size() + pvp()->other.size(), 0u);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(league()->childView.get(), nullptr);
    EXPECT_EQ(league()->startFlag.get(), 0);
    game->assertIdle();
}

TEST_F(RkLeagueViewTest, SeasonsAreAskedForOnceAndThePickerChangesTheSeason) {
    ASSERT_NO_FATAL_FAILURE(reachLeague());
    tapAndWait("btnLs");
    ASSERT_TRUE(game->waitForReplies(RkViewLeagueSelect::kSeasonRankingType));
    game->advanceSeconds(1.0);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(league()->content.get(), RkViewLeagueSelect::kContentLeague);
    ASSERT_NE(league()->getCurrSeason(), nullptr);
    // The season shown first is number 3, and the user record takes its id for the battle, as
    // checked below.
    EXPECT_EQ(league()->getCurrSeason()->seasonId.get(), 3);
    EXPECT_EQ(game->textOf("txtSeasonName"), "Spring Campaign");
    EXPECT_EQ(RkUserData::getRkUserData()->pvpBattleId.get(), 3);
    // 19 people need three rows of seven, so two of the 21 cells are fillers.
    EXPECT_EQ(cells("svLsUser").size(), 21u);  // all 19 stand-ins
    EXPECT_EQ(cells("svLsUser")[0]->name(), "widgetLs_1");

    // Back to the war zone and to the league again: the seasons are known.
    tapAndWait("btnCgs");
    game->advanceSeconds(1.0);
    tapAndWait("btnLs");
    game->advanceSeconds(1.0);
    // The second visit must send neither request again, so both counts still stand at 1.
    EXPECT_EQ(game->server()->requests().ofType(RkViewLeagueSelect::kSeasonsType).size(), 1u);
    EXPECT_EQ(game->server()->requests().ofType(RkViewLeagueSelect::kSeasonRankingType).size(), 1u);

    tapAndWait("btnChangeLs");
    ASSERT_NE(game->findNode("DialogZQSelect"), nullptr);
    EXPECT_EQ(game->textOf("DialogZQSelect/bmFontTitle"), "Choose a season");
    EXPECT_EQ(game->textOf("widget_2/txtName"), "Winter Campaign");
    tapAndWait("widget_2");
    // Waits for two replies in all, since the ranking of the first season already counts as one.
    ASSERT_TRUE(game->waitForReplies(RkViewLeagueSelect::kSeasonRankingType, 2));
    // The dialog needs a moment to go away after the choice before its absence can be checked.
    game->advanceFrames(2);
    EXPECT_EQ(game->findNode("DialogZQSelect"), nullptr);
    EXPECT_EQ(league()->getCurrSeason()->seasonId.get(), 2);
    EXPECT_EQ(game->textOf("txtSeasonName"), "Winter Campaign");
    const auto asked = game->server()->requests().ofType(RkViewLeagueSelect::kSeasonRankingType);
    // The new ranking must be asked for by the chosen season's id, not by its place in the list.
    EXPECT_NE(asked.back().field("msg")->find("\"season_id\":2"), std::string::npos);
    game->assertIdle();
}

TEST_F(RkLeagueViewTest, WithoutAnOwnMapsListTheContentStaysEmptyAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(reachLeague());
    // Removed after the league view is open and before the button is tapped, so the view finds no
    // creator when it needs one.
    RkViewLeagueSelect::setOwnMapsCreator(nullptr);
    // Drops earlier log lines, so that the message found below must come from this tap.
    engine::LogCapture::clear();
    tapAndWait("btnMapSet");
    game->advanceSeconds(1.0);
    EXPECT_EQ(league()->content.get(), RkViewLeagueSelect::kContentOwnMaps);
    EXPECT_TRUE(engine::LogCapture::contains("league: no own-maps list to show"));
    // The view does switch: the ranking grid is gone even though there is nothing to put in its
    // place.
    EXPECT_EQ(game->findNode("widgetCgs_1"), nullptr);
    game->assertIdle();
}

}  // namespace
