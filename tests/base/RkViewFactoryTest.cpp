/*
 * Drives the factory view as a player would: a test reaches the home screen, grants models, opens
 * the view, then taps model buttons and confirms. Results are read back from the production line
 * list, the player data, the requests the test server received and its stored record. The order
 * matters: reachHome comes first because the helpers work on the player and nodes it brings up,
 * and models are granted before the view opens. Two tests skip the buttons and call the view's
 * reply and scroll methods directly.
 */
#include <gtest/gtest.h>

#include "Classes/base/RkViewFactory.h"
#include "Classes/base/RkWidgetTank.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkDialogBase.h"
#include "engine/ui/ListView.h"
#include "server/GameServer.h"
#include "server/PlayerRecord.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

// The factory opened directly under the home screen's view node: nothing
// on the home screen opens it.
class RkFactoryTest : public RkVeteranHomeTest {
protected:
    // The player obtains the models (state 2), in the game and on the server.
    void obtain(std::initializer_list<int> locks) {
        // The game and the server hold separate states for a model, so both are written; otherwise
        // the two would disagree about it. The account is found by the user id held at this
        // moment, so this runs after reachHome.
        for (int id : locks)
            RkUserData::getRkUserData()->addModuelState(
                RkUserStateBase::createRkUserModuelState(2, id));
        game->server()->withAccount(RkBattleHttpData::getHttpData()->getUserId(),
                                    [&](PlayerAccount& account) {
                                        for (int id : locks)
                                            player_record::raiseModuleState(account.record, id, 2);
                                        return true;
                                    });
    }

    RkViewFactory* openFactory() {
        RkViewFactory* view = RkViewFactory::create();
        // The type is set and the view is attached to nodeView before loadJsonWithUI, so both are
        // in place while the interface is built.
        view->viewType.set(static_cast<RkViewBaseType>(10));
        game->findNode("nodeView")->addChild(view);
        view->loadJsonWithUI();
        game->advanceSeconds(0.5);
        // EXPECT, not ASSERT: a fatal gtest assertion needs a function returning void, and this
        // one returns the view.
        EXPECT_TRUE(waitForInput());
        return view;
    }

    // The model names on the production line, in order.
    std::vector<std::string> line() const {
        // A missing list gives an empty vector, so a comparison with expected names fails instead
        // of crashing. Each list item is a holder; the widget is its child tagged kItemTag, and
        // holders without one are skipped.
        std::vector<std::string> names;
        auto* list = dynamic_cast<engine::ui::ListView*>(game->findNode("lsViewTank"));
        if (!list) return names;
        for (engine::ui::Widget* holder : list->items()) {
            if (auto* item =
                    dynamic_cast<RkWidgetTank*>(holder->childByTag(RkViewFactory::kItemTag)))
                names.push_back(item->getModelName());
        }
        return names;
    }

    // Takes an order through to its confirmation, so it fits only models that will be accepted. A
    // refused model opens no dialog and the wait for btnYes would fail; refusals are tested with
    // tapAndWait instead. A failed ASSERT here leaves this helper, not the calling test.
    void produce(const std::string& button) {
        tapAndWait(button);
        ASSERT_TRUE(game->waitUntil([this] { return game->findNode("btnYes") != nullptr; }));
        game->advanceSeconds(0.5);
        tapAndWait("btnYes");
        game->advanceSeconds(0.5);
    }

    // Counts from the server's start, so it is a running total and not the number since the last
    // call.
    size_t sent() const { return game->server()->requests().ofType(120004).size(); }
};

TEST_F(RkFactoryTest, ModelButtonsAreTheObtainedModelsOnly) {
    reachHome();
    obtain({12101, 12202});
    openFactory();
    EXPECT_NE(game->findNode("widgetGunnery_GUNNERY_M2"), nullptr);
    EXPECT_NE(game->findNode("widgetTank_TANK_sherman"), nullptr);
    // Unlocked (state 1) but not obtained.
    EXPECT_EQ(game->findNode("widgetGunnery_GUNNERY_M5"), nullptr);
    EXPECT_EQ(game->findNode("widgetTank_TANK_pershing"), nullptr);
    game->assertIdle();
}

