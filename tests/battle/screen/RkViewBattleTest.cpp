/*
 * Plays the way from the home screen through the battle choice into a battle and back, against the
 * test server, for campaign, instance and PVP battles. openChoice, openTroopPage and pick follow
 * the player's taps in that order; enterWithEverything joins them, and fightToTheEnd carries on to
 * the result panel. The player data singleton holds the chosen battle, the line-up and the
 * supplies, so tests prepare it before the page or the button press that reads it. Results are
 * checked on the screen, in the player data and in the requests the server received. Most tests
 * end by checking that the touch lock is back at zero, since a lock left behind would block input.
 */
#include <string>
#include <vector>

#include "Classes/base/RkHoldPreview.h"
#include "Classes/base/RkHomeScene.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/battle/screen/RkBattleScene.h"
#include "Classes/battle/screen/RkViewBattle.h"
#include "Classes/battle/screen/RkViewBattleReport.h"
#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/battle/screen/RkWidgetBattleMap.h"
#include "Classes/battle/screen/RkWidgetSoldierFightItem.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkUserBattle.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkQuickShop.h"
#include "Classes/online/RkViewFightModeSelect.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "engine/ui/ListView.h"
#include "server/GameServer.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

// The battle choice as the player reaches it: home, the battle button, the
// fight-mode page's campaign card, on the shipped sample data with the
// stand-in server's starting player.
class RkViewBattleTest : public RkSampleHomeTest {
protected:
    // `card` names the card on the fight-mode page: "battle" leads to the campaign, "teach" to the
    // instances. The page's own request must be answered before the card is tapped. A failed
    // ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    void openChoice(const char* card = "battle") {
        reachHome();
        openView("btnBattle");
        ASSERT_TRUE(game->waitForReplies(RkViewFightModeSelect::kLegionPostType));
        game->advanceFrames(1);
        tapAndWait(std::string(card) + "/btnStart");
        game->advanceSeconds(1.0);
        ASSERT_TRUE(waitForInput());
        ASSERT_NE(view(), nullptr);
    }
    // Follows the chain from the home scene to the choice page on each call and gives null when a
    // link is missing, for example once the battle scene has replaced home. It does not find a PVP
    // choice, which is added straight to the running scene.
    RkViewBattle* view() const {
        auto* page = home() ? dynamic_cast<RkViewFightModeSelect*>(home()->getCurrView()) : nullptr;
        return page ? dynamic_cast<RkViewBattle*>(page->childView.get()) : nullptr;
    }
    // The group is tapped before the battle. The path with the row's name picks the start button
    // of that row, as other rows have a button of the same name.
    void openTroopPage(const std::string& group, const std::string& battle) {
        tapAndWait(group);
        tapAndWait("widgetBattle_" + battle + "/btnStart");
        game->advanceSeconds(0.5);
        ASSERT_TRUE(waitForInput());
        ASSERT_EQ(view()->viewType.get(), RkViewBattle::kTroopPage);
    }
    RkUserSoldierFighting* lineUp() const {
        return RkUserData::getRkUserData()->soldier_fighting.getObject();
    }
    // Set by openPvpChoice, for the view that view() cannot reach.
    RkViewBattle* pvpView = nullptr;
    // These are the player's own units and not the copies in the line-up. Renaming one, or reading
    // its `tempId`, acts on the original.
    std::vector<RkUserSoldier*> usableSquads() const {
        std::vector<RkUserSoldier*> squads;
        RkUserData::getRkUserData()->getCanUseUserSoldiers(squads, false);
        return squads;
    }
    void pick(const std::string& card) { tapAndWait(card); }
    // The campaign tab sits under the home screen's back bar in the sample
    // layout, so its handler is called as the tap would.
    void backToCampaignTab() {
        view()->onClickBattleEvent(game->findNode("ViewBattle/btnBattle"),
                                   engine::ui::TouchEventType::Ended);
        game->advanceFrames(1);
        EXPECT_TRUE(waitForInput());
    }
    // Picks every squad and hero on the troop page and enters the battle.
    void enterWithEverything(const std::string& group, const std::string& battle) {
        ASSERT_NO_FATAL_FAILURE(openChoice());
        ASSERT_NO_FATAL_FAILURE(openTroopPage(group, battle));
        for (RkUserSoldier* squad : usableSquads())
            pick("widgetSoldier_" + squad->name.getString());
        tapAndWait("btnSuper");
        // Hero cards are numbered from 1 without a gap, so the loop ends at the first number that
        // has no card. It runs after the tap on btnSuper, which brings up the hero cards.
        for (int i = 1; game->findNode("widgetSoldier_" + std::to_string(i)); ++i)
            pick("widgetSoldier_" + std::to_string(i));
        tapAndWait("btnStartFighting");
        ASSERT_TRUE(game->waitForReplies(RkViewBattle::kEnterBattleType));
        game->advanceSeconds(1.5);
        ASSERT_EQ(RkGameSceneBase::getSceneId(), RkBattleScene::kSceneId);
    }
    // Deploys the whole line-up and lets the battle run until the result
    // panel has its reply.
    void fightToTheEnd(double maxSeconds, int replyType = RkViewBattleResult::kExitBattleType) {
        tapAndWait("btnAllPlayed");
        // Advances one second at a time and stops as soon as the panel is there. `maxSeconds` is
        // only a ceiling: a battle that does not end by then fails at the assertion below and does
        // not hang the run.
        for (double t = 0; t < maxSeconds && !RkViewBattleResult::getCurrRkViewBattleResult();
             t += 1.0)
            game->advanceSeconds(1.0);
        ASSERT_NE(RkViewBattleResult::getCurrRkViewBattleResult(), nullptr);
        ASSERT_TRUE(game->waitForReplies(replyType));
        game->advanceSeconds(1.0);
    }
    // The battle choice as the league view opens it for a PVP map, with the
    // league's choices already in the player state.
    void openPvpChoice(int mapId) {
        reachHome();
        RkUserData* user = RkUserData::getRkUserData();
        // The choices go into the player data before the view is created and loaded, so the view
        // finds them when it opens.
        user->pvpMapName.set(RkStringStruct("PVP_MAP_01"));
        user->pvpMapId.set(mapId);
        user->pvpRival.set(RkStringStruct("rival01"));
        user->pvpBattleId.set(1);
        pvpView = dynamic_cast<RkViewBattle*>(RkMainUIOpeners::createBattleChoice(1, mapId));
        ASSERT_NE(pvpView, nullptr);
        // Starts on the campaign page, so a test that later finds the troop page knows the view
        // went there by itself.
        pvpView->viewType.set(RkViewBattle::kCampaignPage);
        RkGameSceneBase::getRuningScene()->addChild(pvpView);
        pvpView->loadJsonWithUI();
        game->advanceSeconds(1.0);
        ASSERT_TRUE(waitForInput());
    }
    // Counts the requests of one type that reached the server, so a press that sends nothing can
    // be proved by 0.
    size_t sent(int type) const { return game->server()->requests().ofType(type).size(); }
};

