#pragma once

#include <string>

// What the player record asks of the screens without depending on them: a
// notice on the running scene. The framework installs its implementation at
// start-up; until one is installed the notice is only logged.
class RkUserHooks {
public:
    virtual ~RkUserHooks() = default;

    // A notice on the running scene; isKey false means text is ready text.
    virtual void showBubbleMsg(int type, const std::string& text, bool isKey) = 0;

    // The installed hooks; the caller keeps them alive while installed.
    static void install(RkUserHooks* hooks);
    static void showBubbleMsgOf(int type, const std::string& text, bool isKey);
};
