/*
 * Checks buying shop goods and crediting payments by sending signed messages to the server and
 * reading the stored record back. A reply is judged twice: its outer code says the message was
 * accepted, and the document parsed from its value says whether the purchase or report succeeded.
 * A payment starts with message 300064, which opens an order; message 300065 with type 1 may then
 * tie the order to goods, and with type 2 it credits a confirmed bill. After a restart the tests
 * log in again for a new sign.
 */
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/server/ServerFixture.h"

namespace {

// A discount_price of 0 means no discount: item 7 costs 50, while item 1 costs 8 instead of 10.
// Every award has equal min_num and max_num, so the expected gain is one exact number. The pay
// goods have ids of their own, which the purchase message has to refuse.
const char kShop[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<data version="1">
  <shop>
    <item id="1" name="GOODS_OIL" price="10" discount_price="8" num="1">
      <award type="1" value="" min_num="500" max_num="500" head="" name=""/>
    </item>
    <item id="3" name="GOODS_PEOPLES" price="20" discount_price="20" num="1">
      <award type="13" value="" min_num="20" max_num="20" head="" name=""/>
    </item>
    <item id="5" name="GOODS_THOMPSON" price="40" discount_price="35" num="1">
      <award type="7" value="WEAPON_thompson" min_num="10" max_num="10" head="" name=""/>
    </item>
    <item id="7" name="GOODS_OIL_LARGE" price="50" discount_price="0" num="1">
      <award type="1" value="" min_num="2000" max_num="2000" head="" name=""/>
    </item>
    <item id="8" name="GOODS_HERO" price="5" discount_price="0" num="1">
      <award type="5" value="SUPER_zhang" min_num="1" max_num="1" head="" name=""/>
    </item>
  </shop>
  <pay>
    <item id="101" name="PAY_MONEY_60" price="6" discount_price="6" num="1">
      <award type="3" value="" min_num="60" max_num="60" head="" name=""/>
    </item>
    <item id="102" name="PAY_MONEY_300" price="30" discount_price="28" num="1">
      <award type="3" value="" min_num="300" max_num="300" head="" name=""/>
    </item>
  </pay>
</data>)";

class ShopTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        writeDataFile("shop.xml", kShop);
        _sign = signIn(kPlayer, "password1");
    }

    // Expects the outer code 1 and returns the parsed value, whose own code the caller has to
    // check; a refused purchase still passes here. A player other than kPlayer is signed with
    // _otherSign, so that account must be signed in first.
    rapidjson::Document message(int type, const std::string& msg,
                                const std::string& player = kPlayer) {
        rapidjson::Document reply = send(player, player == kPlayer ? _sign : _otherSign, type, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }

    void edit(const std::function<void(rapidjson::Document&)>& change) {
        editRecord(kPlayer, change);
    }

    rapidjson::Document stored() { return storedRecord(kPlayer); }

    // Reads the record anew on each call, so amounts taken before and after a message can be
    // compared. A missing field gives -1.
    int field(const char* name) { return json_text::getInt(stored(), name, -1); }

    // The returned id is what a later report sends as randStr. An order can be used only by the
    // account that opened it.
    std::string newOrder(const std::string& player = kPlayer) {
        rapidjson::Document result = message(300064, "{}", player);
        EXPECT_EQ(json_text::getInt(result, "code"), 1);
        return json_text::getString(result, "id");
    }

    // shopId goes into the JSON as it stands, so the caller chooses its type: 102 becomes a
    // number, as type 1 needs, and a code passed with its own quotes becomes a string, as type 2
    // needs. The order and the bill are not escaped, so they must not contain quotes.
    static std::string report(int type, const std::string& shopId, const std::string& order,
                              const std::string& bill) {
        return R"({"type":)" + std::to_string(type) + R"(,"shop_id":)" + shopId +
               R"(,"randStr":")" + order + R"(","billNumber":")" + bill + R"("})";
    }

    static constexpr const char* kPlayer = "buyer0001";
    static constexpr const char* kOther = "buyer0002";
    std::string _sign;
    std::string _otherSign;
};

