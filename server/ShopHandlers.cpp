/*
 * Sells goods for game money at once and handles real-money goods in steps: an order is opened, a
 * first report binds goods and a bill to it, and a second report credits the money and closes it.
 * Open orders live in the account's payOrders, while the ledger decides whether a bill may still
 * be credited. Handlers run their checks first and set context.changed after altering the account,
 * so a refusal leaves that flag alone. The goods tables are shared by the handlers that look goods
 * up.
 */
#include "server/ShopHandlers.h"

#include <sodium.h>

#include <tinyxml2.h>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PaymentLedger.h"
#include "server/PlayerRecord.h"

namespace {

constexpr int kPeopleType = 13;
constexpr int kMoneyType = 3;
// A player who starts payments and never finishes them keeps this many
// orders; a new one drops the oldest.
constexpr size_t kMaxOpenOrders = 4;
// Bill numbers come from the payment service; longer ones are not bills.
constexpr size_t kMaxBillBytes = 128;

// The rewards the server can apply to a record as the game does; a goods
// row with another kind of reward is not sold here.
bool isAppliedType(int type) {
    // Type 0, which a row without a "type" gets, falls to the default and is refused.
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 7:
        case 9:
        case 13:
        case 14:
        case 15:
            return true;
        default:
            return false;
    }
}

// The reward of a goods row with its amount drawn.
player_record::Award goodsAward(const tinyxml2::XMLElement& goods) {
    player_record::Award award;
    const tinyxml2::XMLElement* row = goods.FirstChildElement("award");
    if (row == nullptr) return award;
    award.type = row->IntAttribute("type", 0);
    award.value = row->Attribute("value") ? row->Attribute("value") : "";
    // The amount is drawn anew on every call, so a handler calls this once and keeps the award it
    // got.
    award.num =
        player_record::drawAmount(row->IntAttribute("min_num", 0), row->IntAttribute("max_num", 0));
    return award;
}

// The price the game charges: the discount price when it is at least 1.
int priceOf(const tinyxml2::XMLElement& goods) {
    // With price 100, a discount of 80 charges 80, while a discount of 0 or none at all charges
    // 100.
    const int discount = goods.IntAttribute("discount_price", 0);
    return discount >= 1 ? discount : goods.IntAttribute("price", 0);
}

