#pragma once

#include <initializer_list>
#include <string>

#include <rapidjson/document.h>

#include "Classes/framework/RkNetWorkScene.h"

class RkEvent;

// A screen's subscription to the replies of the network scene it sends
// through, dropped when the screen is cleaned up or destroyed (whichever
// comes first), with the reading every screen with requests repeats.
class RkScreenReply {
public:
    RkScreenReply() = default;
    ~RkScreenReply() { drop(); }
    RkScreenReply(const RkScreenReply&) = delete;
    RkScreenReply& operator=(const RkScreenReply&) = delete;

    // Subscribes handler of target; with no network scene the screen gets
    // no replies, which is logged under the name who when one is given.
    template <class T>
    void subscribe(T* target, void (T::*handler)(engine::Ref*), const char* who = nullptr) {
        drop();
        _scene = RkNetWorkScene::getNetWorkScene();
        if (_scene)
            _handle = _scene->getReplyEventSource().addEvent(target, handler);
        else if (who)
            noSceneFor(who);
    }
    void drop();

    // For a good reply of that type: closes the waiting indicator and gives
    // its "value" (the screen checks its "code" itself). False, with
    // nothing closed, for another event or type; false after closing when
    // the value cannot be read.
    static bool readReply(engine::Ref* event, int type, rapidjson::Document& value);

    // For a good reply of one of types: closes the waiting indicator and
    // reads its value; a refusal inside ("code" not 1) shows its "msg" and
    // gives false, as does a reply of another type. type, when given, gets
    // the reply's type.
    static bool readOwnReply(engine::Ref* event, std::initializer_list<int> types,
                             rapidjson::Document& value, int* type = nullptr);
    // A notice on the running scene (kind 1, the default, a refusal; 0
    // news).
    static void showNotice(const std::string& text, bool isKey, int kind = 1);

private:
    static void noSceneFor(const char* who);

    RkNetWorkScene* _scene = nullptr;
    RkEvent* _handle = nullptr;
};
