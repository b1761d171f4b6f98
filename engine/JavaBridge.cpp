/*
 * Outgoing calls are answered from a table of registered methods and added to a list, while
 * incoming notifications travel through the main-thread queue to a single handler. Both kinds of
 * call pass through record(), whose result tells callBoolean() whether there is an answer to look
 * up.
 */
#include "engine/JavaBridge.h"

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <memory>

namespace engine {

JavaBridge& JavaBridge::getInstance() {
    static JavaBridge bridge;
    return bridge;
}

void JavaBridge::registerMethod(const std::string& className, const std::string& method,
                                const std::string& signature, bool answer) {
    // The signature is part of the key, so overloads of one method are registered and answered
    // separately.
    _methods[Key(className, method, signature)] = answer;
}

bool JavaBridge::hasMethod(const std::string& className, const std::string& method,
                           const std::string& signature) const {
    return _methods.count(Key(className, method, signature)) != 0;
}

bool JavaBridge::record(const std::string& className, const std::string& method,
                        const std::string& signature, const Args& args) {
    Call call;
    call.className = className;
    call.method = method;
    call.signature = signature;
    call.args = args;
    // A snapshot: registering the method later does not change this entry.
    call.found = hasMethod(className, method, signature);
    _calls.push_back(call);
    return call.found;
}

void JavaBridge::callVoid(const std::string& className, const std::string& method,
                          const std::string& signature, const Args& args) {
    record(className, method, signature, args);
}

bool JavaBridge::callBoolean(const std::string& className, const std::string& method,
                             const std::string& signature, const Args& args) {
    if (!record(className, method, signature, args)) return false;
    // The lookup cannot insert an entry, because record() has just found this key.
    return _methods[Key(className, method, signature)];
}

std::vector<JavaBridge::Call> JavaBridge::getCallsTo(const std::string& method) const {
    // Matches the name alone, across classes and signatures.
    std::vector<Call> out;
    for (const auto& call : _calls)
        if (call.method == method) out.push_back(call);
    return out;
}

void JavaBridge::postNotification(const std::string& name, const Values* values) {
    // shared_ptr keeps the queued work copyable; it is read on the main thread only.
    std::shared_ptr<const Values> copy = values ? std::make_shared<const Values>(*values) : nullptr;
    // The handler is looked up when this work runs, so one set after the post still receives the
    // notification.
    MainThreadQueue::getInstance().post([this, name, copy] { deliver(name, copy.get()); });
}

void JavaBridge::deliver(const std::string& name, const Values* values) {
    if (!_handler) {
        log("notification %s has no handler", name.c_str());
        return;
    }
    // A copy, so the handler may replace itself.
    NotificationHandler handler = _handler;
    handler(name, values);
}

// Notifications already queued are not withdrawn; they go to whichever handler is set when they
// run.
void JavaBridge::reset() {
    _methods.clear();
    _calls.clear();
    _handler = nullptr;
}

}  // namespace engine
