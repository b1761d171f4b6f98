/*
 * Answers the game's payment calls in the order the bridge lists them. The bridge keeps the calls
 * and _answered counts how many are done, so the next request is the entry at that index. This
 * holds only while recorded calls keep their places and new ones are added at the end.
 */
#include "server/PaymentStandIn.h"

#include <vector>

#include "engine/JavaBridge.h"
#include "server/GameServer.h"

namespace {

// The game's payment call: pay with the goods code alone.
std::vector<std::string> payCodes() {
    std::vector<std::string> codes;
    for (const engine::JavaBridge::Call& call :
         engine::JavaBridge::getInstance().getCallsTo("pay")) {
        // Calls with another number of arguments are left out, so they neither wait for an answer
        // nor shift the index.
        if (call.args.size() == 1) codes.push_back(call.args[0]);
    }
    return codes;
}

void notify(const std::string& name, const std::string& bill) {
    const engine::JavaBridge::Values values{{"OrderId", bill}};
    engine::JavaBridge::getInstance().postNotification(name, &values);
}

}  // namespace

std::optional<PaymentStandIn::Answer> PaymentStandIn::parseAnswer(const std::string& text) {
    // Compares with answerName(), so the spellings live in one place; a new answer has to join
    // this list as well.
    for (Answer answer : {Answer::Success, Answer::Failure, Answer::Unconfirmed}) {
        if (text == answerName(answer)) return answer;
    }
    return std::nullopt;
}

const char* PaymentStandIn::answerName(Answer answer) {
    switch (answer) {
        case Answer::Success:
            return "success";
        case Answer::Failure:
            return "failure";
        case Answer::Unconfirmed:
            return "unconfirmed";
    }
    return "?";
}

std::optional<std::string> PaymentStandIn::nextRequest() const {
    const std::vector<std::string> codes = payCodes();
    if (_answered >= codes.size()) return std::nullopt;
    return codes[_answered];
}

bool PaymentStandIn::answer(Answer answer) {
    std::optional<std::string> code = nextRequest();
    if (!code) return false;
    // Counted before notifying, so nextRequest() already gives the following request from here on.
    // If the very first request fails, its bill is BILLFAILED1.
    ++_answered;
    switch (answer) {
        case Answer::Success: {
            const std::string bill = _server.confirmPayment(*code);
            notify("pay", bill);
            notify("paySuccess", bill);
            break;
        }
        case Answer::Failure:
            notify("pay", "BILLFAILED" + std::to_string(_answered));
            break;
        case Answer::Unconfirmed: {
            // "U" is no hex digit, so this number cannot equal one that the ledger's confirm()
            // makes.
            const std::string bill = "BILLUNCONFIRMED" + std::to_string(++_unconfirmedBills);
            notify("pay", bill);
            notify("paySuccess", bill);
            break;
        }
    }
    return true;
}
