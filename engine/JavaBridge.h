#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

// Stands in for the app's Java part. Outgoing calls name a static method by
// class, method name and signature; only methods a test registers exist,
// so by default every call is a no-op and a boolean call answers false.
// Every call is recorded with its arguments either way. Incoming
// notifications may come from any thread and are handled on the main
// thread. Calls are made on the main thread.
class JavaBridge {
public:
    using Args = std::vector<std::string>;
    using Values = std::map<std::string, std::string>;

    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        Args args;
        bool found = false;
    };

    // values is null when the Java side passed no map.
    using NotificationHandler = std::function<void(const std::string& name, const Values* values)>;

    static JavaBridge& getInstance();

    // Makes the method exist; a boolean method then answers `answer`.
    // Registering again changes the answer.
    void registerMethod(const std::string& className, const std::string& method,
                        const std::string& signature, bool answer = false);
    bool hasMethod(const std::string& className, const std::string& method,
                   const std::string& signature) const;

    void callVoid(const std::string& className, const std::string& method,
                  const std::string& signature, const Args& args);
    // False when the method does not exist.
    bool callBoolean(const std::string& className, const std::string& method,
                     const std::string& signature, const Args& args);

    const std::vector<Call>& getCalls() const { return _calls; }
    // The recorded calls of one method name, in order.
    std::vector<Call> getCallsTo(const std::string& method) const;

    // The game's receiver of notifications; it runs on the main thread.
    void setNotificationHandler(NotificationHandler handler) { _handler = std::move(handler); }
    // Any thread: the notification is queued for the main thread, with a
    // copy of values (or none when values is null).
    void postNotification(const std::string& name, const Values* values);

    // Forgets methods, calls and the handler (tests).
    void reset();

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    JavaBridge() = default;
    bool record(const std::string& className, const std::string& method,
                const std::string& signature, const Args& args);
    void deliver(const std::string& name, const Values* values);

    std::map<Key, bool> _methods;
    std::vector<Call> _calls;
    NotificationHandler _handler;
};

}  // namespace engine
