/*
 * Drives the daily sign-in dialog from the home screen and compares what its rows show with two
 * copies of the player: the one the game holds in memory and the record the server keeps. The
 * fixture gives both copies the same start date, so the tests can name days by fixed ids. A test
 * prepares one or both copies first, then opens the dialog, taps a row and waits for the reply.
 * Changing just one copy is how a test produces a disagreement, such as a day signed elsewhere.
 * Each test ends by closing the dialog and checking that the game is idle.
 */
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "Classes/data/RkUserClock.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSignIn.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkWidgetButton.h"
#include "Classes/online/RkDialogSignIn.h"
#include "Classes/online/RkWidgetSignInItem.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/online/RkRewardsTest.h"

namespace {

// Month and day get no leading zero: 5 January 2026 becomes "2026-1-5".
std::string dateText(const RkUserClock::Date& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// The sample player's calendar has seven days (ids 101-107, "date" 0-6);
// here it starts two days ago, so 103 is today. The stand-in decides
// "today" by the game's clock, which its in-process server mirrors.
class RkDialogSignInTest : public RkRewardsTest {
protected:
    // The date is written to the game's copy and to the stored record, because each side works out
    // from its own copy which id is today. If today is the 10th, the start is the 8th, so 101 is
    // the 8th, 102 the 9th and 103 the 10th.
    void SetUp() override {
        RkRewardsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(reachHome());
        const std::string start = dateText(RkUserClock::addDays(RkUserClock::today(), -2));
        user()->sign_in_date.set(start);
        editStoredRecord([&](rapidjson::Document& record) {
            json_text::setString(record, "signDate", start, record.GetAllocator());
        });
    }

    static RkUserData* user() { return RkUserData::getRkUserData(); }
    // Finds a day in the game's copy by id, null if there is none. The tests dereference the
    // result directly, so they must stay within the ids of the sample calendar.
    static RkUserSignIn* day(int id) {
        for (RkUserSignIn* d : user()->sign_in.getRows()) {
            if (d->id.get() == id) return d;
        }
        return nullptr;
    }

    // The dialog becomes current before it can be used, so this waits for input to get through as
    // well and then lets half a second pass. An ASSERT returns from this helper alone, which is
    // why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void openDialog() {
        ASSERT_TRUE(game->tap("btnSign"));
        ASSERT_TRUE(game->waitUntil([] {
            return dynamic_cast<RkDialogSignIn*>(RkDialogBase::getCurrDialog()) != nullptr;
        }));
        ASSERT_TRUE(game->waitUntil(inputReachesGame));
        game->advanceSeconds(0.5);
    }

    // Null when no row of that id is found or the node has another type.
    static RkWidgetSignInItem* row(int id) {
        return dynamic_cast<RkWidgetSignInItem*>(
            nodeIn("DialogSignIn", "widgetSignIn_" + std::to_string(id)));
    }

    // Reads a day's state from the server's record, not from the game's copy. -1 means the record
    // has no entry for the id, which keeps it apart from 0, a day not signed.
    int storedState(int id) {
        rapidjson::Document record = storedRecord();
        for (const rapidjson::Value& e : record["gameSign"]["signItems"].GetArray()) {
            if (json_text::getInt(e, "activity_id") == id) return json_text::getInt(e, "state");
        }
        return -1;
    }

    // Type 1 is compared with the game's oil and type 3 with its diamonds. A resource the record
    // lacks gives -1.
    int storedAmount(int type) {
        return player_record::resource(storedRecord(), type).value_or(-1);
    }

    // Uses EXPECT and a bool result, since a fatal assertion needs a function returning void.
    // Callers put the call in ASSERT_TRUE to stop there.
    bool tapSign(int id) {
        RkWidgetSignInItem* item = row(id);
        EXPECT_NE(item, nullptr) << id;
        return item &&
               tapNode(item->getSignButton() ? item->getSignButton()->getButton() : nullptr);
    }
};

// The states are set before the dialog opens, so the rows are built from them. 102 has state 1 and
// counts as signed; 105 has state 2, yet its date is still to come, and it must look just like
// 104, which was left alone.
TEST_F(RkDialogSignInTest, EachRowShowsItsStateTextAndAction) {
    day(102)->state.set(1);
    day(105)->state.set(2);
    ASSERT_NO_FATAL_FAILURE(openDialog());
    const struct {
        int id;
        bool button;
        const char* text;
        int action;
        int state;
    } cases[] = {
        {101, true, "Make up", RkWidgetSignInItem::kActionMakeUp, 1},     // missed
        {102, false, "Signed in", RkWidgetSignInItem::kActionNone, 3},    // signed
        {103, true, "Sign in", RkWidgetSignInItem::kActionSignToday, 0},  // today
        {104, false, "Not yet", RkWidgetSignInItem::kActionNone, 2},      // to come
        {105, false, "Not yet", RkWidgetSignInItem::kActionNone, 2},      // another state
    };
    for (const auto& c : cases) {
        RkWidgetSignInItem* item = row(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(day(c.id)->getCanSignInState(), c.state) << c.id;
        EXPECT_EQ(item->getAction(), c.action) << c.id;
        ASSERT_NE(item->getSignButton(), nullptr) << c.id;
        // Button and state text exclude each other: one of them is visible, and the expected words
        // are read from that one.
        EXPECT_EQ(item->getSignButton()->isVisible(), c.button) << c.id;
        auto* stateText =
            dynamic_cast<engine::ui::BitmapText*>(item->findInChildByName("bmFontSignIned"));
        ASSERT_NE(stateText, nullptr);
        EXPECT_EQ(stateText->isVisible(), !c.button) << c.id;
        EXPECT_EQ(
            c.button ? item->getSignButton()->getLabel()->getString() : stateText->getString(),
            c.text)
            << c.id;
    }
    // The row's awards: 103 gives 200 oil.
    auto* amount = dynamic_cast<engine::ui::Text*>(row(103)->findInChildByName("txtAward"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "200");
    ASSERT_NO_FATAL_FAILURE(closeDialog());
    game->assertIdle();
}

// Both amounts are compared with the values from before the first tap, so the second half checks
// running totals. Signing 103 adds 200 oil; making up 101 adds 100 more, giving oil + 300, and
// takes 20 diamonds.
TEST_F(RkDialogSignInTest, SigningTodayAndMakingUpADayAgreeWithTheServer) {
    ASSERT_NO_FATAL_FAILURE(openDialog());
    const int oil = user()->curr_oil.get();
    const int money = user()->diamond.get();
    ASSERT_TRUE(tapSign(103));
    ASSERT_TRUE(game->waitForReplies(RkWidgetSignInItem::kSignInType));
    game->advanceFrames(2);
    EXPECT_EQ(day(103)->state.get(), 1);
    EXPECT_EQ(storedState(103), 1);
    EXPECT_EQ(user()->curr_oil.get(), oil + 200);
    EXPECT_EQ(storedAmount(1), oil + 200);
    // Signing on the day itself is free; the price applies to missed days.
    EXPECT_EQ(user()->diamond.get(), money);
    EXPECT_EQ(row(103)->getAction(), RkWidgetSignInItem::kActionNone);
    // Other analytics calls may be recorded as well, so the whole list is searched for this one.
    bool reported = false;
    for (const auto& call : game->analytics()) {
        if (call.args.size() == 2 && call.args[0] == "gift_sign" && call.args[1] == "sign:1")
            reported = true;
    }
    EXPECT_TRUE(reported);

    // A missed day costs the make-up price of 20.
    ASSERT_TRUE(tapSign(101));
    // The 2 counts replies of this type since the start of the test, so the reply to the first
    // signing is included.
    ASSERT_TRUE(game->waitForReplies(RkWidgetSignInItem::kSignInType, 2));
    game->advanceFrames(2);
    EXPECT_EQ(day(101)->state.get(), 1);
    EXPECT_EQ(user()->diamond.get(), money - 20);
    EXPECT_EQ(storedAmount(3), money - 20);
    EXPECT_EQ(user()->curr_oil.get(), oil + 300);
    EXPECT_EQ(storedAmount(1), oil + 300);
    ASSERT_NO_FATAL_FAILURE(closeDialog());
    game->assertIdle();
}

// 19 is one short of the make-up price of 20. Only the game's copy is lowered, and no request may
// go out, so the refusal has to come from the game itself.
TEST_F(RkDialogSignInTest, MakingUpWithTooLittleMoneySendsNothing) {
    user()->diamond.set(19);
    ASSERT_NO_FATAL_FAILURE(openDialog());
    ASSERT_TRUE(tapSign(101));
    // There is no reply to wait for, so a few frames give a wrongly sent request time to show up.
    game->advanceFrames(5);
    EXPECT_EQ(requestsOf(RkWidgetSignInItem::kSignInType), 0u);
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "Not enough money");
    EXPECT_EQ(day(101)->state.get(), 0);
    ASSERT_NO_FATAL_FAILURE(closeDialog());
    game->assertIdle();
}

// Only the stored record is changed. The game still believes 103 is open and offers its button, so
// the request is sent and the server has to refuse it.
TEST_F(RkDialogSignInTest, TheServerRefusesTheSameDayTwice) {
    // Another device signed today already.
    editStoredRecord([](rapidjson::Document& record) {
        for (rapidjson::Value& e : record["gameSign"]["signItems"].GetArray()) {
            if (json_text::getInt(e, "activity_id") == 103)
                json_text::setInt(e, "state", 1, record.GetAllocator());
        }
    });
    const int oil = user()->curr_oil.get();
    ASSERT_NO_FATAL_FAILURE(openDialog());
    ASSERT_TRUE(tapSign(103));
    ASSERT_TRUE(game->waitForReplies(RkWidgetSignInItem::kSignInType));
    game->advanceFrames(2);
    // A refusal must leave the game's copy as it was: day still unsigned, no oil added.
    EXPECT_EQ(day(103)->state.get(), 0);
    EXPECT_EQ(user()->curr_oil.get(), oil);
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "You have signed in for this day already");
    ASSERT_NO_FATAL_FAILURE(closeDialog());
    game->assertIdle();
}

// In Berlin 2026-10-25 lasts 25 hours. Counting days as 24 hours each from midnight would reach
// 23:00 on the 25th for the third row, showing that date twice and the 26th a row late.
TEST_F(RkDialogSignInTest, RowsAcrossADaylightSavingChangeShowDistinctDates) {
    const char* saved = std::getenv("TZ");
    // Copied before setenv, which may invalidate the text getenv pointed to. Afterwards the old
    // pointer serves only to tell whether TZ was set at all.
    const std::string before = saved ? saved : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // Summer time ends in the night of 2026-10-25.
    user()->sign_in_date.set("2026-10-24");
    ASSERT_NO_FATAL_FAILURE(openDialog());
    const char* expected[] = {"2026-10-24", "2026-10-25", "2026-10-26", "2026-10-27"};
    for (int i = 0; i < 4; ++i) {
        RkWidgetSignInItem* item = row(101 + i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getDateText(), expected[i]);
    }
    ASSERT_NO_FATAL_FAILURE(closeDialog());
    if (saved) {
        setenv("TZ", before.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // The time zone belongs to the whole process, so the C library has to read the restored value
    // again before other tests use local time.
    tzset();
    game->assertIdle();
}

}  // namespace
