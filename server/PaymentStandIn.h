#pragma once

#include <optional>
#include <string>

class GameServer;

// Stands in for the payment service of the app's Java part: watches the
// game's pay(code) calls on the engine's Java bridge and answers each one
// as the app would, through the bridge's notifications, with the server's
// ledger confirming the bills it calls paid.
class PaymentStandIn {
public:
    enum class Answer { Success, Failure, Unconfirmed };

    explicit PaymentStandIn(GameServer& server) : _server(server) {}

    // "success", "failure" or "unconfirmed".
    static std::optional<Answer> parseAnswer(const std::string& text);
    static const char* answerName(Answer answer);

    // The goods code of the oldest payment the game asked for and nobody
    // answered yet.
    std::optional<std::string> nextRequest() const;
    // Answers that payment: success confirms a fresh bill for the code and
    // notifies "pay" and "paySuccess" with it; failure notifies "pay" only;
    // unconfirmed notifies both with a bill the ledger never saw. False
    // when no payment is waiting.
    bool answer(Answer answer);

private:
    GameServer& _server;
    size_t _answered = 0;
    size_t _unconfirmedBills = 0;
};
