/*
 * Carries calls between the game and a Java bridge class on Android. Outgoing methods pair a Java
 * method name with a JNI signature and text arguments and send them to the current bridge class.
 * Incoming notifications reach postNotification() once installNotificationHandler() has run, and
 * are split there between a payment and a chat receiver. The helper, the class name and both
 * receivers are separate process-wide statics, so replacing one leaves the others as they are.
 */
#include "Classes/Utility/RkJniHelper.h"

#include <cstdlib>
#include <memory>

#include "Classes/Utility/RkString.h"
#include "Classes/data/RkUserData.h"
#include "engine/JavaBridge.h"
#include "engine/Log.h"

#ifndef RK_JAVA_BRIDGE_CLASS
// Only the starting value, which a build can override; setBridgeClassName() replaces it at run
// time.
#define RK_JAVA_BRIDGE_CLASS "org.game.bridge.GameBridge"
#endif

namespace {
const char* const kSigStringString = "(Ljava/lang/String;Ljava/lang/String;)V";
const char* const kSigString = "(Ljava/lang/String;)V";
const char* const kSigVoid = "()V";
const char* const kSigThreeStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
const char* const kSigStringBool = "(Ljava/lang/String;)Z";
const char* const kSigStringDouble = "(Ljava/lang/String;D)V";
const char* const kSigIntIntString = "(IILjava/lang/String;)V";

// Being local to the function, the static is built on first use, whatever order the program's
// files are initialized in.
std::unique_ptr<RkJniHelper>& helperSlot() {
    static std::unique_ptr<RkJniHelper> helper;
    return helper;
}

std::string& bridgeClass() {
    static std::string name = RK_JAVA_BRIDGE_CLASS;
    return name;
}

RkJniHelper::PaymentReceiver& paymentReceiver() {
    static RkJniHelper::PaymentReceiver receiver;
    return receiver;
}

RkJniHelper::ChatReceiver& chatReceiver() {
    static RkJniHelper::ChatReceiver receiver;
    return receiver;
}

// The class name is read at each call, so a new one applies from the next call on.
void callVoid(const std::string& method, const char* signature,
              const engine::JavaBridge::Args& args) {
    engine::JavaBridge::getInstance().callVoid(bridgeClass(), method, signature, args);
}

// A null map, a missing key and an empty value all give an empty string, so callers cannot tell
// them apart.
std::string valueOf(const RkJniHelper::Values* values, const char* key) {
    if (!values) {
        return std::string();
    }
    auto it = values->find(key);
    return it == values->end() ? std::string() : it->second;
}
}  // namespace

RkJniHelper* RkJniHelper::getHelper() {
    auto& slot = helperSlot();
    if (!slot) {
        slot.reset(new RkJniHelper());
    }
    return slot.get();
}

// Pointers from an earlier getHelper() dangle after this; the next getHelper() builds a new
// helper.
void RkJniHelper::removeHelper() {
    helperSlot().reset();
}

bool RkJniHelper::hasHelper() {
    return helperSlot() != nullptr;
}

void RkJniHelper::setBridgeClassName(const std::string& dottedName) {
    bridgeClass() = dottedName;
}

const std::string& RkJniHelper::getBridgeClassName() {
    return bridgeClass();
}

// An empty receiver turns payment delivery off, since postNotification() tests it before the call.
void RkJniHelper::setPaymentReceiver(PaymentReceiver receiver) {
    paymentReceiver() = std::move(receiver);
}

void RkJniHelper::setChatReceiver(ChatReceiver receiver) {
    chatReceiver() = std::move(receiver);
}

void RkJniHelper::installNotificationHandler() {
    // The lambda captures nothing, so it does not depend on the helper and keeps working after
    // removeHelper().
    engine::JavaBridge::getInstance().setNotificationHandler(
        [](const std::string& name, const engine::JavaBridge::Values* values) {
            postNotification(name, values);
        });
}

