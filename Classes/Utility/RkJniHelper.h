#pragma once

#include <functional>
#include <map>
#include <string>

// The game's side of the bridge to the app's Java part: analytics, level
// reports, payment, chat accounts, the nickname check and the feedback and
// share screens go out as static Java calls; payment results and chat
// messages come back through postNotification, handled on the main thread.
//
// Every outgoing call looks its method up by name and signature on the
// bridge class (a setting, dotted, shared with the Java part); a method
// that is not found makes the call do nothing and a boolean call answer
// false.
class RkJniHelper {
public:
    using Values = std::map<std::string, std::string>;
    // Payment notifications ("pay", "paySuccess") for the open shop view;
    // returns false when no shop view is open. The shop view plugs it in.
    using PaymentReceiver = std::function<bool(const std::string& notification, RkJniHelper& helper,
                                               const std::string& platformOrderId)>;
    // Chat text "name:msg" for the chat overlay.
    using ChatReceiver = std::function<void(const std::string& text)>;

    static RkJniHelper* getHelper();
    static void removeHelper();
    static bool hasHelper();

    static void setBridgeClassName(const std::string& dottedName);
    static const std::string& getBridgeClassName();
    static void setPaymentReceiver(PaymentReceiver receiver);
    static void setChatReceiver(ChatReceiver receiver);

    // Attaches the incoming native method to the platform bridge.
    static void installNotificationHandler();
    // The native method the Java part calls; values may be null. Runs on
    // the main thread (the platform bridge queues it there).
    static void postNotification(const std::string& notification, const Values* values);

    void GameEvent(const std::string& name, const std::string& value);
    void startBattle(const std::string& name);
    void endBattle(const std::string& name);
    void failedBattle(const std::string& name);
    void pay(const std::string& code);
    void startFeedbackActivity();
    void startFacebookActivity();
    void createChatAccountOnServer(const std::string& a, const std::string& b,
                                   const std::string& c);
    void loginChatServer(const std::string& a, const std::string& b, const std::string& c);
    bool matchesString(const std::string& text);
    // Opens the app's chat screen with the player's nickname (empty before
    // the player record is loaded).
    void openMainActivity();
    // Payment calls of the Java part that nothing in the game makes; the
    // price goes as a Java double.
    void buy(const std::string& name, double price);
    void pay(int a, int b, const std::string& text);

    const std::string& getOrderId() const { return _orderId; }
    void setOrderId(const std::string& id) { _orderId = id; }
    int getGoodsId() const { return _goodsId; }
    void setGoodsId(int id) { _goodsId = id; }
    const std::string& getGoodsCode() const { return _goodsCode; }
    void setGoodsCode(const std::string& code) { _goodsCode = code; }

private:
    RkJniHelper() = default;
    void doOneParam(const std::string& text, const std::string& method);

    std::string _orderId;
    int _goodsId = 0;
    std::string _goodsCode;
};
