/*
 * Drives the two gift dialogs, activity and privilege, from the home screen: listing gifts per
 * tab, taking them, redeeming codes and sliding between tabs. A gift's state exists twice, in the
 * game's user data and in the server's stored record. Tests change both to simulate a real event,
 * or just the record to simulate another device, and then check what each side holds after the
 * reply. The usual order is to open the dialog, show a tab, tap, wait for the reply, let a few
 * frames run so the view catches up, then close and check that the game is idle.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserGift.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/online/RkDialogActivityGift.h"
#include "Classes/online/RkDialogPrivilegeGift.h"
#include "Classes/online/RkWidgetActivityGift.h"
#include "Classes/online/RkWidgetGiftItem.h"
#include "engine/ui/ListView.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/online/RkRewardsTest.h"

namespace {

// The sample player's gifts: daily 301 (takable) and 302 (50 medals asked),
// growth 311 and 312 (headquarters level 1 and 5), VIP 321 (level 0) and
// 322 (level 3), mission 331 and 332 (taken), the first-payment gift 341.
class RkGiftDialogsTest : public RkRewardsTest {
protected:
    // Stops the test when the home screen is not reached, because the tests start from its
    // buttons.
    void SetUp() override {
        RkRewardsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(reachHome());
    }

    // Returns a pointer, so it uses EXPECT: fatal assertions need a void function. If something
    // else is current at the end the result is null, and callers assert on that. The lambda
    // captures nothing, since the dialog type comes from the template argument.
    template <class Dialog>
    Dialog* open(const char* button) {
        EXPECT_TRUE(game->tap(button));
        EXPECT_TRUE(game->waitUntil(
            [] { return dynamic_cast<Dialog*>(RkDialogBase::getCurrDialog()) != nullptr; }));
        EXPECT_TRUE(game->waitUntil(inputReachesGame));
        game->advanceSeconds(0.5);
        return dynamic_cast<Dialog*>(RkDialogBase::getCurrDialog());
    }

    // The button is looked up inside the current dialog, so one must be open. The second that
    // follows lets the slide between tabs finish.
    void showTab(const char* button) {
        ASSERT_TRUE(tapNode(RkUILayout::findInChildByName(RkDialogBase::getCurrDialog(), button)));
        game->advanceSeconds(1.0);
    }

    // Names come in the order the list shows them, so comparing the vector checks sorting as well
    // as content. A list that is not found gives an empty vector.
    static std::vector<std::string> giftNames(const char* listName) {
        std::vector<std::string> names;
        auto* list = dynamic_cast<engine::ui::ListView*>(nodeIn(listName, "lstGift"));
        if (!list) return names;
        for (engine::ui::Widget* item : list->items()) names.push_back(item->name());
        return names;
    }
    // Null when no dialog is open or the current one has no such gift.
    static RkWidgetGiftItem* item(const std::string& title) {
        engine::Node* dialog = RkDialogBase::getCurrDialog();
        return dynamic_cast<RkWidgetGiftItem*>(
            dialog ? RkUILayout::findInChildByName(dialog, "widgetGift_" + title) : nullptr);
    }
    // Reads the server's side: type 1 is compared with oil, 2 with ammunition, 3 with diamonds. -1
    // means the record has no such resource.
    int storedAmount(int type) {
        return player_record::resource(storedRecord(), type).value_or(-1);
    }
    static RkUserData* user() { return RkUserData::getRkUserData(); }

    void closeAndCheckIdle() {
        ASSERT_NO_FATAL_FAILURE(closeDialog());
        game->assertIdle();
    }
};

// The first tab of the activity dialog needs no tap, so its list is read right after opening. In
// each pair the gift that can be taken comes before the one that is out of reach or already taken.
TEST_F(RkGiftDialogsTest, EachTabListsItsGiftsTakableFirst) {
    ASSERT_NE(open<RkDialogActivityGift>("btnActivity"), nullptr);
    EXPECT_EQ(
        giftNames("everydayGiftList"),
        (std::vector<std::string>{"widgetGift_GIFT_DAILY_SUPPLY", "widgetGift_GIFT_DAILY_MEDALS"}));
    ASSERT_NO_FATAL_FAILURE(showTab("btnGrowth"));
    EXPECT_EQ(giftNames("growthGiftList"),
              (std::vector<std::string>{"widgetGift_GIFT_GROWTH_FIRST_BASE",
                                        "widgetGift_GIFT_GROWTH_BIG_BASE"}));
    ASSERT_NO_FATAL_FAILURE(closeAndCheckIdle());

    ASSERT_NE(open<RkDialogPrivilegeGift>("btnGift"), nullptr);
    ASSERT_NO_FATAL_FAILURE(showTab("btnVip"));
    EXPECT_EQ(giftNames("vipGiftList"),
              (std::vector<std::string>{"widgetGift_GIFT_VIP_0", "widgetGift_GIFT_VIP_3"}));
    ASSERT_NO_FATAL_FAILURE(showTab("btnMission"));
    EXPECT_EQ(giftNames("missionGiftList"),
              (std::vector<std::string>{"widgetGift_GIFT_MISSION_FIRST",
                                        "widgetGift_GIFT_MISSION_DONE"}));
    // Three tabs were tapped: growth, VIP and mission. The comparison is exact, so a missing,
    // repeated or reordered click report fails, as does any other call of this form.
    std::vector<std::string> tabs;
    for (const auto& call : game->analytics()) {
        if (call.args.size() == 2 && call.args[1] == "click:1") tabs.push_back(call.args[0]);
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"button_100023", "button_100028", "button_100029"}));
    ASSERT_NO_FATAL_FAILURE(closeAndCheckIdle());
}

// Covers both outcomes in one dialog: the supply gift goes through the server, the medal gift is
// turned down in the game.
TEST_F(RkGiftDialogsTest, ATakableGiftIsTakenAndOneThatCannotSaysSo) {
    ASSERT_NE(open<RkDialogActivityGift>("btnActivity"), nullptr);
    const int oil = user()->curr_oil.get();
    const int ammos = user()->curr_ammos.get();
    ASSERT_NE(item("GIFT_DAILY_SUPPLY"), nullptr);
    ASSERT_TRUE(tapNode(RkUILayout::findInChildByName(item("GIFT_DAILY_SUPPLY"), "btnGet")));
    ASSERT_TRUE(game->waitForReplies(RkWidgetGiftItem::kClaimType));
    game->advanceFrames(3);
    // Row 0 of the user data is still the supply gift: sorting affects the displayed list, not the
    // order of the rows.
    EXPECT_EQ(user()->everyday_gift.at(0)->state.get(), 1);
    EXPECT_EQ(user()->curr_oil.get(), oil + 100);
    EXPECT_EQ(user()->curr_ammos.get(), ammos + 100);
    EXPECT_EQ(storedAmount(1), oil + 100);
    EXPECT_EQ(storedAmount(2), ammos + 100);
    EXPECT_EQ(game->notices().back(), "Award claimed");
    // Reloaded on the next frame: the taken gift now sorts last.
    EXPECT_EQ(giftNames("everydayGiftList").back(), "widgetGift_GIFT_DAILY_SUPPLY");
    bool reported = false;
    for (const auto& call : game->analytics()) {
        if (call.args == std::vector<std::string>{"gift", "title:GIFT_DAILY_SUPPLY"})
            reported = true;
    }
    EXPECT_TRUE(reported);

    // 50 medals asked, none held: its button is hidden and taking fails.
    RkWidgetGiftItem* medals = item("GIFT_DAILY_MEDALS");
    ASSERT_NE(medals, nullptr);
    EXPECT_FALSE(RkUILayout::findInChildByName(medals, "btnGet")->isVisible());
    // A hidden button cannot be tapped, so the method is called directly to reach its own check.
    medals->takeGift();
    EXPECT_EQ(game->notices().back(), "Could not claim the award");
    game->advanceFrames(3);
    // Still the one request from the supply gift, so the second attempt never left the game.
    EXPECT_EQ(requestsOf(RkWidgetGiftItem::kClaimType), 1u);
    ASSERT_NO_FATAL_FAILURE(closeAndCheckIdle());
}

// Only the record marks 311 as taken, so the game still shows its button and sends the request.
TEST_F(RkGiftDialogsTest, ARefusedTakeIsShownOnceByTheItemThatAsked) {
    // Taken on another device; this login's copy still offers it.
    editStoredRecord([](rapidjson::Document& record) {
        for (auto& e : record["growthGifts"]["growthGiftItems"].GetArray()) {
            if (json_text::getInt(e, "activity_id") == 311)
                json_text::setInt(e, "state", 1, record.GetAllocator());
        }
    });
    ASSERT_NE(open<RkDialogActivityGift>("btnActivity"), nullptr);
    ASSERT_NO_FATAL_FAILURE(showTab("btnGrowth"));
    const int ammos = user()->curr_ammos.get();
    ASSERT_TRUE(tapNode(RkUILayout::findInChildByName(item("GIFT_GROWTH_FIRST_BASE"), "btnGet")));
    ASSERT_TRUE(game->waitForReplies(RkWidgetGiftItem::kClaimType));
    game->advanceFrames(2);
    const std::vector<std::string> notices = game->notices();
    // Several gift items are on display and share one request type. Exactly one notice shows that
    // the others do not also report a reply that was not meant for them.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "This award is already taken"), 1);
    EXPECT_EQ(user()->curr_ammos.get(), ammos);
    // The refusal must not mark the gift as taken in the game's copy, nor add its ammunition.
    EXPECT_EQ(user()->growth_gift.at(0)->state.get(), 0);
    ASSERT_NO_FATAL_FAILURE(closeAndCheckIdle());
}

// Follows the gift through three looks: before a payment neither button nor mark, after it the
// button, after taking it the mark alone.
TEST_F(RkGiftDialogsTest, TheFirstPaymentGiftIsOfferedOnceAPaymentIsMade) {
    ASSERT_NE(open<RkDialogPrivilegeGift>("btnGift"), nullptr);
    // A node that is not found counts as not visible, so a true result proves both that it exists
    // and that it is shown.
    auto visible = [](const char* name) {
        engine::Node* node = nodeIn("firstPayGift", name);
        return node && node->isVisible();
    };
    EXPECT_FALSE(visible("btnGet"));
    EXPECT_FALSE(visible("imgMark"));

    // A payment completes in this run.
    user()->pay_times.set(1);
    editStoredRecord([](rapidjson::Document& record) {
        json_text::setInt(record, "pay_times", 1, record.GetAllocator());
    });
    // The payment was written straight into the data while this tab was on display. Leaving the
    // tab and coming back makes it show the new state.
    ASSERT_NO_FATAL_FAILURE(showTab("btnActivity"));
    ASSERT_NO_FATAL_FAILURE(showTab("btnFirstPay"));
    ASSERT_TRUE(visible("btnGet"));
    const int money = user()->diamond.get();
    ASSERT_TRUE(tapNode(nodeIn("firstPayGift", "btnGet")));
    ASSERT_TRUE(game->waitForReplies(RkWidgetGiftItem::kClaimType));
    game->advanceFrames(2);
    EXPECT_EQ(user()->diamond.get(), money + 100);
    EXPECT_EQ(storedAmount(3), money + 100);
    EXPECT_FALSE(visible("btnGet"));
    EXPECT_TRUE(visible("imgMark"));
    ASSERT_NO_FATAL_FAILURE(closeAndCheckIdle());
}

// Runs one code through success and three kinds of refusal. The extra row in the activity-gift
// list is there to prove that redeeming a code leaves that list alone.
TEST_F(RkGiftDialogsTest, GiftCodesAreRedeemedOrRefusedWithTheServersReason) {
    // A row the server sent in the activity-gift list stays where it is.
    user()->activity_gift.add(
        RkAwardItem::createRkAwardItem(1, user()->activity_gift.getXmlElement()));
    ASSERT_EQ(user()->activity_gift.size(), 1u);
    ASSERT_NE(open<RkDialogPrivilegeGift>("btnGift"), nullptr);
    ASSERT_NO_FATAL_FAILURE(showTab("btnActivity"));
    const int money = user()->diamond.get();
    const int oil = user()->curr_oil.get();

    // Nothing has been typed yet. The game turns the empty field down by itself, so no request is
    // counted.
    ASSERT_TRUE(tapNode(nodeIn("giftCode", "btnGet")));
    EXPECT_EQ(game->notices().back(), "Please check what you entered");
    EXPECT_EQ(requestsOf(RkWidgetActivityGift::kRedeemType), 0u);

    // The money column is the total gained since the start, not the gain of that row. It stays at
    // 25 because only the first row pays out.
    const struct {
        const char* code;
        const char* notice;
        int money;
    } cases[] = {
        {"WELCOME2027", "Award claimed", 25},
        {"WELCOME2027", "You have used this gift code already", 25},
        {"NOSUCHCODE", "Unknown gift code", 25},
        {"LAUNCHDAY", "This gift code has been used up", 25},
    };
    size_t sent = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(game->typeText("txtInputKey", c.code));
        ASSERT_TRUE(tapNode(nodeIn("giftCode", "btnGet")));
        // Replies are counted over the whole test, so the expected number rises from 1 to 4 with
        // the rows. Waiting for a fixed 1 would be met by the first reply and later rows would be
        // checked too early.
        ASSERT_TRUE(game->waitForReplies(RkWidgetActivityGift::kRedeemType, ++sent));
        game->advanceFrames(2);
        EXPECT_EQ(game->notices().back(), c.notice) << c.code;
        EXPECT_EQ(user()->diamond.get(), money + c.money) << c.code;
        EXPECT_EQ(storedAmount(3), money + c.money) << c.code;
    }
    // The first code also gives 300 oil, once.
    EXPECT_EQ(user()->curr_oil.get(), oil + 300);
    // A refused code stays in the field, so the player can correct it.
    EXPECT_EQ(game->textOf("txtInputKey"), "LAUNCHDAY");
    EXPECT_EQ(user()->activity_gift.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(closeAndCheckIdle());
}

// The counterpart of the refused code above: after success the field is emptied.
TEST_F(RkGiftDialogsTest, AGoodCodeClearsTheField) {
    ASSERT_NE(open<RkDialogPrivilegeGift>("btnGift"), nullptr);
    ASSERT_NO_FATAL_FAILURE(showTab("btnActivity"));
    ASSERT_TRUE(game->typeText("txtInputKey", "FIRSTCOME"));
    ASSERT_TRUE(tapNode(nodeIn("giftCode", "btnGet")));
    ASSERT_TRUE(game->waitForReplies(RkWidgetActivityGift::kRedeemType));
    game->advanceFrames(2);
    EXPECT_EQ(game->textOf("txtInputKey"), "");
    ASSERT_NO_FATAL_FAILURE(closeAndCheckIdle());
}

// Tabs are placed by index. Going from 0 to 2, the new tab starts at -430 and rises to 0 while the
// old one moves up to 430 and is hidden. Going back from 2 to 0 runs the same path in reverse.
TEST_F(RkGiftDialogsTest, ATabBeforeTheShownOneSlidesTheOtherWay) {
    RkDialogPrivilegeGift* dialog = open<RkDialogPrivilegeGift>("btnGift");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getTabIndex(), 0);
    // Called directly rather than through a button, so the starting position can be read before
    // any frame has moved the tab.
    dialog->showTab(2);
    RkUILayout* vip = dialog->getTabContent(2);
    RkUILayout* firstPay = dialog->getTabContent(0);
    ASSERT_NE(vip, nullptr);
    ASSERT_NE(firstPay, nullptr);
    const float height = 430.f;
    EXPECT_FLOAT_EQ(vip->positionY(), -height);  // from below
    game->advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(vip->positionY(), 0.f);
    EXPECT_FLOAT_EQ(firstPay->positionY(), height);
    EXPECT_FALSE(firstPay->isVisible());

    dialog->showTab(0);
    EXPECT_FLOAT_EQ(firstPay->positionY(), height);  // from above
    // The tab was hidden when it slid out, so it has to be made visible again at the start of the
    // slide, not at its end.
    EXPECT_TRUE(firstPay->isVisible());
    game->advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(firstPay->positionY(), 0.f);
    EXPECT_FLOAT_EQ(vip->positionY(), -height);
    ASSERT_NO_FATAL_FAILURE(closeAndCheckIdle());
}

}  // namespace