ServerReply buyGoods(GameTables& tables, MessageContext& context) {
    const rapidjson::Value& msg = *context.msg;
    const int id = json_text::getInt(msg, "id", -1);
    const tinyxml2::XMLElement* goods = tables.goodsById("shop", id);
    if (goods == nullptr) return ServerReply::ruleRefusal("There are no such goods");
    // Taken before any payment, because the type of the award decides whether the goods can be
    // sold at all.
    player_record::Award award = goodsAward(*goods);
    if (!isAppliedType(award.type)) return ServerReply::ruleRefusal("These goods are not sold");
    rapidjson::Document& record = context.account->record;
    // Checked before paying, so full barracks cost the player nothing: at 50 of 50 the purchase is
    // refused, at 49 of 50 it goes on.
    if (award.type == kPeopleType &&
        json_text::getInt(record, "curr_peoples") >= json_text::getInt(record, "peoples_max")) {
        return ServerReply::ruleRefusal("Your barracks are full");
    }
    // Payment is the last step that can refuse. The award follows it directly, so nobody is
    // charged and then turned away.
    if (!player_record::pay(record, {{kMoneyType, "", priceOf(*goods)}}, 1.0f))
        return ServerReply::ruleRefusal("Not enough money");
    player_record::applyAward(record, award, tables);
    context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    json_text::setInt(result, "id", id, result.GetAllocator());
    // Read after both the payment and the award, so the reply carries the final balance.
    json_text::setInt(result, "money", json_text::getInt(record, "diamond"), result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

// Turns anything that is not an array into an empty one first, since the RapidJSON array calls
// made on the result require an array.
rapidjson::Value& orders(PlayerAccount& account) {
    if (!account.payOrders.IsArray()) account.payOrders.SetArray();
    return account.payOrders;
}

// The result points into the order list itself, so it must not be used after an order is added to
// or erased from that list.
rapidjson::Value* findOrder(PlayerAccount& account, const std::string& id) {
    if (id.empty()) return nullptr;
    for (rapidjson::Value& order : orders(account).GetArray()) {
        if (json_text::getString(order, "id") == id) return &order;
    }
    return nullptr;
}

void closeOrder(PlayerAccount& account, const std::string& id) {
    rapidjson::Value& list = orders(account);
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if (json_text::getString(*it, "id") == id) {
            // Erasing shifts the later orders down and makes the iterator stale, hence the
            // immediate return.
            list.Erase(it);
            return;
        }
    }
}

ServerReply openOrder(MessageContext& context) {
    PlayerAccount& account = *context.account;
    unsigned char bytes[16];
    // Two hex digits per byte plus the terminating zero: 16 bytes need 33 characters.
    char hex[sizeof(bytes) * 2 + 1];
    randombytes_buf(bytes, sizeof(bytes));
    sodium_bin2hex(hex, sizeof(hex), bytes, sizeof(bytes));
    // New orders are appended, so the first one is the oldest. Room is made before the append:
    // with 4 orders open, one goes and the list ends at 4 again.
    rapidjson::Value& list = orders(account);
    while (list.Size() >= kMaxOpenOrders) list.Erase(list.Begin());
    // The order becomes part of payOrders, so its memory has to come from that document's
    // allocator and not from the one of the reply.
    auto& allocator = account.payOrders.GetAllocator();
    rapidjson::Value order(rapidjson::kObjectType);
    json_text::setString(order, "id", hex, allocator);
    // 0 marks an order not yet bound to goods, and reportPayment tests for it.
    json_text::setInt(order, "shop_id", 0, allocator);
    json_text::setString(order, "billNumber", "", allocator);
    // PushBack moves the order into the list and leaves the local value null, so the reply below
    // takes the id from hex.
    list.PushBack(order, allocator);
    context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    json_text::setString(result, "id", hex, result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

ServerReply reportAnswer(const rapidjson::Value& record, int type) {
    rapidjson::Document result;
    result.SetObject();
    json_text::setInt(result, "Type", type, result.GetAllocator());
    json_text::setInt(result, "Money", json_text::getInt(record, "diamond"), result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

// "shop_id" is the goods id (a number) in the first report and the goods
// code (a text) in the second, as the game sends them.
ServerReply reportPayment(GameTables& tables, PaymentLedger& ledger, MessageContext& context) {
    const rapidjson::Value& msg = *context.msg;
    PlayerAccount& account = *context.account;
    const int type = json_text::getInt(msg, "type", -1);
    const std::string orderId = json_text::getString(msg, "randStr");
    const std::string bill = json_text::getString(msg, "billNumber");
    if ((type != 1 && type != 2) || bill.empty() || bill.size() > kMaxBillBytes)
        return ServerReply::ruleRefusal("Malformed payment report");
    // The pointer stays good until closeOrder, as nothing before that adds or removes orders.
    rapidjson::Value* order = findOrder(account, orderId);
    if (order == nullptr) return ServerReply::ruleRefusal("This order is unknown or closed");
    auto shopId = msg.FindMember("shop_id");
    if (shopId == msg.MemberEnd()) return ServerReply::ruleRefusal("Malformed payment report");

    // The first report just notes the goods and the bill on the order. It credits nothing, and
    // repeating it overwrites the earlier note.
    if (type == 1) {
        if (!shopId->value.IsInt() || tables.goodsById("pay", shopId->value.GetInt()) == nullptr)
            return ServerReply::ruleRefusal("There are no such goods");
        auto& allocator = account.payOrders.GetAllocator();
        json_text::setInt(*order, "shop_id", shopId->value.GetInt(), allocator);
        json_text::setString(*order, "billNumber", bill, allocator);
        context.changed = true;
        return reportAnswer(account.record, 1);
    }

    // A "shop_id" that is not text becomes an empty code here, because GetString may be called on
    // strings alone.
    const std::string code = shopId->value.IsString() ? shopId->value.GetString() : "";
    const tinyxml2::XMLElement* goods = tables.goodsByCode("pay", code);
    if (goods == nullptr) return ServerReply::ruleRefusal("There are no such goods");
    // An order the first report bound to other goods stays with them.
    const int bound = json_text::getInt(*order, "shop_id");
    // An order bound to goods 12 refuses goods 7, while one still at 0 accepts whichever goods the
    // code names.
    if (bound != 0 && bound != goods->IntAttribute("id", 0))
        return ServerReply::ruleRefusal("This order is for other goods");
    // Open is the one answer that goes on to crediting. The other three leave the record and the
    // order untouched.
    switch (ledger.check(bill, code)) {
        case PaymentLedger::Check::Unknown:
        case PaymentLedger::Check::OtherGoods:
            return ServerReply::ruleRefusal("payment not confirmed");
        case PaymentLedger::Check::Credited:
            return ServerReply::ruleRefusal("This payment is already credited");
        case PaymentLedger::Check::Open:
            break;
    }
    player_record::Award award = goodsAward(*goods);
    // Tested before the bill is marked as credited, so a goods row with another kind of award does
    // not use up the bill.
    if (award.type != kMoneyType) return ServerReply::ruleRefusal("These goods are not sold");
    // The ledger is written before the record. If that fails, no money is added and the order
    // stays open for another report.
    if (!ledger.credit(bill)) return ServerReply::ruleRefusal("The payment cannot be recorded");
    rapidjson::Document& record = account.record;
    player_record::addResource(record, kMoneyType, award.num);
    json_text::setInt(record, "pay_times", json_text::getInt(record, "pay_times") + 1,
                      record.GetAllocator());
    // From here the order pointer no longer stands for this order. A repeated report with the same
    // id is answered as unknown or closed.
    closeOrder(account, orderId);
    context.changed = true;
    return reportAnswer(record, 2);
}

}  // namespace

void registerShopHandlers(GameServer& server, std::shared_ptr<GameTables> tables,
                          PaymentLedger& ledger) {
    // The lambdas hold the tables through copies of the shared pointer but the ledger by
    // reference, so the ledger must outlive the registered handlers.
    server.registerHandler(
        220001, [tables](MessageContext& context) { return buyGoods(*tables, context); });
    server.registerHandler(300064, openOrder);
    server.registerHandler(300065, [tables, &ledger](MessageContext& context) {
        return reportPayment(*tables, ledger, context);
    });
}