TEST_F(RkViewBattleTest, PickingALineUpAndStartingSendsTheEnterMessageAndOpensTheBattle) {
    ASSERT_NO_FATAL_FAILURE(openChoice());
    ASSERT_NO_FATAL_FAILURE(openTroopPage("BATTLE_GROUP_01", "BATTLE_01_01"));
    RkUserData* user = RkUserData::getRkUserData();
    EXPECT_EQ(user->currBattleGroupName.get().text, "BATTLE_GROUP_01");
    EXPECT_EQ(user->currBattleName.get().text, "BATTLE_01_01");
    const std::vector<RkUserSoldier*> squads = usableSquads();
    ASSERT_GE(squads.size(), 2u);
    for (size_t i = 0; i < 2; ++i) pick("widgetSoldier_" + squads[i]->name.getString());
    ASSERT_EQ(lineUp()->soldier.size(), 2u);
    // The line-up holds copies, so they are matched to their units by name and by `tempId`. The id
    // is above 0 once a unit is picked and is -1 again after it is unpicked.
    for (size_t i = 0; i < 2; ++i) {
        RkUserSoldier* copy = lineUp()->soldier.at(i);
        EXPECT_EQ(copy->name.getString(), squads[i]->name.getString());
        EXPECT_GT(copy->tempId, 0);
        EXPECT_EQ(copy->tempId, squads[i]->tempId) << "a copy shares its unit's id";
    }
    const int people = squads[0]->curr_peoples.get() + squads[1]->curr_peoples.get();
    EXPECT_EQ(view()->getPeopleTotal(), people);
    RkBattleItem* row = view()->getSelectedBattle();
    ASSERT_NE(row, nullptr);
    // The text is the total followed by the battle's limits. Two squads of 30 and 20 men with
    // limits of 10 and 100 would read "50(10-100)".
    EXPECT_EQ(game->textOf("txtPeople"), std::to_string(people) + "(" +
                                             std::to_string(row->min_peoples.get()) + "-" +
                                             std::to_string(row->max_peoples.get()) + ")");

    tapAndWait("btnStartFighting");
    ASSERT_TRUE(game->waitForReplies(RkViewBattle::kEnterBattleType));
    game->advanceSeconds(1.5);
    const auto requests = game->server()->requests().ofType(RkViewBattle::kEnterBattleType);
    ASSERT_EQ(requests.size(), 1u);
    // The whole text is compared, so the order of the keys is fixed too. With two squads the list
    // ends in a comma, by the rule of joinNames, while empty lists stay in the message as "" and
    // [].
    EXPECT_EQ(*requests[0].field("msg"),
              "{\"battle_group\":\"BATTLE_GROUP_01\",\"battle_name\":\"BATTLE_01_01\","
              "\"battle_type\":\"battles\",\"soldiers\":\"" +
                  squads[0]->name.getString() + "," + squads[1]->name.getString() +
                  ",\",\"supers\":\"\",\"tanks\":[]}");
    EXPECT_EQ(RkGameSceneBase::getSceneId(), RkBattleScene::kSceneId);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkViewBattleTest, UnpickingRemovesExactlyThatUnitsCopyEvenWhenANameBeginsWithAnother) {
    ASSERT_NO_FATAL_FAILURE(openChoice());
    const std::vector<RkUserSoldier*> squads = usableSquads();
    ASSERT_GE(squads.size(), 2u);
    // The units are renamed before the troop page opens, because the cards are named after them.
    // "x_1" is the beginning of "x_10", so a removal that compared only the beginning, or searched
    // the joined text, could take out the wrong unit.
    squads[0]->name.set(RkStringStruct("x_10"));
    squads[1]->name.set(RkStringStruct("x_1"));
    ASSERT_NO_FATAL_FAILURE(openTroopPage("BATTLE_GROUP_01", "BATTLE_01_01"));
    pick("widgetSoldier_x_10");
    pick("widgetSoldier_x_1");
    // The second tap on the same card unpicks it. What must be left is "x_10" with its id, its men
    // in the total and its card still marked.
    pick("widgetSoldier_x_1");
    ASSERT_EQ(lineUp()->soldier.size(), 1u);
    EXPECT_EQ(lineUp()->soldier.at(0)->name.getString(), "x_10");
    EXPECT_EQ(lineUp()->soldier.at(0)->tempId, squads[0]->tempId);
    EXPECT_EQ(squads[1]->tempId, -1);
    // A single name stands without a comma, unlike a list of two or more.
    EXPECT_EQ(view()->getSelectSoldiers(), "x_10");
    EXPECT_EQ(view()->getPeopleTotal(), squads[0]->curr_peoples.get());
    auto* card = dynamic_cast<RkWidgetSoldierFightItem*>(game->findNode("widgetSoldier_x_10"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->selected.get());
}

TEST_F(RkViewBattleTest, AHeldCardShowsItsPreviewUntilTheFingerLiftsAndThenToggles) {
    ASSERT_NO_FATAL_FAILURE(openChoice());
    ASSERT_NO_FATAL_FAILURE(openTroopPage("BATTLE_GROUP_01", "BATTLE_01_01"));
    const std::vector<RkUserSoldier*> squads = usableSquads();
    ASSERT_FALSE(squads.empty());
    engine::Node* card = game->findNode("widgetSoldier_" + squads[0]->name.getString());
    ASSERT_NE(card, nullptr);
    // Raw touch events need window coordinates, so the card's centre is converted first. Sending
    // began and ended separately lets the test look at the scene while the finger is still down.
    const engine::Vec2 at =
        engine::Director::getInstance().worldToWindow(card->worldBoundingBox().center());
    engine::EventDispatcher& events = engine::EventDispatcher::getInstance();
    ASSERT_TRUE(events.touchBegan(at.x, at.y));
    game->advanceSeconds(0.3);
    EXPECT_EQ(RkGameSceneBase::getRuningScene()->childByTag(RkHoldPreview::kTag), nullptr)
        << "not before 0.6 s";
    // Together with the 0.3 s before, the finger has now been down for 0.8 s, past the 0.6 s
    // limit.
    game->advanceSeconds(0.5);
    EXPECT_NE(RkGameSceneBase::getRuningScene()->childByTag(RkHoldPreview::kTag), nullptr);
    events.touchEnded(at.x, at.y);
    game->advanceFrames(1);
    EXPECT_EQ(RkGameSceneBase::getRuningScene()->childByTag(RkHoldPreview::kTag), nullptr);
    EXPECT_EQ(lineUp()->soldier.size(), 1u) << "lifting also picks the squad";
    // Through the long-press helper: the same toggle unpicks it again.
    EXPECT_TRUE(game->longPress("widgetSoldier_" + squads[0]->name.getString(), 0.8));
    game->advanceFrames(1);
    EXPECT_TRUE(lineUp()->soldier.empty());
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkViewBattleTest, EnteringTheTroopPageAgainStartsFromAnEmptyLineUp) {
    ASSERT_NO_FATAL_FAILURE(openChoice());
    ASSERT_NO_FATAL_FAILURE(openTroopPage("BATTLE_GROUP_01", "BATTLE_01_01"));
    const std::vector<RkUserSoldier*> squads = usableSquads();
    ASSERT_FALSE(squads.empty());
    const std::string card = "widgetSoldier_" + squads[0]->name.getString();
    pick(card);
    ASSERT_EQ(lineUp()->soldier.size(), 1u);
    // Back to the campaign tab; the old battle list still shows its rows.
    backToCampaignTab();
    game->advanceSeconds(0.5);
    ASSERT_TRUE(waitForInput());
    // Another battle is chosen this time, so the test also shows that the selected battle is
    // replaced along with the line-up.
    tapAndWait("widgetBattle_BATTLE_01_02/btnStart");
    game->advanceSeconds(0.5);
    ASSERT_TRUE(waitForInput());
    ASSERT_EQ(view()->viewType.get(), RkViewBattle::kTroopPage);
    EXPECT_EQ(view()->getSelectedBattle()->name.getString(), "BATTLE_01_02");
    // Each trace of the first visit has to go: the copies, the total, the joined names, the id on
    // the unit and the mark on the card. An id left behind would make the unit look picked
    // although the line-up is empty.
    EXPECT_TRUE(lineUp()->soldier.empty());
    EXPECT_EQ(view()->getPeopleTotal(), 0);
    EXPECT_EQ(view()->getSelectSoldiers(), "");
    EXPECT_EQ(squads[0]->tempId, -1);
    // Found again by name and not kept from the first visit, since the page may have made new
    // cards.
    auto* fresh = dynamic_cast<RkWidgetSoldierFightItem*>(game->findNode(card));
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->selected.get()) << "no card shows a pick of the earlier visit";
    EXPECT_EQ(game->textOf("txtAmmo"), "20");
}

