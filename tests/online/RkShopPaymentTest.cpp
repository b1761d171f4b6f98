/*
 * Plays payments from the buy button to the credited diamonds, with the payment's answer chosen by
 * the test. A purchase sends order request 300064 and leads to a pay call with the goods code; the
 * answer then makes the shop send reports of kReportType, on which the server decides what to
 * credit. Every test starts in the open shop. Balances are compared in the game and in the
 * server's record, since a wrong credit could show in just one of them.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/online/RkViewShop.h"
#include "engine/JavaBridge.h"
#include "server/GameServer.h"
#include "server/JsonText.h"
#include "tests/online/RkShopTest.h"

namespace {

using Answer = PaymentStandIn::Answer;

class RkShopPaymentTest : public RkShopTest {
protected:
    void SetUp() override {
        RkShopTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(reachHome());
        ASSERT_NO_FATAL_FAILURE(openShop(false));
    }

    // The game's pay(code) calls, in order.
    static std::vector<std::string> payCalls() {
        // A call without arguments becomes an empty text, so the list is still as long as the
        // number of calls.
        std::vector<std::string> codes;
        for (const auto& call : engine::JavaBridge::getInstance().getCallsTo("pay"))
            codes.push_back(call.args.empty() ? "" : call.args[0]);
        return codes;
    }

    // The reports sent so far, as the server received them.
    std::vector<std::string> reports() const {
        // A report without a msg field keeps its place as an empty text, so positions still follow
        // the order of sending.
        std::vector<std::string> out;
        for (const auto& request : game->server()->requests().ofType(RkViewShop::kReportType))
            out.push_back(request.field("msg") ? *request.field("msg") : "");
        return out;
    }

    // Buys the payment goods, lets the payment be answered and waits for
    // the reports the answer brings.
    void payFor(int goodsId, Answer answer) {
        // The waits take running totals, so the count so far is read before the purchase and one
        // is added to it.
        const size_t orders = sent(300064);
        ASSERT_NO_FATAL_FAILURE(buy(goodsId));
        ASSERT_TRUE(game->waitForReplies(300064, orders + 1));
        const size_t before = sent(RkViewShop::kReportType);
        ASSERT_TRUE(game->answerPayment(answer));
        // A failed payment brings one report and the other answers bring two. When the three
        // answers are played in turn from zero, as in the first test, the totals awaited are 2, 3
        // and 5.
        const size_t expected = before + (answer == Answer::Failure ? 1 : 2);
        ASSERT_TRUE(game->waitForReplies(RkViewShop::kReportType, expected));
        ASSERT_TRUE(settle());
    }
};

TEST_F(RkShopPaymentTest, TheServerCreditsOnlyAConfirmedPayment) {
    RkUserData* user = RkUserData::getRkUserData();
    const struct {
        Answer answer;
        int gained;
        int payTimes;
    } cases[] = {
        {Answer::Success, 300, 1},
        {Answer::Failure, 0, 0},
        {Answer::Unconfirmed, 0, 0},
    };
    // A running total, because the cases share one player: it is 1 after the success and stays 1
    // through the two cases that credit nothing.
    int payTimes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(PaymentStandIn::answerName(c.answer));
        // Read anew in each pass, since the 300 gained by the success stay in the balance the next
        // case starts from.
        const int money = user->diamond.get();
        const size_t calls = payCalls().size();
        ASSERT_NO_FATAL_FAILURE(payFor(102, c.answer));
        ASSERT_EQ(payCalls().size(), calls + 1);
        EXPECT_EQ(payCalls().back(), "PAY_MONEY_300");
        payTimes += c.payTimes;
        EXPECT_EQ(user->diamond.get(), money + c.gained);
        EXPECT_EQ(storedInt("diamond"), money + c.gained);
        EXPECT_EQ(user->pay_times.get(), payTimes);
        EXPECT_EQ(storedInt("pay_times"), payTimes);
        EXPECT_EQ(savedInt("diamond"), money + c.gained);
    }
    // The first report binds the order to the goods id, the second names
    // the goods code.
    const std::vector<std::string> sentReports = reports();
    // The success ran first, so reports 0 and 1 are its pair.
    ASSERT_GE(sentReports.size(), 2u);
    rapidjson::Document first;
    rapidjson::Document second;
    ASSERT_TRUE(json_text::parse(sentReports[0], first));
    ASSERT_TRUE(json_text::parse(sentReports[1], second));
    EXPECT_EQ(json_text::getInt(first, "type"), 1);
    // The same field holds a number in the first report and a text in the second, so its JSON type
    // is checked as well as its value.
    EXPECT_TRUE(first["shop_id"].IsInt());
    EXPECT_EQ(json_text::getInt(first, "shop_id"), 102);
    EXPECT_EQ(json_text::getInt(second, "type"), 2);
    EXPECT_EQ(json_text::getString(second, "shop_id"), "PAY_MONEY_300");
    // The equal randStr and billNumber tie both reports to one order.
    EXPECT_EQ(json_text::getString(first, "randStr"), json_text::getString(second, "randStr"));
    EXPECT_EQ(json_text::getString(first, "billNumber"),
              json_text::getString(second, "billNumber"));
}

TEST_F(RkShopPaymentTest, AnUnconfirmedPaymentShowsTheServersRefusal) {
    const int money = RkUserData::getRkUserData()->diamond.get();
    ASSERT_NO_FATAL_FAILURE(payFor(101, Answer::Unconfirmed));
    const std::vector<std::string> shown = game->notices();
    ASSERT_FALSE(shown.empty());
    // The refusal must be the last notice, because the goods' name is shown earlier, when the
    // payment is reported.
    EXPECT_EQ(shown.back(), "payment not confirmed");
    // The goods' own name was shown when the payment was reported.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Pay Money 60"), shown.end());
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), money);
}

TEST_F(RkShopPaymentTest, TheSameBillReportedTwiceIsCreditedOnce) {
    const int money = RkUserData::getRkUserData()->diamond.get();
    ASSERT_NO_FATAL_FAILURE(payFor(101, Answer::Success));
    // Makes sure the first report was credited, so the 60 found at the end cannot have come from
    // the repeated one.
    ASSERT_EQ(storedInt("diamond"), money + 60);
    // The app's Java part repeats its success notice.
    const std::string bill = json_text::getString(
        [&] {
            rapidjson::Document last;
            json_text::parse(reports().back(), last);
            return last;
        }(),
        "billNumber");
    // The notice carries the bill number of the last report, which makes it a repeat of that
    // payment and not a new one.
    const engine::JavaBridge::Values values{{"OrderId", bill}};
    const size_t before = sent(RkViewShop::kReportType);
    engine::JavaBridge::getInstance().postNotification("paySuccess", &values);
    // The server's reply has to be in before the balance is compared, or a second credit could
    // come too late to be noticed.
    ASSERT_TRUE(game->waitForReplies(RkViewShop::kReportType, before + 1));
    ASSERT_TRUE(settle());
    EXPECT_EQ(storedInt("diamond"), money + 60);
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), money + 60);
    EXPECT_EQ(storedInt("pay_times"), 1);
}

// Both orders are placed before either payment is answered. The first success still brings two
// reports but credits nothing; the second adds the 680 of goods 103, and the 60 of goods 101 are
// not added at all.
TEST_F(RkShopPaymentTest, OnlyTheLaterOfTwoPaymentsStartedTogetherIsCredited) {
    const int money = RkUserData::getRkUserData()->diamond.get();
    ASSERT_NO_FATAL_FAILURE(buy(101));
    ASSERT_TRUE(game->waitForReplies(300064, 1));
    ASSERT_NO_FATAL_FAILURE(buy(103));
    ASSERT_TRUE(game->waitForReplies(300064, 2));
    EXPECT_EQ(payCalls(), (std::vector<std::string>{"PAY_MONEY_60", "PAY_MONEY_680"}));
    // The first payment succeeds, but the bridge now holds the second.
    ASSERT_TRUE(game->answerPayment(Answer::Success));
    ASSERT_TRUE(game->waitForReplies(RkViewShop::kReportType, 2));
    ASSERT_TRUE(settle());
    EXPECT_EQ(storedInt("diamond"), money);
    ASSERT_TRUE(game->answerPayment(Answer::Success));
    // Four in total: two reports for each of the two answers.
    ASSERT_TRUE(game->waitForReplies(RkViewShop::kReportType, 4));
    ASSERT_TRUE(settle());
    EXPECT_EQ(storedInt("diamond"), money + 680);
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), money + 680);
}

TEST_F(RkShopPaymentTest, AReportsReplyLeavesTheWaitingForAnOrderUp) {
    // The order is slow; a report's reply comes while the player waits.
    game->server()->faults().set(300064, Fault::delayBy(std::chrono::milliseconds(500), 1));
    // The button is tapped directly so that the checks below run while the delayed order is still
    // open.
    ASSERT_TRUE(game->tap("widgetGoods_103/btnBuy"));
    ASSERT_TRUE(RkViewWaiting::isWaiting());
    rapidjson::Document reply;
    // The reply is made by hand and raised as an event, so no report has to be sent for it. Its
    // type is 300065, not the 300064 the player waits for, and its value is JSON packed as text
    // inside the JSON.
    ASSERT_TRUE(json_text::parse(
        R"({"code":1,"msg":"","type":300065,"value":"{\"code\":1,\"Type\":1,\"Money\":500}"})",
        reply));
    RkNetReplyEvent event(&reply);
    RkNetWorkScene::getNetWorkScene()->getReplyEventSource().raiseEvent(&event);
    EXPECT_TRUE(RkViewWaiting::isWaiting());
    ASSERT_TRUE(game->waitForReplies(300064, 1));
    // The order's own reply is what takes the indicator down.
    EXPECT_FALSE(RkViewWaiting::isWaiting());
    ASSERT_TRUE(settle());
}

TEST_F(RkShopPaymentTest, NotificationsWithoutAShopViewSendNothing) {
    ASSERT_NO_FATAL_FAILURE(buy(101));
    ASSERT_TRUE(game->waitForReplies(300064, 1));
    // Back to the home screen before the payment is answered.
    ASSERT_TRUE(game->tap("btnBack"));
    // The shop view must be gone before the answer comes, or it would still receive the
    // notification and report it.
    ASSERT_TRUE(game->waitUntil([] { return RkViewShop::getViewShop() == nullptr; }));
    ASSERT_TRUE(settle());
    const int money = RkUserData::getRkUserData()->diamond.get();
    ASSERT_TRUE(game->answerPayment(Answer::Success));
    // There is no reply to wait for when nothing should be sent, so a full second passes to give
    // an unwanted report time to arrive.
    game->advanceSeconds(1.0);
    EXPECT_EQ(sent(RkViewShop::kReportType), 0u);
    EXPECT_EQ(storedInt("diamond"), money);
}

}  // namespace
