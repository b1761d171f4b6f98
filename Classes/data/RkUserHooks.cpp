/*
 * Forwards notices through one global pointer; a later install replaces the earlier one, and
 * installing null goes back to logging.
 */
#include "Classes/data/RkUserHooks.h"

#include "engine/Log.h"

namespace {
RkUserHooks* g_hooks = nullptr;
}

void RkUserHooks::install(RkUserHooks* hooks) {
    g_hooks = hooks;
}

void RkUserHooks::showBubbleMsgOf(int type, const std::string& text, bool isKey) {
    if (g_hooks) {
        g_hooks->showBubbleMsg(type, text, isKey);
    } else {
        engine::log("notice (no scene): %s", text.c_str());
    }
}