void RkJniHelper::postNotification(const std::string& notification, const Values* values) {
    engine::log("android send Notification::%s", notification.c_str());
    if (notification == "pay" || notification == "paySuccess") {
        // Nothing beyond the log line when no shop view is open.
        if (paymentReceiver()) {
            // The receiver gets the notification name to tell the two cases apart. getHelper()
            // creates the helper if none exists, so the reference is valid, and a missing OrderId
            // arrives as empty text.
            paymentReceiver()(notification, *getHelper(), valueOf(values, "OrderId"));
        }
        // Without this return a payment would go on into the chat path below.
        return;
    }
    // Every name other than the two payment ones is treated as chat: name "P1" with msg "hi" gives
    // "P1:hi", and a null map gives ":".
    std::string text = valueOf(values, "name") + ":" + valueOf(values, "msg");
    if (chatReceiver()) {
        chatReceiver()(text);
    } else {
        // No chat overlay is ever open, so the text is dropped.
        engine::log("currViewChatMsg is NULL");
    }
}

void RkJniHelper::GameEvent(const std::string& name, const std::string& value) {
    callVoid("GameEvent", kSigStringString, {name, value});
}

// The text comes first and the Java method name second; both are strings, so swapped arguments
// would still compile.
void RkJniHelper::doOneParam(const std::string& text, const std::string& method) {
    callVoid(method, kSigString, {text});
}

void RkJniHelper::startBattle(const std::string& name) {
    doOneParam(name, "startLevel");
}

void RkJniHelper::endBattle(const std::string& name) {
    doOneParam(name, "endLevel");
}

void RkJniHelper::failedBattle(const std::string& name) {
    doOneParam(name, "failedLevel");
}

void RkJniHelper::pay(const std::string& code) {
    callVoid("pay", kSigString, {code});
}

void RkJniHelper::startFeedbackActivity() {
    callVoid("startFeedbackActivity", kSigVoid, {});
}

// The Java method called here is named "share", so a rename on either side must keep that string.
void RkJniHelper::startFacebookActivity() {
    callVoid("share", kSigVoid, {});
}

void RkJniHelper::createChatAccountOnServer(const std::string& a, const std::string& b,
                                            const std::string& c) {
    callVoid("createChatAccountOnServer", kSigThreeStrings, {a, b, c});
}

void RkJniHelper::loginChatServer(const std::string& a, const std::string& b,
                                  const std::string& c) {
    callVoid("loginChatServer", kSigThreeStrings, {a, b, c});
}

bool RkJniHelper::matchesString(const std::string& text) {
    return engine::JavaBridge::getInstance().callBoolean(bridgeClass(), "matchesString",
                                                         kSigStringBool, {text});
}

void RkJniHelper::openMainActivity() {
    // Only peeks: the bridge must not create the player store.
    RkUserData* user = RkUserData::peekRkUserData();
    // Without a player store the Java method is still called, with an empty name.
    callVoid("openMainActivity", kSigString, {user ? user->nickname.getString() : std::string()});
}

void RkJniHelper::buy(const std::string& name, double price) {
    // The bridge takes text; the shortest of these that reads back as the
    // same double.
    std::string text = RkString::FormatString("%.15g", price);
    // 0.1 reads back equal from "0.1" and stays short. The sum 0.1 + 0.2 prints as "0.3" with 15
    // digits, which is a different double, so 17 digits are used, enough to restore any finite
    // double.
    if (std::strtod(text.c_str(), nullptr) != price) text = RkString::FormatString("%.17g", price);
    callVoid("buy", kSigStringDouble, {name, text});
}

// Shares its Java name with the one-string pay(); the signature selects the overload, and the
// integers travel as decimal text.
void RkJniHelper::pay(int a, int b, const std::string& text) {
    callVoid("pay", kSigIntIntString, {std::to_string(a), std::to_string(b), text});
}
