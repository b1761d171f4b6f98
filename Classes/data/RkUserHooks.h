#pragma once

#include <string>

// What the player record asks of the screens without depending on them:
// notices on the running scene and sound effects. The framework installs its implementation at
// start-up; until one is installed the calls do nothing.
class RkUserHooks {
public:
    virtual ~RkUserHooks() = default;

    // A notice on the running scene; isKey false means text is ready text.
    virtual void showBubbleMsg(int type, const std::string& text, bool isKey) = 0;
    // A sound effect by name ("build_upgrade_end").
    virtual void playEffect(const std::string& name) = 0;

    // The installed hooks; the caller keeps them alive while installed.
    static void install(RkUserHooks* hooks);
    static void showBubbleMsgOf(int type, const std::string& text, bool isKey);
    static void playEffectOf(const std::string& name);
};
