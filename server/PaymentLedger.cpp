/*
 * Holds the confirmed bills in a map keyed by bill number and rewrites the whole file after a
 * change. load() belongs first, as it clears the map. A bill goes one way: confirm() makes it
 * open, check() tells whether it still is and fits the goods, and credit() closes it.
 */
#include "server/PaymentLedger.h"

#include <sodium.h>
#include <sys/stat.h>

#include <rapidjson/document.h>

#include "engine/Log.h"
#include "server/JsonText.h"

PaymentLedger::PaymentLedger(std::string stateDir)
    : _path(stateDir.empty() ? std::string() : stateDir + "/payment_ledger.json") {}

bool PaymentLedger::load() {
    _bills.clear();
    struct stat info {};
    if (_path.empty() || ::stat(_path.c_str(), &info) != 0) return true;
    rapidjson::Document doc;
    const bool read = json_text::parseObjectFile(_path, doc);
    // The empty iterator is never compared: after a failed read the test below stops at !read.
    auto bills = read ? doc.FindMember("bills") : rapidjson::Value::MemberIterator();
    if (!read || bills == doc.MemberEnd() || !bills->value.IsArray()) {
        engine::log("server: payment ledger %s cannot be read", _path.c_str());
        return false;
    }
    for (const rapidjson::Value& entry : bills->value.GetArray()) {
        const std::string number = json_text::getString(entry, "bill");
        if (number.empty()) continue;
        _bills[number] =
            Bill{json_text::getString(entry, "goods"), json_text::getInt(entry, "credited") == 1};
    }
    return true;
}

// The number is "BILL" and 24 hex digits from 12 random bytes, drawn again if taken. When saving
// fails the bill still stands in memory, and the next save that succeeds writes it too.
std::string PaymentLedger::confirm(const std::string& goodsCode) {
    unsigned char bytes[12];
    char hex[sizeof(bytes) * 2 + 1];
    std::string number;
    do {
        randombytes_buf(bytes, sizeof(bytes));
        sodium_bin2hex(hex, sizeof(hex), bytes, sizeof(bytes));
        number = std::string("BILL") + hex;
    } while (_bills.count(number) != 0);
    _bills[number] = Bill{goodsCode, false};
    if (!save()) engine::log("server: the bill %s is held in memory only", number.c_str());
    return number;
}

PaymentLedger::Check PaymentLedger::check(const std::string& bill,
                                          const std::string& goodsCode) const {
    auto found = _bills.find(bill);
    if (found == _bills.end()) return Check::Unknown;
    // Goods are compared before the credited mark, so a credited bill presented with another code
    // answers OtherGoods.
    if (found->second.goodsCode != goodsCode) return Check::OtherGoods;
    return found->second.credited ? Check::Credited : Check::Open;
}

bool PaymentLedger::credit(const std::string& bill) {
    auto found = _bills.find(bill);
    if (found == _bills.end() || found->second.credited) return false;
    found->second.credited = true;
    if (save()) return true;
    // Taken back, so the bill is still open in memory and the credit can be tried again.
    found->second.credited = false;
    return false;
}

bool PaymentLedger::save() const {
    if (_path.empty()) return true;
    rapidjson::Document doc;
    doc.SetObject();
    auto& alloc = doc.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& [number, bill] : _bills) {
        rapidjson::Value entry(rapidjson::kObjectType);
        json_text::setString(entry, "bill", number, alloc);
        json_text::setString(entry, "goods", bill.goodsCode, alloc);
        json_text::setInt(entry, "credited", bill.credited ? 1 : 0, alloc);
        list.PushBack(entry, alloc);
    }
    doc.AddMember("bills", list, alloc);
    return json_text::writeFileAtomically(_path, json_text::write(doc));
}