// A shortage always records its quick-shop call; the shop itself opens only
// when one is registered, and without one the call is logged.
TEST_F(RkViewBattleTest, TheStartChecksStopBeforeAnyMessageAndAShortageOpensTheQuickShop) {
    const std::vector<std::string> shortNotices = {"Not enough ammunition for this battle",
                                                   "Not enough oil for this battle"};
    // The first case is short of ammunition and oil as well, yet expects only the notice about
    // men, so that check comes first and ends the start. `shop` lists the expected calls, each
    // with its own list: {{2, 1}} is one call with two entries and not two calls.
    const struct {
        const char* name;
        bool pickSquads;
        bool shopRegistered;
        int ammos;
        int oil;
        std::vector<std::string> notices;
        std::vector<std::vector<int>> shop;
    } cases[] = {
        {"too few men: only the men notice",
         false,
         false,
         0,
         0,
         {"Not enough men for this battle"},
         {}},
        {"ammunition and oil short, no shop registered", true, false, 0, 0, shortNotices, {{2, 1}}},
        {"ammunition and oil short, a shop registered", true, true, 0, 0, shortNotices, {{2, 1}}},
    };
    ASSERT_NO_FATAL_FAILURE(openChoice());
    RkUserData* user = RkUserData::getRkUserData();
    // The cases share one open view, so each pass ends on the campaign tab with the quick shop
    // reset, ready for the next troop page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openTroopPage("BATTLE_GROUP_01", "BATTLE_01_01"));
        RkQuickShop::reset();
        std::vector<std::vector<int>> opened;
        // The opener writes into `opened`, which lives for one pass only. The reset at the end of
        // the pass removes the opener before the vector goes away.
        if (c.shopRegistered)
            RkQuickShop::setOpener(
                [&opened](const std::vector<int>& missing) { opened.push_back(missing); });
        // The supplies are set after the page has opened, so the start button must check the
        // values of the moment it is pressed.
        user->curr_ammos.set(c.ammos);
        user->curr_oil.set(c.oil);
        if (c.pickSquads) {
            for (RkUserSoldier* squad : usableSquads())
                pick("widgetSoldier_" + squad->name.getString());
        }
        // The notices of the earlier case have faded by now.
        game->advanceSeconds(5.0);
        ASSERT_TRUE(game->notices().empty());
        // The log keeps growing across the cases, so the search below begins at this length.
        // Otherwise the line from an earlier case would count for this one.
        const size_t logBefore = engine::LogCapture::text().size();
        tapAndWait("btnStartFighting");
        EXPECT_EQ(game->notices(), c.notices);
        EXPECT_EQ(RkQuickShop::calls(), c.shop);
        // A registered opener must receive the same lists that were recorded. Without one,
        // `opened` stays empty although the call itself is still recorded.
        EXPECT_EQ(opened, c.shopRegistered ? c.shop : std::vector<std::vector<int>>());
        const bool logged =
            engine::LogCapture::text().find("quick shop: missing 2,1 (no shop registered)",
                                            logBefore) != std::string::npos;
        EXPECT_EQ(logged, !c.shopRegistered && !c.shop.empty());
        EXPECT_EQ(sent(RkViewBattle::kEnterBattleType), 0u);
        EXPECT_EQ(view()->viewType.get(), RkViewBattle::kTroopPage);
        // A start that was stopped must not leave the view waiting for a reply, or the next press
        // would be ignored.
        EXPECT_TRUE(view()->canSend());
        EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
        RkQuickShop::reset();
        backToCampaignTab();
        game->advanceSeconds(0.5);
        ASSERT_TRUE(waitForInput());
    }
}

