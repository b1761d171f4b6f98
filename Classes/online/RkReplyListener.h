#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Classes/Utility/RkEvent.h"

class RkNetWorkScene;
namespace engine {
class Ref;
}

// A screen's subscription to the good replies of the network scene, taken
// when the screen is built and dropped by the screen's cleanup() and
// destructor (whichever comes first: the scene cleans its tree up while its
// reply source still exists).
class RkReplyListener {
public:
    RkReplyListener() = default;
    RkReplyListener(const RkReplyListener&) = delete;
    RkReplyListener& operator=(const RkReplyListener&) = delete;
    ~RkReplyListener() { drop(); }

    // Subscribes handler of target; logs who misses replies without a scene.
    void listen(engine::Ref* target, RkEvent::Handler handler, const char* who);
    template <class T>
    void listen(T* target, void (T::*handler)(engine::Ref*), const char* who) {
        listen(static_cast<engine::Ref*>(target), static_cast<RkEvent::Handler>(handler), who);
    }
    void drop();

    // For a good reply of that message type: closes the waiting indicator
    // and gives its "value" in value. False (nothing closed) for another
    // event or type, false after closing when the value cannot be read.
    static bool readReply(engine::Ref* event, int type, rapidjson::Document& value);
    // A notice of kind 1 on the running scene (text-table key or ready text).
    static void notice(const std::string& text, bool isKey);

private:
    RkNetWorkScene* _scene = nullptr;
    RkEvent* _subscription = nullptr;
};
