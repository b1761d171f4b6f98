/*
 * Plays the fight-mode page from the home screen's battle button: what its cards show, which child
 * view a card opens, how back closes the child before the page, and which child comes back after a
 * battle. The tests reach home first and then replace the battle choice creator with one that
 * notes its arguments in made. Opening the page sends a legion post request, so a server answer
 * that differs from the default has to be registered before the page opens.
 */
#include <string>
#include <vector>

#include "Classes/base/RkHomeScene.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/online/RkViewFightModeSelect.h"
#include "Classes/online/RkViewLeagueSelect.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "server/GameServer.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

// The fight-mode page as the home screen's battle button opens it, on the
// sample data set; the battle choice view is a stand-in view that records
// what it was made for.
class RkFightModeViewTest : public RkSampleHomeTest {
protected:
    // The two arguments of one creator call, as received. The campaign card gives {1, 0} and the
    // instances card {2, 0}.
    struct Made {
        int battleKind;
        int pvpMapId;
    };

    void registerBattleChoice() {
        // The lambda holds the fixture's this pointer, so the creator may be called only while the
        // fixture is alive.
        RkMainUIOpeners::setBattleChoiceCreator([this](int kind, int mapId) -> RkViewBase* {
            made.push_back({kind, mapId});
            return RkHomeTestView::create(false);
        });
    }
    void reachHomeWithBattleChoice() {
        reachHome();
        registerBattleChoice();
    }
    // Null means no home screen, no current view, or a current view of another class. A non-null
    // result therefore also proves that the open view is the fight-mode page.
    RkViewFightModeSelect* page() const {
        return home() ? dynamic_cast<RkViewFightModeSelect*>(home()->getCurrView()) : nullptr;
    }
    // A failed ASSERT leaves only this helper, not the test that called it. Callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE so that they stop too and do not go on with a null page.
    void openPage() {
        openView("btnBattle");
        ASSERT_NE(page(), nullptr);
        // The page asks for the legion post as it opens. Waiting for the reply here keeps it from
        // landing in the middle of a later check.
        ASSERT_TRUE(game->waitForReplies(RkViewFightModeSelect::kLegionPostType));
        game->advanceFrames(1);
    }
    // Taps a card's start button and waits for the page's closing.
    void startCard(const std::string& card) {
        // The cards use the same child names, so the card's own name goes in front:
        // "season/btnStart" is the start button of the season card.
        tapAndWait(card + "/btnStart");
        game->advanceSeconds(1.0);
        EXPECT_TRUE(waitForInput());
    }

    // Belongs to the fixture object, so calling TearDown and SetUp by hand does not empty it.
    // Tests that loop over cases clear it themselves.
    std::vector<Made> made;
};

