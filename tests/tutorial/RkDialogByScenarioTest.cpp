/*
 * Drives the story dialog in a booted game, from the scene check that opens it, through the
 * player's taps, to the report that reaches the server. A test gives the game and the server the
 * same scenes, reaches home, loads the file and turns story scenes on; playFirst then runs the
 * check and waits for the opening to end, since a tap before that does not advance. The effect of
 * a tap is read from the player's records, the logged requests and the server's stored record. The
 * last two tests need no booted game and cover the nickname text and the layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/tutorial/RkDialogByScenario.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkScenarioItem.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "engine/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "server/GameServer.h"
#include "tests/data/RkSampleLayouts.h"
#include "tests/support/RkBootedGameTest.h"
#include "tests/support/RkTestAssetRoot.h"
#include "tests/tutorial/RkStoryFixtures.h"

namespace {

using namespace RkStoryFixtures;

constexpr int kCompleted = RkInductionData::kCompletedType;

// The story dialog in the booted game, on the home screen of a new player
// called "Captain", with the stand-in server behind it.
class DialogByScenarioTest : public RkBootedGameTest {
protected:
    // reachHomeWith registers this account and storedDone looks it up again, so both have to use
    // the same name.
    static constexpr const char* kPlayer = "story_01";

    RkGameHarness::Options harnessOptions() const override {
        RkGameHarness::Options options;
        options.sampleData = true;
        return options;
    }

    void TearDown() override {
        // The idle check runs only if the test has not already failed fatally and the game is
        // still up. It comes before the base TearDown because it needs the running game.
        if (!HasFatalFailure() && game && game->application()) game->assertIdle();
        RkBootedGameTest::TearDown();
        // The texture cache is shared by the whole process, so sizes set for one test's pictures
        // would otherwise still hold in the next.
        engine::TextureCache::getInstance().removeAllTextures();
    }

    // The player at home with these scenes loaded and story scenes on.
    void reachHomeWith(const std::vector<Scene>& scenes) {
        // The stand-in takes reports only of ids its own copy of the file has.
        game->writeAsset("xml/induction.xml", inductionXml(scenes));
        game->writeServerData("induction.xml", inductionXml(scenes));
        ASSERT_NO_FATAL_FAILURE(registerToHome(kPlayer, "secret_01", "Captain"));
        game->advanceSeconds(2.0);
        ASSERT_TRUE(waitForHomeInput());
        ASSERT_TRUE(RkInductionData::getRkInductionData()->loadInductionFile());
        // checkScenarios starts no scene while this setting is 0, so it has to be on before
        // playFirst.
        setSetting("scenario", "1");
    }

    // Runs the scene check as a screen does and waits for the opening.
    RkDialogByScenario* playFirst() {
        // Only EXPECT works here, because a fatal assertion cannot be used in a function that
        // returns a value. Callers therefore test the returned pointer for null themselves.
        EXPECT_TRUE(RkInductionData::getRkInductionData()->checkScenarios());
        RkDialogByScenario* dialog = RkDialogByScenario::getCurrDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(game->waitUntil([dialog] { return !dialog->animating.get(); }));
        }
        return dialog;
    }

    bool tapDialog() { return game->tap("Scenario/panContainer"); }

    // Lets requests reach the server and their replies come back.
    void settle() {
        // Time passes first so that a request still to be sent can leave. Waiting for an idle
        // network straight away could succeed before anything was sent.
        game->advanceSeconds(0.5);
        game->waitUntil([] { return RkGameHarness::networkIdle(); });
    }

    // The "msg" of every 150003 the stand-in received, oldest first.
    std::vector<std::string> reported() const {
        std::vector<std::string> sent;
        for (const LoggedRequest& request : game->server()->requests().ofType(kCompleted)) {
            const std::string* msg = request.field("msg");
            // A report without the field still adds an entry, so the size of the list stays the
            // number of reports and a comparison shows what was wrong.
            sent.push_back(msg ? *msg : "<no msg>");
        }
        return sent;
    }

    // The ids the stand-in's stored record holds as done.
    std::vector<int> storedDone() {
        std::vector<int> ids;
        game->server()->withAccount(kPlayer, [&ids](PlayerAccount& account) {
            const auto steps = account.record.FindMember("inductions");
            // An account without an "inductions" array gives an empty list, the same as one with
            // no scene done.
            if (steps == account.record.MemberEnd() || !steps->value.IsArray()) return false;
            for (const auto& entry : steps->value.GetArray()) {
                // The types are tested before the values are read, because GetInt may only be
                // called on an integer. Entries with a state other than 1 are left out.
                if (entry.IsObject() && entry.HasMember("lock_id") && entry["lock_id"].IsInt() &&
                    entry.HasMember("state") && entry["state"] == 1)
                    ids.push_back(entry["lock_id"].GetInt());
            }
            return false;
        });
        return ids;
    }

    // The count runs from the start of the game, so a test has to compare it with a value taken
    // before the tap.
    size_t buttonSounds() const { return game->effectsPlayed("music/button.ogg").size(); }
};

TEST_F(DialogByScenarioTest, ShowsTheSceneOnTheNextSceneWithItsPicturesAndTexts) {
    // The sizes must be known before the scene opens, as the image views take theirs from the
    // textures: the checks below expect the width 180 of h1 and the height 260 of h3.
    engine::TextureCache::getInstance().setFixtureSize("image/head/h1.png", 180, 300);
    engine::TextureCache::getInstance().setFixtureSize("image/head/h3.png", 150, 260);
    ASSERT_NO_FATAL_FAILURE(reachHomeWith({{9001, 1, 1, 0, "Welcome, %s. %d 100%"}}));
    RkDialogByScenario* dialog = playFirst();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), RkGameSceneBase::getNextScene());
    EXPECT_EQ(dialog->localZ(), RkDialogByScenario::kZOrder);
    EXPECT_EQ(dialog->tag(), RkDialogByScenario::kTag);
    EXPECT_TRUE(RkTutorialOverlays::isStoryDialogOpen());

    EXPECT_EQ(game->textOf("txtContent"), "Welcome, Captain. %d 100%");
    EXPECT_EQ(game->textOf("txtRightContent"), "Over to you, Captain");
    auto* content = dynamic_cast<engine::ui::Text*>(dialog->findInChildByName("txtContent"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->contentSize().width, 260.f);
    EXPECT_EQ(content->contentSize().height, 100.f);
    auto* head1 = dynamic_cast<engine::ui::ImageView*>(dialog->findInChildByName("imgHead_1"));
    auto* head3 = dynamic_cast<engine::ui::ImageView*>(dialog->findInChildByName("imgHead_3"));
    ASSERT_TRUE(head1 && head3);
    EXPECT_EQ(head1->contentSize().width, 180.f);
    EXPECT_EQ(head3->contentSize().height, 260.f);
    EXPECT_EQ(head3->position().x, 700.f);
    EXPECT_EQ(head3->position().y, 240.f);
    EXPECT_TRUE(dialog->findInChildByName("panContainerBg")->isVisible());
    EXPECT_EQ(dialog->openState.get(), RkDialogByScenarioOpenState::Open);
    // Asking for the scene already on show must return the open dialog rather than build a second
    // one or start the opening again.
    EXPECT_EQ(RkDialogByScenario::getDialogByScenario(dialog->getScenario()), dialog);
    EXPECT_FALSE(dialog->animating.get()) << "the same scene is not opened again";

    ASSERT_TRUE(tapDialog());
    // The tap is enough to end the dialog, but its node is looked for only after two frames, when
    // it has left the tree.
    game->advanceFrames(2);
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), nullptr);
    EXPECT_EQ(game->findNode("Scenario"), nullptr);
}

TEST_F(DialogByScenarioTest, ATapDuringTheOpeningOnlyPlaysTheSound) {
    ASSERT_NO_FATAL_FAILURE(reachHomeWith({{9001, 1, 0, 0, "Hold on"}}));
    ASSERT_TRUE(RkInductionData::getRkInductionData()->checkScenarios());
    RkDialogByScenario* dialog = RkDialogByScenario::getCurrDialog();
    ASSERT_NE(dialog, nullptr);
    // Two frames are fewer than the opening takes, so the first tap falls within it. The assertion
    // below makes sure of that.
    game->advanceFrames(2);
    ASSERT_TRUE(dialog->animating.get());
    const size_t sounds = buttonSounds();
    ASSERT_TRUE(tapDialog());
    settle();
    EXPECT_EQ(buttonSounds(), sounds + 1);
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), dialog);
    EXPECT_EQ(recordState(9001), 0);
    EXPECT_TRUE(reported().empty());

    // No wait for the opening is needed here: settle() has let at least half a second pass, and
    // the opening is over by then. This second tap counts, so the scene is recorded and reported.
    ASSERT_TRUE(tapDialog());
    settle();
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), nullptr);
    EXPECT_EQ(recordState(9001), 1);
    EXPECT_EQ(reported().size(), 1u);
}

TEST_F(DialogByScenarioTest, AFinishedSceneIsReportedOnceUnlessItCanRepeat) {
    // The second scene follows the first in the same dialog.
    ASSERT_NO_FATAL_FAILURE(
        reachHomeWith({{9001, 1, 1, 0, "Again and again"}, {9002, 1, 0, 9001, "Only once"}}));
    RkDialogByScenario* dialog = playFirst();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tapDialog());
    // The first scene can repeat, so the tap marks it done in the player's record but sends
    // nothing. Scene 9002 names 9001 as the one it follows and takes over the open dialog at once.
    settle();
    EXPECT_EQ(recordState(9001), 1);
    EXPECT_TRUE(reported().empty()) << "a scene that can repeat is not reported";
    ASSERT_EQ(RkDialogByScenario::getCurrDialog(), dialog);
    EXPECT_EQ(dialog->getScenario()->id.get(), 9002);
    EXPECT_EQ(game->textOf("txtContent"), "Only once");

    // The second scene runs its own opening, and a tap during that would only play the sound.
    ASSERT_TRUE(game->waitUntil([dialog] { return !dialog->animating.get(); }));
    ASSERT_TRUE(tapDialog());
    settle();
    EXPECT_EQ(recordState(9002), 1);
    // The whole list is compared, which proves both that 9002 was sent exactly once and that 9001
    // was not sent later.
    EXPECT_EQ(reported(), std::vector<std::string>{"{\"lock_id\":9002}"});
    EXPECT_EQ(storedDone(), std::vector<int>{9002});
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), nullptr);
}

TEST_F(DialogByScenarioTest, ANoticeThatFollowsShowsAndTheDialogStaysWithoutReportingAgain) {
    // Scene 9002 has kind 2, which shows as a notice instead of in the dialog. Finishing 9001
    // therefore plays it and marks it done, while the dialog keeps the text of 9001 and waits for
    // another tap.
    ASSERT_NO_FATAL_FAILURE(
        reachHomeWith({{9001, 1, 0, 0, "First orders"}, {9002, 2, 0, 9001, "Supplies arrive"}}));
    RkDialogByScenario* dialog = playFirst();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tapDialog());
    settle();
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), dialog);
    EXPECT_EQ(game->textOf("txtContent"), "First orders");
    const std::vector<std::string> shown = game->notices();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Supplies arrive"), shown.end());
    EXPECT_EQ(recordState(9002), 1);

    // This tap closes the dialog although its scene was finished by the first one, so it must not
    // send 9001 a second time.
    ASSERT_TRUE(tapDialog());
    settle();
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), nullptr);
    EXPECT_EQ(reported(), std::vector<std::string>{"{\"lock_id\":9001}"})
        << "the story scene is reported once; a notice scene is only marked done";
}

TEST_F(DialogByScenarioTest, ClosingRaisesTheCloseEventAndTheDestructionChecksTheSteps) {
    ASSERT_NO_FATAL_FAILURE(reachHomeWith({{9001, 1, 1, 0, "Dismissed"}}));
    RkDialogByScenario* dialog = playFirst();
    ASSERT_NE(dialog, nullptr);
    struct Counter : engine::Ref {
        int closes = 0;
        void onClose(engine::Ref*) { ++closes; }
    } counter;
    dialog->closeEvent.addEvent(&counter, &Counter::onClose);
    int stepChecks = 0;
    RkInductionData::getRkInductionData()->setInductionCheck([&] { ++stepChecks; });
    // Closing has two stages. The close event and the clearing of the current dialog happen within
    // the tap, while the step check waits for the destruction one frame later; so closes is
    // already 1 when stepChecks is still 0.
    ASSERT_TRUE(tapDialog());
    EXPECT_EQ(counter.closes, 1);
    EXPECT_EQ(RkDialogByScenario::getCurrDialog(), nullptr);
    EXPECT_FALSE(RkTutorialOverlays::isStoryDialogOpen());
    EXPECT_EQ(stepChecks, 0) << "the dialog lives until the end of the frame";
    game->advanceFrames(1);
    EXPECT_EQ(stepChecks, 1);
    // The check captures a local variable by reference. Left in place, it would write to a dead
    // variable when a later dialog is destroyed.
    RkInductionData::getRkInductionData()->setInductionCheck(nullptr);
}

// The text is no format string: only the first "%s" is replaced, and the nickname is not searched
// again. "a%sb%sc" becomes "aCaptainb%sc", and a player called "%s" leaves "%s and %s" unchanged.
// An empty nickname removes the placeholder, and a lone "%" at the end stays.
TEST(DialogByScenarioTextTest, TheFirstPlaceholderTakesTheNicknameAndNothingElseIsAFormat) {
    struct Case {
        const char* text;
        const char* nickname;
        const char* shown;
    };
    const Case cases[] = {
        {"Forward march", "Captain", "Forward march"},
        {"a%sb%sc", "Captain", "aCaptainb%sc"},
        {"%d 100%", "Captain", "%d 100%"},
        {"%s and %s", "%s", "%s and %s"},
        {"%s", "", ""},
        {"ends with %", "Captain", "ends with %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RkDialogByScenario::insertNickname(c.text, c.nickname), c.shown) << c.text;
    }
}

TEST(DialogByScenarioLayoutTest, TheLayoutHoldsWhatTheDialogFinds) {
    RkTestAssetRoot sample{"rk-scenario-layout-", RK_RES_DIR};
    // Names each node with its kind, then the animations. A node renamed or changed in kind in the
    // layout makes the check return a message, so the expected result is an empty list.
    const RkSampleLayouts::Layout layout = {"LayerScenario.csb",
                                            {{"panContainer", "panel"},
                                             {"panContainerBg", "panel"},
                                             {"imgBg", "image"},
                                             {"imgHead_1", "image"},
                                             {"imgHead_2", "image"},
                                             {"imgHead_3", "image"},
                                             {"imgTextBg", "image"},
                                             {"txtContent", "text"},
                                             {"txtRightContent", "text"}},
                                            {"open", "open_move", "close"}};
    EXPECT_EQ(RkSampleLayouts::check(layout), std::vector<std::string>());
    // This test does not use the booted fixture, whose TearDown empties the cache, so it has to do
    // that itself.
    engine::TextureCache::getInstance().removeAllTextures();
}

}  // namespace
