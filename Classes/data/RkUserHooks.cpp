#include "Classes/data/RkUserHooks.h"

namespace {
RkUserHooks* g_hooks = nullptr;
}

void RkUserHooks::install(RkUserHooks* hooks) {
    g_hooks = hooks;
}

void RkUserHooks::showBubbleMsgOf(int type, const std::string& text, bool isKey) {
    if (g_hooks) g_hooks->showBubbleMsg(type, text, isKey);
}

void RkUserHooks::playEffectOf(const std::string& name) {
    if (g_hooks) g_hooks->playEffect(name);
}