TEST_F(RkFightModeViewTest, ThePageShowsThreeCardsAndAsksForTheLegionPostInPassing) {
    reachHomeWithBattleChoice();
    ASSERT_NO_FATAL_FAILURE(openPage());
    auto* list =
        dynamic_cast<engine::ui::ListView*>(RkUILayout::findInChildByName(page(), "lstMap"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->itemCount(), 3u);
    // The rows stand in list order, because row i is compared with list item i.
    const struct {
        const char* card;
        const char* name;
        const char* icon;
        const char* picture;
    } cards[] = {
        {"battle", "Campaign", "image/icon/icon_right_sj.png", "image/mode/battle_mode.png"},
        {"season", "League season", "image/icon/icon_ls_mode.png", "image/mode/season_mode.png"},
        {"teach", "Instances", "image/icon/icon_teach_mode.png", "image/mode/teach_mode.png"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cards[i].card);
        EXPECT_EQ(list->item(static_cast<long>(i))->name(), cards[i].card);
        EXPECT_EQ(game->textOf(std::string(cards[i].card) + "/bmFontName"), cards[i].name);
        auto* icon = dynamic_cast<engine::ui::ImageView*>(
            game->findNode(std::string(cards[i].card) + "/imgBtnIcon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->texturePath(), cards[i].icon);
        auto* picture = dynamic_cast<engine::ui::ImageView*>(
            game->findNode(std::string(cards[i].card) + "/imgMap"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->texturePath(), cards[i].picture);
    }
    // The post of a player in no legion; nothing waited for it.
    const auto asked = game->server()->requests().ofType(RkViewFightModeSelect::kLegionPostType);
    // Exactly one request: opening the page asks once, and showing three cards does not multiply
    // it.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].field("msg")->find("\"user_id\":\"pilot_01\""), std::string::npos);
    EXPECT_FALSE(page()->legionPost.get());
    EXPECT_EQ(RkGameSceneBase::getNextScene()->childByTag(5001), nullptr);
    game->assertIdle();
}

TEST_F(RkFightModeViewTest, EachCardOpensItsChildAndBackClosesOnlyTheChild) {
    // The mode and the battle kind are numbered apart. The instances card sets chosenMode 3 but
    // hands kind 2 to the creator, and the season card sets mode 2 without calling the creator.
    const struct {
        const char* card;
        int mode;
        RkViewBaseType childType;
        int battleKind;  // 0: the league view
    } cases[] = {
        {"battle", 1, static_cast<RkViewBaseType>(4), 1},
        {"season", 2, static_cast<RkViewBaseType>(21), 0},
        {"teach", 3, static_cast<RkViewBaseType>(4), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        // Later cases start from a newly launched game. Without the clear, the campaign's entry
        // would still be in made when the season case expects it to be empty.
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
            made.clear();
        }
        reachHomeWithBattleChoice();
        ASSERT_NO_FATAL_FAILURE(openPage());
        startCard(c.card);
        EXPECT_EQ(page()->chosenMode.get(), c.mode);
        RkViewBase* child = page()->childView.get();
        ASSERT_NE(child, nullptr);
        // The campaign and instances children share type 4, so the type alone cannot tell them
        // apart; the recorded battle kind below does.
        EXPECT_EQ(child->viewType.get(), c.childType);
        if (c.battleKind) {
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0].battleKind, c.battleKind);
            EXPECT_EQ(made[0].pvpMapId, 0);
            // The kind is also kept in the user record, where the return from a battle finds the
            // mode to reopen.
            EXPECT_EQ(RkUserData::getRkUserData()->battleMode.get(), c.battleKind);
        } else {
            EXPECT_NE(dynamic_cast<RkViewLeagueSelect*>(child), nullptr);
            EXPECT_TRUE(made.empty());
        }
        // Back closes the child; the page stays and opens again.
        tapAndWait("btnBack");
        game->advanceSeconds(1.0);
        ASSERT_NE(page(), nullptr);
        // The first back must take only the child. Were the page closed along with it, page()
        // would already be null and the second back would have nothing to close.
        EXPECT_EQ(page()->childView.get(), nullptr);
        EXPECT_NE(game->findNode(std::string(c.card) + "/btnStart"), nullptr);
        // A second back closes the page.
        tapAndWait("btnBack");
        game->advanceSeconds(1.0);
        EXPECT_EQ(home()->getCurrView(), nullptr);
        game->assertIdle();
    }
}

TEST_F(RkFightModeViewTest, WithoutABattleChoiceViewTheCardSaysSoAndThePageOpensAgain) {
    reachHome();
    // Done after reachHome, in the place where the other tests register their recording creator.
    RkMainUIOpeners::setBattleChoiceCreator(nullptr);
    ASSERT_NO_FATAL_FAILURE(openPage());
    // Emptied just before the tap, so the message found below can only come from this attempt.
    engine::LogCapture::clear();
    startCard("battle");
    EXPECT_TRUE(engine::LogCapture::contains("no battle choice view to open (battle kind 1"));
    ASSERT_NE(page(), nullptr);
    // With no creator there is no child, yet the page must not stay closed behind it: the season
    // card's start button has to be reachable again.
    EXPECT_EQ(page()->childView.get(), nullptr);
    EXPECT_NE(game->findNode("season/btnStart"), nullptr);
    game->assertIdle();
}

TEST_F(RkFightModeViewTest, TheReturnFromABattleReopensTheModeJustPlayed) {
    // isPVP is looked at before battleMode. Both of the first two rows have battleMode 1, but the
    // first gives the league view of type 21 and the second the battle choice of type 4.
    const struct {
        const char* name;
        bool pvp;
        int battleMode;
        RkViewBaseType childType;
        int battleKind;
    } cases[] = {
        {"league season", true, 1, static_cast<RkViewBaseType>(21), 0},
        {"campaign battles", false, 1, static_cast<RkViewBaseType>(4), 1},
        {"instances", false, 2, static_cast<RkViewBaseType>(4), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
            made.clear();
        }
        reachHomeWithBattleChoice();
        // The record is filled before the scene changes, since the new home scene reads from it
        // which child to open.
        RkUserData::getRkUserData()->isPVP.set(c.pvp);
        RkUserData::getRkUserData()->battleMode.set(c.battleMode);
        // As the battle's exits do: a new home scene with fromBattle set.
        RkHomeScene* scene = RkHomeScene::create();
        scene->fromBattle = true;
        RkGameSceneBase::changeScene(scene);
        // Waits for the new scene itself, then for the page and its child. Checking the scene
        // pointer keeps a view of the old home screen from being taken for the reopened one.
        ASSERT_TRUE(game->waitUntil([&] {
            return engine::Director::getInstance().runningScene() == scene && page() &&
                   page()->childView.get();
        }));
        ASSERT_TRUE(waitForInput());
        EXPECT_EQ(page()->childView.get()->viewType.get(), c.childType);
        if (c.battleKind) {
            ASSERT_EQ(made.size(), 1u);
            // The mode from the record arrives as the same kind a tapped card would give:
            // battleMode 2 reopens instances with kind 2.
            EXPECT_EQ(made[0].battleKind, c.battleKind);
        }
        game->assertIdle();
    }
}

TEST_F(RkFightModeViewTest, ARefusedLegionPostShowsItsMessageAndALeaderHoldsAPost) {
    // Registered before the page opens, because the request goes out on opening. A refusal leaves
    // the page usable: its text becomes a notice and legionPost stays false.
    game->server()->registerHandler(RkViewFightModeSelect::kLegionPostType, [](MessageContext&) {
        return ServerReply::ruleRefusal("Posts cannot be read now");
    });
    reachHomeWithBattleChoice();
    ASSERT_NO_FATAL_FAILURE(openPage());
    game->advanceFrames(2);
    const std::vector<std::string> notices = game->notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "Posts cannot be read now");
    EXPECT_FALSE(page()->legionPost.get());

    // Takes the place of the refusing handler for the same message type. It has no effect on the
    // page already open, which has had its answer; the page must be closed and opened again to ask
    // anew.
    game->server()->registerHandler(RkViewFightModeSelect::kLegionPostType, [](MessageContext&) {
        return ServerReply::withText(R"({"code":1,"msg":"","position":5})");
    });
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    ASSERT_NO_FATAL_FAILURE(openPage());
    // Position 5 in the reply turns the flag to true, whereas the refusal above left it false.
    EXPECT_TRUE(page()->legionPost.get());
    game->assertIdle();
}

}  // namespace