TEST_F(RkFactoryTest, ATankIsMadeThroughTheServerAndAGunAtOnce) {
    reachHome();
    obtain({12101, 12202});
    openFactory();
    // Taken before any order, because the later checks are differences from it: the tank uses 4
    // people and the gun 3, so 7 are gone after both.
    const int people = RkUserData::getRkUserData()->curr_peoples.get();

    produce("widgetTank_TANK_sherman");
    ASSERT_TRUE(game->waitForReplies(120004));
    game->advanceFrames(2);
    EXPECT_EQ(line(), std::vector<std::string>{"TANK_sherman"});
    EXPECT_EQ(RkUserData::getRkUserData()->getTankCount("TANK_sherman", true), 1);
    EXPECT_EQ(RkUserData::getRkUserData()->curr_peoples.get(), people - 4);
    EXPECT_NE(storedRecord().find(R"({"name":"TANK_sherman","count":1,"type":402})"),
              std::string::npos);

    produce("widgetGunnery_GUNNERY_M2");
    // Still the one request the tank made: the gun was added without asking the server.
    EXPECT_EQ(sent(), 1u);
    // The gun stands first although it was ordered second, so the line does not follow the order
    // of production.
    EXPECT_EQ(line(), (std::vector<std::string>{"GUNNERY_M2", "TANK_sherman"}));
    EXPECT_EQ(RkUserData::getRkUserData()->curr_peoples.get(), people - 4 - 3);
    EXPECT_TRUE(analyticsCarry("button_100009"));
    game->assertIdle();

    const std::string file = quitAndReadPlayerFile();
    EXPECT_NE(file.find("<gunnery name=\"GUNNERY_M2\""), std::string::npos);
    EXPECT_NE(file.find("<tank name=\"TANK_sherman\""), std::string::npos);
}

TEST_F(RkFactoryTest, RefusalsSayWhyAndSendNothing) {
    reachHome();
    obtain({12101, 12102, 12202});
    openFactory();
    produce("widgetGunnery_GUNNERY_M2");
    // The same model while one is in production.
    tapAndWait("widgetGunnery_GUNNERY_M2");
    EXPECT_EQ(game->notices().back(), "This is being produced already");
    // A level-1 factory holds two.
    produce("widgetGunnery_GUNNERY_M5");
    // The M2 and M5 guns fill both places, so the tank is refused for lack of room. Both were
    // guns, which is why no request is expected even though two orders went through.
    tapAndWait("widgetTank_TANK_sherman");
    EXPECT_EQ(game->notices().back(), "The factory cannot hold more");
    EXPECT_EQ(sent(), 0u);
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
}

TEST_F(RkFactoryTest, AReplyMakesOneTankWhateverCountItNames) {
    reachHome();
    RkViewFactory* view = openFactory();
    rapidjson::Document value;
    value.Parse(R"({"code":1,"name":"TANK_sherman","count":100000})");
    // The reply is handed to the view directly, with no request before it. The count of 100000
    // must not reach the player data, and the second reply names a mere prefix of a real tank,
    // which must match no model and leave the list at one.
    view->onNetCallProductionEvent(value);
    EXPECT_EQ(RkUserData::getRkUserData()->getTankCount("TANK_sherman", true), 1);
    value.Parse(R"({"code":1,"name":"TANK_sher","count":1})");
    view->onNetCallProductionEvent(value);
    EXPECT_EQ(RkUserData::getRkUserData()->tanks.size(), 1u);
}

TEST_F(RkFactoryTest, TooFewPeopleIsRefused) {
    reachHome();
    obtain({12202});
    // One short of the 4 people this tank uses, so the check is made right at its limit.
    RkUserData::getRkUserData()->curr_peoples.set(3);
    openFactory();
    tapAndWait("widgetTank_TANK_sherman");
    EXPECT_EQ(game->notices().back(), "Not enough people to produce this");
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
    EXPECT_EQ(sent(), 0u);
}

TEST_F(RkFactoryTest, TheLineScrollsToAModelOnlyWhenItsItemsOverflow) {
    reachHome();
    RkViewFactory* view = openFactory();
    RkArmamentData* tables = RkArmamentData::getRkArmamentData();
    auto* list = dynamic_cast<engine::ui::ListView*>(game->findNode("lsViewTank"));
    ASSERT_NE(list, nullptr);

    // One item fits in the view: nothing to scroll.
    RkUserTank::createRkUserTank(tables->getTanks().getRows()[0], 0);
    view->reloadProductionLine();
    view->moveToItem(tables->getTanks().getRows()[0]);
    game->advanceSeconds(1.0);
    EXPECT_EQ(list->innerContainerPosition().x, 0);

    // Every sample model, items of 260 in a view of 1060: the last one
    // brings the end of the line in.
    for (RkGunneryTemplate* gun : tables->getGunnerys().getRows())
        RkUserGunnery::createRkUserGunnery(gun, 0);
    // Starts at 1 because row 0 already became a tank above; starting at 0 would put that model on
    // the line twice.
    for (size_t i = 1; i < tables->getTanks().getRows().size(); ++i)
        RkUserTank::createRkUserTank(tables->getTanks().getRows()[i], 0);
    view->reloadProductionLine();
    const float n = static_cast<float>(line().size());
    // The expected offset below makes sense only when the line is wider than the view. With 5
    // items the line is 1300 wide and the container must move to 1060 - 1300 = -240.
    ASSERT_GT(n * 260, 1060);
    view->moveToItem(tables->getTanks().getRows().back());
    game->advanceSeconds(1.0);
    EXPECT_EQ(list->innerContainerPosition().x, -(n * 260 - 1060));
}

}  // namespace