TEST_F(RkViewBattleTest, AnInstanceAtItsEntryLimitIsRefusedBeforeTheTroopPage) {
    ASSERT_NO_FATAL_FAILURE(openChoice("teach"));
    RkUserData* user = RkUserData::getRkUserData();
    ASSERT_EQ(user->battleMode.get(), 2);
    // The limit is read from the configuration, so the test holds for whatever value the sample
    // data has. With a limit of 3, a count of 3 is refused, while 2 opens the instance and is 3
    // after entering.
    const int limit = user->getConfigData("battle_instance_enter_max_count");
    ASSERT_GT(limit, 0);
    RkUserBattleInstance* record = user->getBattleInstance("INSTANCE_01_01");
    ASSERT_NE(record, nullptr);
    record->count.set(limit);
    tapAndWait("BATTLE_GROUP_01");
    // Earlier notices may still be showing, so their number is kept and only those added after it
    // are compared.
    const size_t before = game->notices().size();
    tapAndWait("widgetBattle_INSTANCE_01_01/btnStart");
    game->advanceSeconds(0.5);
    ASSERT_TRUE(waitForInput());
    const std::vector<std::string> all = game->notices();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              std::vector<std::string>{"No entries left for this instance today"});
    EXPECT_NE(view()->viewType.get(), RkViewBattle::kTroopPage);
    // A refused instance must not become the current battle, or a later step would work with a
    // choice the player never got.
    EXPECT_NE(user->currBattleName.get().text, "INSTANCE_01_01");
    EXPECT_EQ(sent(RkViewBattle::kEnterBattleType), 0u);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);

    // With the last entry left, the instance opens and entering uses it up.
    record->count.set(limit - 1);
    tapAndWait("widgetBattle_INSTANCE_01_01/btnStart");
    game->advanceSeconds(0.5);
    ASSERT_TRUE(waitForInput());
    ASSERT_EQ(view()->viewType.get(), RkViewBattle::kTroopPage);
    for (RkUserSoldier* squad : usableSquads()) pick("widgetSoldier_" + squad->name.getString());
    tapAndWait("btnStartFighting");
    ASSERT_TRUE(game->waitForReplies(RkViewBattle::kEnterBattleType));
    game->advanceSeconds(1.5);
    const auto requests = game->server()->requests().ofType(RkViewBattle::kEnterBattleType);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].field("msg")->find("\"battle_type\":\"instances\""), std::string::npos);
    EXPECT_EQ(RkGameSceneBase::getSceneId(), RkBattleScene::kSceneId);
    // Read again by name after the server's reply and not through the earlier pointer. The count
    // has gone from one below the limit to the limit.
    EXPECT_EQ(user->getBattleInstance("INSTANCE_01_01")->count.get(), limit);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkViewBattleTest, ARefusedEnterShowsTheServersMessageAndAllowsAnotherTry) {
    ASSERT_NO_FATAL_FAILURE(openChoice());
    const std::vector<RkUserSoldier*> squads = usableSquads();
    ASSERT_FALSE(squads.empty());
    // A squad the server does not know of.
    squads[0]->name.set(RkStringStruct("ghost"));
    ASSERT_NO_FATAL_FAILURE(openTroopPage("BATTLE_GROUP_01", "BATTLE_01_01"));
    for (RkUserSoldier* squad : squads) pick("widgetSoldier_" + squad->name.getString());
    // A plain tap, not tapAndWait, so the request is still unanswered when the next lines look at
    // it.
    ASSERT_TRUE(game->tap("btnStartFighting"));
    // While the request is under way a press sends nothing.
    EXPECT_FALSE(view()->canSend());
    // The handler is called directly with the event a finished tap would bring. The count of one
    // request further down proves that this second press sent nothing.
    view()->onClickStartFightingEvent(nullptr, engine::ui::TouchEventType::Ended);
    ASSERT_TRUE(game->waitForReplies(RkViewBattle::kEnterBattleType));
    game->advanceFrames(2);
    EXPECT_EQ(sent(RkViewBattle::kEnterBattleType), 1u);
    EXPECT_TRUE(view()->canSend());
    EXPECT_NE(RkGameSceneBase::getSceneId(), RkBattleScene::kSceneId);
    EXPECT_FALSE(game->notices().empty());
    tapAndWait("btnStartFighting");
    // The 2 asks for the second reply in all. The first has already arrived, so waiting for just
    // one would return before the new answer.
    ASSERT_TRUE(game->waitForReplies(RkViewBattle::kEnterBattleType, 2));
    game->advanceFrames(2);
    EXPECT_EQ(sent(RkViewBattle::kEnterBattleType), 2u);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkViewBattleTest, AWonBattleReportsItsResultGrantsItsStarsAndReturnsHome) {
    ASSERT_NO_FATAL_FAILURE(enterWithEverything("BATTLE_GROUP_01", "BATTLE_01_03"));
    ASSERT_NO_FATAL_FAILURE(fightToTheEnd(90));
    RkViewBattleResult* panel = RkViewBattleResult::getCurrRkViewBattleResult();
    EXPECT_TRUE(panel->victory.get());
    EXPECT_TRUE(panel->isAccepted());
    const auto reports = game->server()->requests().ofType(RkViewBattleResult::kExitBattleType);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = *reports[0].field("msg");
    EXPECT_NE(report.find("\"battle_name\":\"BATTLE_01_03\""), std::string::npos) << report;
    // Read while the battle world still exists, and kept for the comparison with the player's
    // record after the return home.
    const int stars =
        RkBattleWorld::getCurrWorld()->getBattleItem()->getResultCondition()->victoryStar();
    auto* tasks = dynamic_cast<engine::ui::ListView*>(game->findNode("lstTaskData"));
    ASSERT_NE(tasks, nullptr);
    // The result panel shows one line for each victory condition of the battle.
    EXPECT_EQ(tasks->itemCount(),
              RkBattleWorld::getCurrWorld()->getBattleItem()->getResultCondition()->victory.size());
    EXPECT_GT(stars, 0);
    tapAndWait("ViewBattleResult/btnBack");
    game->advanceSeconds(2.0);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(RkGameSceneBase::getSceneId(), 1) << "back on the home scene";
    RkUserBattle* group = RkUserData::getRkUserData()->getUserBattle("BATTLE_GROUP_01");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->getBattleItem("BATTLE_01_03"), nullptr);
    // The stars in the player's record must be those the battle's own conditions gave, not merely
    // more than 0.
    EXPECT_EQ(group->getBattleItem("BATTLE_01_03")->star.get(), stars);
    EXPECT_NE(storedRecord().find("BATTLE_01_03"), std::string::npos);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkViewBattleTest, ALostBattleReportsItsDefeatAndGrantsNothing) {
    ASSERT_NO_FATAL_FAILURE(enterWithEverything("BATTLE_GROUP_01", "BATTLE_01_01"));
    // The level's end row is "time is up" at 600 s.
    ASSERT_NO_FATAL_FAILURE(fightToTheEnd(700));
    RkViewBattleResult* panel = RkViewBattleResult::getCurrRkViewBattleResult();
    EXPECT_FALSE(panel->victory.get());
    EXPECT_FALSE(engine::JavaBridge::getInstance().getCallsTo("failedLevel").empty())
        << "the defeat is reported";
    tapAndWait("ViewBattleResult/btnBack");
    game->advanceSeconds(2.0);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(RkGameSceneBase::getSceneId(), 1);
    RkUserBattle* group = RkUserData::getRkUserData()->getUserBattle("BATTLE_GROUP_01");
    RkUserBattleItem* record = group ? group->getBattleItem("BATTLE_01_01") : nullptr;
    // Having no record and having a record with 0 stars both mean that nothing was granted. The
    // null test comes first, so a missing record is never read.
    EXPECT_TRUE(!record || record->star.get() == 0);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkViewBattleTest, LeavingFromThePauseSendsTheReportAndGrantsNothing) {
    ASSERT_NO_FATAL_FAILURE(enterWithEverything("BATTLE_GROUP_01", "BATTLE_01_01"));
    tapAndWait("btnAllPlayed");
    game->advanceSeconds(2.0);
    // In the battle this button opens the pause panel. The panel has a button of the same name,
    // which is why the later tap gives its path, "ViewBattlePause/btnBack".
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    ASSERT_TRUE(waitForInput());
    EXPECT_TRUE(RkBattleWorld::getCurrWorld()->paused.get());
    // No result panel exists here, so the exit message that follows comes from leaving through the
    // pause.
    EXPECT_EQ(RkViewBattleResult::getCurrRkViewBattleResult(), nullptr);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    tapAndWait("ViewBattlePause/btnBack");
    ASSERT_TRUE(game->waitForReplies(RkViewBattleResult::kExitBattleType));
    game->advanceSeconds(2.0);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(RkGameSceneBase::getSceneId(), 1);
    // Exactly one report: leaving must not send a second one while the scene changes back to home.
    EXPECT_EQ(sent(RkViewBattleResult::kExitBattleType), 1u);
    RkUserBattle* group = RkUserData::getRkUserData()->getUserBattle("BATTLE_GROUP_01");
    RkUserBattleItem* record = group ? group->getBattleItem("BATTLE_01_01") : nullptr;
    EXPECT_TRUE(!record || record->star.get() == 0) << "no stars on this road";
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkViewBattleTest, APvpFightOpensOnTheTroopPageAndStartsWithoutAMessage) {
    ASSERT_NO_FATAL_FAILURE(openPvpChoice(1));
    // The helper left the view on the campaign page, so the view itself has moved on to the troop
    // page for the chosen map.
    EXPECT_EQ(pvpView->viewType.get(), RkViewBattle::kTroopPage);
    ASSERT_NE(pvpView->getSelectedBattle(), nullptr);
    EXPECT_EQ(pvpView->getSelectedBattle()->name.getString(), "PVP_MAP_01");
    for (RkUserSoldier* squad : usableSquads()) pick("widgetSoldier_" + squad->name.getString());
    // A plain tap, so that canSend can be read before the scene has changed. The view must be
    // closed to further starts at once, although there is no reply to wait for here.
    ASSERT_TRUE(game->tap("btnStartFighting"));
    EXPECT_FALSE(pvpView->canSend()) << "a second tap starts no second battle";
    game->advanceSeconds(1.5);
    RkUserData* user = RkUserData::getRkUserData();
    EXPECT_EQ(RkGameSceneBase::getSceneId(), RkBattleScene::kSceneId);
    EXPECT_TRUE(user->isPVP.get());
    EXPECT_EQ(sent(RkViewBattle::kEnterBattleType), 0u);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkViewBattleTest, APvpResultIsReportedAndARefusedOneGrantsNothing) {
    const struct {
        const char* name;
        const char* rival;
        bool accepted;
    } cases[] = {{"accepted", "rival01", true}, {"refused: no rival named", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already prepared the fixture for the first case, so only later cases
        // restart it. Comparing addresses tells whether this is the first element.
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(openPvpChoice(1));
        // Comes after openPvpChoice because that helper writes "rival01" itself. An empty rival is
        // what makes the server refuse the result.
        RkUserData::getRkUserData()->pvpRival.set(RkStringStruct(c.rival));
        for (RkUserSoldier* squad : usableSquads())
            pick("widgetSoldier_" + squad->name.getString());
        tapAndWait("btnStartFighting");
        game->advanceSeconds(1.5);
        ASSERT_EQ(RkGameSceneBase::getSceneId(), RkBattleScene::kSceneId);
        ASSERT_NO_FATAL_FAILURE(fightToTheEnd(900, RkViewBattleResult::kPvpResultType));
        RkViewBattleResult* panel = RkViewBattleResult::getCurrRkViewBattleResult();
        EXPECT_EQ(panel->isAccepted(), c.accepted);
        // A PVP battle reports through its own message type, so the campaign's exit message must
        // not be sent as well.
        EXPECT_EQ(sent(RkViewBattleResult::kExitBattleType), 0u);
        const auto results = game->server()->requests().ofType(RkViewBattleResult::kPvpResultType);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NE(results[0].field("msg")->find("\"map_id\":1"), std::string::npos);
        if (!c.accepted) {
            EXPECT_FALSE(game->notices().empty());
        }
        // The way home is the same in both cases: a refused result shows a notice but must not
        // keep the player in the battle.
        tapAndWait("ViewBattleResult/btnBack");
        game->advanceSeconds(2.0);
        ASSERT_TRUE(waitForInput());
        EXPECT_EQ(RkGameSceneBase::getSceneId(), 1);
        EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    }
}

TEST_F(RkViewBattleTest, AnUnknownPvpMapIsRefusedWithANotice) {
    ASSERT_NO_FATAL_FAILURE(openPvpChoice(999));
    // The view still opens for an unknown map. It just has no battle selected and stays off the
    // troop page, with the notice as the only sign to the player.
    EXPECT_EQ(pvpView->getSelectedBattle(), nullptr);
    EXPECT_NE(pvpView->viewType.get(), RkViewBattle::kTroopPage);
    const std::vector<std::string> notices = game->notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "This battle is not open yet");
    // With no battle selected, a press on the start button must leave the scene as it is and leave
    // no touch lock behind.
    tapAndWait("btnStartFighting");
    EXPECT_NE(RkGameSceneBase::getSceneId(), RkBattleScene::kSceneId);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkViewBattleTest, TheReportOnTheHomeScreenListsShortSquadsAndClosesWithTheLockBalanced) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    // Every squad is filled and every hero healed first, so the first call has nothing to report.
    // Otherwise the sample data's own losses would decide the result.
    for (RkUserSoldier* squad : user->soldier.getRows())
        squad->curr_peoples.set(squad->peoples_max.get());
    for (RkUserSuper* hero : user->super.getRows()) hero->curr_hp.set(hero->getMaxHp());
    EXPECT_FALSE(RkMainUIOpeners::isBattleReportOpen()) << "nothing to report";
    RkUserSoldier* squad = user->soldier.at(0);
    ASSERT_NE(squad, nullptr);
    // One squad with no men left is the only loss, so the report must hold exactly one sentence,
    // the one for a squad that was wiped out.
    squad->curr_peoples.set(0);
    // The call does more than answer: when something is short it also brings up the report, which
    // the test then finds in the scene without any other step.
    EXPECT_TRUE(RkMainUIOpeners::isBattleReportOpen());
    game->advanceSeconds(1.0);
    engine::Node* report = RkGameSceneBase::getRuningScene()->childByTag(RkViewBattleReport::kTag);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(game->textOf("txtContent"),
              squad->name.getString() + " was wiped out. Refill them at the army camp.");
    tapAndWait("BattleReport/btnClose");
    game->advanceSeconds(1.0);
    EXPECT_EQ(RkGameSceneBase::getRuningScene()->childByTag(RkViewBattleReport::kTag), nullptr);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST(RkViewBattleNames, TheNameListsOfTheEnterMessage) {
    // No names give an empty text and one name stands alone. From two names on, each is followed
    // by a comma, the last one too, so "a" and "b" give "a,b,".
    const struct {
        std::vector<std::string> names;
        const char* text;
    } cases[] = {{{}, ""}, {{"a"}, "a"}, {{"a", "b"}, "a,b,"}, {{"a", "b", "c"}, "a,b,c,"}};
    for (const auto& c : cases) EXPECT_EQ(RkViewBattle::joinNames(c.names), c.text);
}

}  // namespace
