#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

// Faults that tests ask the server to show for a message type, in place
// of (or, for a delay, before) the normal answer.
struct Fault {
    enum class Kind {
        Refuse,     // code 0 with msg
        NotJson,    // a body that is not JSON
        NotObject,  // a JSON body that is not an object
        Delay,      // the normal answer after delay
        Drop,       // the connection closes with no answer
    };
    Kind kind = Kind::Refuse;
    std::string msg;
    std::chrono::milliseconds delay{0};
    // How many requests it applies to; negative for every request, 0 to
    // clear the fault of the type.
    int times = -1;

    static Fault refuse(const std::string& msg, int times = -1) {
        return {Kind::Refuse, msg, {}, times};
    }
    static Fault notJson(int times = -1) { return {Kind::NotJson, {}, {}, times}; }
    static Fault notObject(int times = -1) { return {Kind::NotObject, {}, {}, times}; }
    static Fault delayBy(std::chrono::milliseconds delay, int times = -1) {
        return {Kind::Delay, {}, delay, times};
    }
    static Fault drop(int times = -1) { return {Kind::Drop, {}, {}, times}; }
};

// Thread-safe table of faults by message type.
class FaultPlan {
public:
    void set(int type, Fault fault);
    void clear(int type);
    void clearAll();
    // The fault due for a request of that type, counting it as used.
    std::optional<Fault> take(int type);

private:
    std::mutex _mutex;
    std::map<int, Fault> _faults;
};