TEST_F(ShopTest, BuyingPaysThePriceAndAppliesTheReward) {
    const struct {
        int id;
        int price;
        const char* field;
        int gained;
    } cases[] = {
        {1, 8, "curr_oil", 500},    // the discount price
        {7, 50, "curr_oil", 2000},  // no discount: the price
        {3, 20, "curr_peoples", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Taken anew for each row, because every purchase lowers the diamonds and two rows add to
        // the same curr_oil.
        const int money = field("diamond");
        const int before = field(c.field);
        rapidjson::Document result = message(220001, R"({"id":)" + std::to_string(c.id) + "}");
        ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
        EXPECT_EQ(json_text::getInt(result, "id"), c.id);
        EXPECT_EQ(json_text::getInt(result, "money"), money - c.price);
        EXPECT_EQ(field("diamond"), money - c.price);
        EXPECT_EQ(field(c.field), before + c.gained);
    }
    // Weapons are stored as a list of entries and not as a plain field, so the count is looked up
    // by name.
    message(220001, R"({"id":5})");
    rapidjson::Document record = stored();
    const rapidjson::Value* weapons = nullptr;
    if (record.HasMember("weapons")) weapons = &record["weapons"];
    ASSERT_NE(weapons, nullptr);
    int thompsons = 0;
    for (const rapidjson::Value& entry : weapons->GetArray()) {
        if (json_text::getString(entry, "name") == "WEAPON_thompson")
            thompsons += json_text::getInt(entry, "count");
    }
    // At least 10 and not exactly 10, because the starting player may already own some.
    EXPECT_GE(thompsons, 10);
}

TEST_F(ShopTest, BuyingIsRefusedWithoutChangingTheRecord) {
    // A null setUp leaves the record alone. The 7 diamonds of the money case are one below the 8
    // that item 1 costs.
    const struct {
        const char* what;
        std::function<void(rapidjson::Document&)> setUp;
        std::string msg;
    } cases[] = {
        {"unknown goods", nullptr, R"({"id":99})"},
        {"a payment goods id", nullptr, R"({"id":101})"},
        {"no id", nullptr, "{}"},
        {"a reward the server cannot apply", nullptr, R"({"id":8})"},
        {"short of money",
         [](rapidjson::Document& r) { json_text::setInt(r, "diamond", 7, r.GetAllocator()); },
         R"({"id":1})"},
        {"people full",
         [](rapidjson::Document& r) {
             json_text::setInt(r, "curr_peoples", 200, r.GetAllocator());
             json_text::setInt(r, "peoples_max", 200, r.GetAllocator());
         },
         R"({"id":3})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp) edit(c.setUp);
        // Taken after the case's edit, so the comparison shows only what the refused message did.
        // The whole text is compared to catch a change in any field, such as a price taken before
        // the award failed.
        const std::string before = json_text::write(stored());
        rapidjson::Document result = message(220001, c.msg);
        EXPECT_EQ(json_text::getInt(result, "code"), 0);
        EXPECT_FALSE(json_text::getString(result, "msg").empty());
        EXPECT_EQ(json_text::write(stored()), before);
    }
}

// The steps build on each other: binding leaves the balance at money, the paid report makes it
// money + 300, and the last bill, confirmed before a restart and reported after it, makes it money
// + 360.
TEST_F(ShopTest, AConfirmedPaymentIsCreditedOnceAndSurvivesARestart) {
    const int money = field("diamond");
    const std::string order = newOrder();
    ASSERT_FALSE(order.empty());
    const std::string bill = _server->confirmPayment("PAY_MONEY_300");

    // Type 1 names the goods by numeric id and only ties the order to them, so the balance must
    // not move.
    rapidjson::Document bound = message(300065, report(1, "102", order, bill));
    EXPECT_EQ(json_text::getInt(bound, "code"), 1) << json_text::write(bound);
    EXPECT_EQ(json_text::getInt(bound, "Type"), 1);
    EXPECT_EQ(json_text::getInt(bound, "Money"), money);
    EXPECT_EQ(field("diamond"), money);

    rapidjson::Document paid = message(300065, report(2, "\"PAY_MONEY_300\"", order, bill));
    EXPECT_EQ(json_text::getInt(paid, "code"), 1) << json_text::write(paid);
    EXPECT_EQ(json_text::getInt(paid, "Type"), 2);
    EXPECT_EQ(json_text::getInt(paid, "Money"), money + 300);
    EXPECT_EQ(field("diamond"), money + 300);
    EXPECT_EQ(field("pay_times"), 1);

    // The credited bill stays credited after a restart, on a new order too.
    stopServer();
    startServer();
    _sign = json_text::getString(loginUser(kPlayer, "password1")["value"], "sign");
    ASSERT_FALSE(_sign.empty());
    // The paid report closed the first order. A new one leaves the used bill as the only reason
    // for the refusal.
    const std::string again = newOrder();
    rapidjson::Document twice = message(300065, report(2, "\"PAY_MONEY_300\"", again, bill));
    EXPECT_EQ(json_text::getInt(twice, "code"), 0);
    EXPECT_EQ(field("diamond"), money + 300);
    EXPECT_EQ(field("pay_times"), 1);

    // A bill confirmed before the restart can still be credited after it.
    const std::string kept = _server->confirmPayment("PAY_MONEY_60");
    stopServer();
    startServer();
    _sign = json_text::getString(loginUser(kPlayer, "password1")["value"], "sign");
    // The refused report left this order open, and it has to survive the restart together with the
    // bill. No type 1 report was sent for it, so crediting does not depend on binding.
    rapidjson::Document later = message(300065, report(2, "\"PAY_MONEY_60\"", again, kept));
    EXPECT_EQ(json_text::getInt(later, "code"), 1) << json_text::write(later);
    EXPECT_EQ(field("diamond"), money + 360);
}

TEST_F(ShopTest, PaymentReportsAreRefusedWithoutCrediting) {
    _otherSign = signIn(kOther, "password2");
    const std::string otherOrder = newOrder(kOther);
    const std::string goodBill = _server->confirmPayment("PAY_MONEY_60");
    const std::string otherGoodsBill = _server->confirmPayment("PAY_MONEY_300");
    const std::string order = newOrder();
    // text is the exact message expected, or null where only its code is checked. A bill never
    // confirmed and a bill of other goods give the same text.
    const struct {
        const char* what;
        std::string msg;
        const char* text;
    } cases[] = {
        {"an unknown order", report(2, "\"PAY_MONEY_60\"", "nosuchorder", goodBill), nullptr},
        {"another account's order", report(2, "\"PAY_MONEY_60\"", otherOrder, goodBill), nullptr},
        {"a bill never confirmed", report(2, "\"PAY_MONEY_60\"", order, "BILLforged"),
         "payment not confirmed"},
        {"a bill of other goods", report(2, "\"PAY_MONEY_60\"", order, otherGoodsBill),
         "payment not confirmed"},
        {"unknown payment goods", report(2, "\"PAY_MONEY_999\"", order, goodBill), nullptr},
        {"shop goods reported as paid", report(2, "\"GOODS_OIL\"", order, goodBill), nullptr},
        {"a goods id where the code belongs", report(2, "101", order, goodBill), nullptr},
        {"an unknown goods id", report(1, "999", order, goodBill), nullptr},
        {"no bill number", report(2, "\"PAY_MONEY_60\"", order, ""), nullptr},
        {"an unknown report type", report(3, "\"PAY_MONEY_60\"", order, goodBill), nullptr},
        {"an over-long bill", report(2, "\"PAY_MONEY_60\"", order, std::string(200, 'B')), nullptr},
    };
    const int money = field("diamond");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rapidjson::Document result = message(300065, c.msg);
        EXPECT_EQ(json_text::getInt(result, "code"), 0);
        if (c.text) {
            EXPECT_EQ(json_text::getString(result, "msg"), c.text);
        }
        EXPECT_EQ(field("diamond"), money);
        EXPECT_EQ(field("pay_times"), 0);
    }
    // The order stays open for the good report; then it is closed.
    rapidjson::Document paid = message(300065, report(2, "\"PAY_MONEY_60\"", order, goodBill));
    EXPECT_EQ(json_text::getInt(paid, "code"), 1) << json_text::write(paid);
    EXPECT_EQ(field("diamond"), money + 60);
    rapidjson::Document closed = message(300065, report(2, "\"PAY_MONEY_60\"", order, goodBill));
    EXPECT_EQ(json_text::getInt(closed, "code"), 0);
    EXPECT_EQ(field("diamond"), money + 60);
}

TEST_F(ShopTest, AnOrderBoundToOtherGoodsIsNotCreditedAndOldOrdersAreDropped) {
    const std::string order = newOrder();
    const std::string bill = _server->confirmPayment("PAY_MONEY_300");
    // Goods 101 are PAY_MONEY_60, while the bill is for PAY_MONEY_300. In the next report the code
    // and the bill agree, so the binding is what refuses it.
    message(300065, report(1, "101", order, bill));
    rapidjson::Document result = message(300065, report(2, "\"PAY_MONEY_300\"", order, bill));
    EXPECT_EQ(json_text::getInt(result, "code"), 0);

    // Only the newest few orders stay open.
    const std::string oldest = newOrder();
    for (int i = 0; i < 4; ++i) newOrder();
    // A newly confirmed bill for the right goods leaves the dropped order as the only reason for
    // the refusal.
    const std::string fresh = _server->confirmPayment("PAY_MONEY_60");
    rapidjson::Document dropped = message(300065, report(2, "\"PAY_MONEY_60\"", oldest, fresh));
    EXPECT_EQ(json_text::getInt(dropped, "code"), 0);
    EXPECT_EQ(field("pay_times"), 0);
}

// A ledger that cannot be read keeps the server from starting: going on
// without it would forget which bills were credited.
TEST_F(ShopTest, AnUnreadableLedgerKeepsTheServerFromStarting) {
    _server->confirmPayment("PAY_MONEY_60");
    stopServer();
    // Three kinds of damage: JSON cut short, an array where an object belongs, and bills given as
    // a number.
    for (const char* text : {"{\"bills\":", "[1,2]", "{\"bills\":7}"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the whole text is written
        // before start() reads it.
        std::ofstream(_stateDir + "/payment_ledger.json") << text;
        GameServerOptions options;
        options.dataDir = _dataDir;
        options.stateDir = _stateDir;
        GameServer server(options);
        EXPECT_FALSE(server.start());
    }
}

}  // namespace
