/*
 * Tests the hospital view, which lists wounded heroes as cards, shows the selected one in a panel
 * on the right and heals it for money after a confirmation. A test wounds heroes in the player
 * data, opens the view, taps through the dialog and compares the game with the server's stored
 * record. Heroes also get healed behind the view's back, to check that cards, selection and an
 * open confirmation follow the data. The list catches up with a little delay, so those tests
 * advance the clock before they look.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <rapidjson/document.h>

#include "Classes/base/RkViewHospital.h"
#include "Classes/base/RkWidgetSoldierSimpleInfoItem.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkDialogByConfirm.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "server/GameServer.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

// The veteran's heroes: Zhang at full HP, Li wounded.
class RkHospitalTest : public RkVeteranHomeTest {
protected:
    // The node named Hospital is the loaded layout and its parent is the view. The result is null
    // while the view is closed, which closeHospital relies on.
    RkViewHospital* hospital() const {
        engine::Node* root = game->findNode("Hospital");
        return root ? dynamic_cast<RkViewHospital*>(root->parent()) : nullptr;
    }
    engine::ui::ScrollView* grid() const {
        return dynamic_cast<engine::ui::ScrollView*>(game->findNode("svSoldier"));
    }
    RkUserSuper* hero(const std::string& name) const {
        return RkUserData::getRkUserData()->getUserSuper(name);
    }
    void openHospital() {
        // The hospital button is tapped only once the menu bar is out, so this wait comes first.
        ASSERT_TRUE(game->waitUntil([this] { return menuBarOut(); }));
        openView("btnBuildHospital");
        ASSERT_NE(hospital(), nullptr);
    }
    // The game's hero and, when the server has it, the stored one alike.
    void woundBy(RkUserSuper* wounded, int missing) {
        // The wound is given as HP missing from the maximum: 25 leaves the hero 25 below full.
        wounded->curr_hp.set(wounded->getMaxHp() - missing);
        game->server()->withAccount("pilot_01", [wounded](PlayerAccount& account) {
            rapidjson::Value* stored = player_record::findUnit(
                account.record, player_record::UnitKind::Hero, wounded->name.getString());
            // A hero created in the game alone has no stored entry; the write is then skipped and
            // just the game's copy is wounded.
            if (stored)
                json_text::setInt(*stored, "hp", wounded->curr_hp.get(),
                                  account.record.GetAllocator());
            return stored != nullptr;
        });
    }
    // Stops with the confirmation open, so the caller can change the data before choosing OK or
    // Cancel.
    void askToHeal() {
        tapAndWait("btnCureSpeedUp");
        game->advanceSeconds(0.5);
        ASSERT_NE(game->findNode("DialogConfirm/btnOK"), nullptr);
    }
    size_t sent() const { return game->server()->requests().ofType(130002).size(); }
    void closeHospital() {
        tapAndWait("btnBack");
        game->advanceSeconds(1.0);
        EXPECT_EQ(hospital(), nullptr);
        game->assertIdle();
    }
};

using RkHospitalNewPlayerTest = RkSampleHomeTest;

TEST_F(RkHospitalNewPlayerTest, WithNobodyWoundedItShowsTwelveEmptyCells) {
    reachHome();
    ASSERT_TRUE(game->waitUntil([this] { return menuBarOut(); }));
    openView("btnBuildHospital");
    auto* grid = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svSoldier"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->innerContainer()->children().size(), 12u);
    EXPECT_EQ(game->findNode("panRightContainer"), nullptr);
    // Four rows of 130 with gaps of 5.
    EXPECT_EQ(grid->innerContainerSize().height, std::max(535.f, grid->contentSize().height));
}

TEST_F(RkHospitalTest, TheWoundedHeroIsSelectedWithItsHpAgainstItsFullHp) {
    reachHome();
    openHospital();
    ASSERT_EQ(hospital()->getCards().size(), 1u);
    EXPECT_EQ(hospital()->currSuper.get(), hero("Li"));
    EXPECT_EQ(game->textOf("bmFontName"), "Li");
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(game->findNode("lbarHP"));
    ASSERT_NE(bar, nullptr);
    // Integer division drops the fraction: at a full HP of 400, 150 would give 37 and not 37.5.
    EXPECT_EQ(bar->percent(), 150 * 100 / hero("Li")->getMaxHp());
    EXPECT_NE(game->findNode("widgetSoldier_SUPER_li_1002"), nullptr);
    closeHospital();
}

TEST_F(RkHospitalTest, TheConfirmationStatesOneTenthOfTheMissingHpRoundedUp) {
    reachHome();
    openHospital();
    // 25 missing is 2.5 and rounds up to 3, 30 is 3 exactly, and 1 is 0.1, which still costs 1.
    // The wounds are changed while the view is open, so the price must come from the current HP.
    // The paid heal after the loop relies on the last row, with its price of 1.
    const struct {
        int missing;
        int price;
    } cases[] = {{25, 3}, {30, 3}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        woundBy(hero("Li"), c.missing);
        askToHeal();
        EXPECT_EQ(game->textOf("DialogConfirm/txtContent"),
                  "Heal at once for " + std::to_string(c.price) + " money?");
        EXPECT_EQ(game->textOf("DialogConfirm/txtContentSub"), "");
        tapAndWait("DialogConfirm/btnCancel");
        game->advanceSeconds(0.5);
    }
    // The last one is paid: the server heals and charges the same.
    const int money = RkUserData::getRkUserData()->diamond.get();
    askToHeal();
    tapAndWait("DialogConfirm/btnOK");
    ASSERT_TRUE(game->waitForReplies(130002));
    game->advanceSeconds(1.5);
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), money - 1);
    EXPECT_EQ(hero("Li")->curr_hp.get(), hero("Li")->getMaxHp());
    rapidjson::Document stored;
    stored.Parse(storedRecord().c_str());
    EXPECT_EQ(json_text::getInt(stored, "diamond"), money - 1);
    EXPECT_EQ(json_text::getInt(
                  *player_record::findUnit(stored, player_record::UnitKind::Hero, "Li"), "hp"),
              hero("Li")->getMaxHp());
    // Healed, Li has left the list.
    EXPECT_TRUE(hospital()->getCards().empty());
    EXPECT_EQ(game->findNode("panRightContainer"), nullptr);
    closeHospital();
}

TEST_F(RkHospitalTest, APriceThatMovedBeforeOkAsksAgainAndChargesNothing) {
    reachHome();
    openHospital();
    askToHeal();
    // Fifteen HP are 1.5 in price, so the rounded price surely moves. A rise below 10 might not do
    // it: 48 and 45 missing both cost 5.
    hero("Li")->curr_hp.set(hero("Li")->curr_hp.get() + 15);
    tapAndWait("DialogConfirm/btnOK");
    game->advanceSeconds(0.5);
    EXPECT_EQ(sent(), 0u);
    // OK led to a dialog again rather than to a request, and the second line of text now tells the
    // player why.
    ASSERT_NE(game->findNode("DialogConfirm"), nullptr);
    EXPECT_EQ(game->textOf("DialogConfirm/txtContentSub"),
              "The data has changed since you opened this");
    tapAndWait("DialogConfirm/btnCancel");
    game->advanceSeconds(0.5);
    closeHospital();
}

TEST_F(RkHospitalTest, TooLittleMoneyShowsTheNoticeAndSendsNothing) {
    reachHome();
    RkUserData::getRkUserData()->diamond.set(0);
    openHospital();
    askToHeal();
    tapAndWait("DialogConfirm/btnOK");
    game->advanceFrames(2);
    // The game itself refuses the purchase, by its own copy of the money; the server is never
    // asked.
    EXPECT_EQ(sent(), 0u);
    EXPECT_EQ(game->notices().back(), "Not enough money to heal");
}

TEST_F(RkHospitalTest, TheSelectedHeroHealingWhileItsConfirmationIsOpenClosesIt) {
    reachHome();
    woundBy(hero("Zhang"), 40);
    // Zhang was wounded before the view opened and comes first in the list, so he is selected and
    // the confirmation is about him.
    openHospital();
    ASSERT_EQ(hospital()->getCards().size(), 2u);
    EXPECT_EQ(hospital()->currSuper.get(), hero("Zhang"));
    askToHeal();
    hero("Zhang")->curr_hp.set(hero("Zhang")->getMaxHp());
    // Nothing is tapped here: the view has to notice by itself that the hero is at full HP, close
    // the dialog and pass the selection to Li.
    game->advanceSeconds(1.5);
    EXPECT_FALSE(hospital()->isConfirmationOpen());
    EXPECT_EQ(hospital()->currSuper.get(), hero("Li"));
    game->advanceSeconds(1.0);
    closeHospital();
}

// Three wounded heroes A (Zhang), B (Li) and C (a new one), one selected,
// some healing in the same second.
TEST_F(RkHospitalTest, TheSelectionFollowsTheHeroesThatStayListed) {
    reachHome();
    // The new hero joins the player data as it is created; hero(thirdName) finds it there in the
    // loop. It exists in the game but not in the stored record.
    RkUserSuper* third =
        RkUserSuper::createRkUserSuper(RkSuperData::getRkSuperData()->getSuper("SUPER_wang_1003"));
    ASSERT_NE(third, nullptr);
    const std::string thirdName = third->name.getString();
    // The numbers in selected, healed and now are places among the three heroes, while index is a
    // place in the shortened list. With C selected at 2 and A healed, the list is B, C and C
    // stands at index 1. When the selected hero itself leaves, the card moving into its place is
    // taken, or the last one left if none follows: healing B and C leaves A at index 0.
    const struct {
        const char* what;
        int selected;
        std::vector<int> healed;
        int index;
        int now;  // the hero selected after, -1 for none
    } cases[] = {
        {"a removal before the selection", 2, {0}, 1, 2},
        {"the selected card at index 0", 0, {0}, 0, 1},
        {"the selected card above 0", 1, {1}, 1, 2},
        {"two removals in one second", 2, {1, 2}, 0, 0},
        {"the last cards", 1, {0, 1, 2}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RkUserSuper* heroes[] = {hero("Zhang"), hero("Li"), hero(thirdName)};
        // Wounds all three again, including those healed in the round before, so each case starts
        // from the same three cards.
        for (RkUserSuper* h : heroes) woundBy(h, 50);
        openHospital();
        ASSERT_EQ(hospital()->getCards().size(), 3u);
        // Selects the card through its own callback, without a touch.
        hospital()->getCards()[c.selected]->onCallEvent();
        ASSERT_EQ(hospital()->currSuper.get(), heroes[c.selected]);
        for (int i : c.healed) heroes[i]->curr_hp.set(heroes[i]->getMaxHp());
        game->advanceSeconds(1.1);
        EXPECT_EQ(hospital()->currIndex.get(), c.index);
        if (c.now < 0) {
            EXPECT_TRUE(hospital()->getCards().empty());
            EXPECT_EQ(game->findNode("panRightContainer"), nullptr);
        } else {
            EXPECT_EQ(hospital()->currSuper.get(), heroes[c.now]);
            // Keeps the next line from reading past the end of the cards.
            ASSERT_LT(c.index, static_cast<int>(hospital()->getCards().size()));
            EXPECT_EQ(hospital()->getCards()[c.index]->super.get(), heroes[c.now]);
            EXPECT_NE(game->findNode("panRightContainer"), nullptr);
        }
        closeHospital();
    }
}

}  // namespace

namespace {

TEST_F(RkHospitalTest, AHealReplyHealsTheHeroThatWasSentWhateverIsSelected) {
    reachHome();
    woundBy(hero("Zhang"), 40);
    openHospital();
    ASSERT_EQ(hospital()->currSuper.get(), hero("Zhang"));
    // Set before the request goes out. The delay leaves time to select another hero while the heal
    // is still unanswered.
    game->server()->faults().set(130002, Fault::delayBy(std::chrono::milliseconds(200), 1));
    askToHeal();
    // A plain tap and a single frame, so that the test goes on before the reply arrives. Card 1 is
    // Li, since Zhang stands first.
    ASSERT_TRUE(game->tap("DialogConfirm/btnOK"));
    game->advanceFrames(1);
    hospital()->getCards()[1]->onCallEvent();
    ASSERT_EQ(hospital()->currSuper.get(), hero("Li"));
    waitForHeldReply(130002, 1);
    EXPECT_EQ(hero("Zhang")->curr_hp.get(), hero("Zhang")->getMaxHp());
    // Li only regains what the upkeep gives while the reply is held back.
    EXPECT_LT(hero("Li")->curr_hp.get(), 200);
}

}  // namespace

namespace {

TEST_F(RkHospitalNewPlayerTest, TheHomeTitlesOfTheHospitalAndTheHistoryFollowTheirLevels) {
    reachHome();
    RkUserData* user = RkUserData::getRkUserData();
    user->getBuild("BUILDING_HOSPITAL")->level.set(3);
    user->getBuild("BUILDING_HISTORY")->level.set(2);
    // The home screen is not reopened; one frame is enough for the titles to take up the new
    // levels.
    game->advanceFrames(1);
    auto* hospitalTitle =
        dynamic_cast<engine::ui::Text*>(home()->findInChildByName("TextBuildHospital"));
    auto* historyTitle =
        dynamic_cast<engine::ui::Text*>(home()->findInChildByName("TextBuildHostory"));
    ASSERT_NE(hospitalTitle, nullptr);
    ASSERT_NE(historyTitle, nullptr);
    EXPECT_EQ(hospitalTitle->getString(), "Hospital(Lv3)");
    EXPECT_EQ(historyTitle->getString(), "History(Lv2)");
}

}  // namespace
