#include "Classes/battle/RkBattleHudLink.h"

namespace {
RkBattleHudLink* sLink = nullptr;
}

RkBattleHudLink* RkBattleHudLink::getCurrLink() {
    return sLink;
}

void RkBattleHudLink::setCurrLink(RkBattleHudLink* link) {
    sLink = link;
}

RkBattleHudLink& RkBattleHudLink::get() {
    // Never destroyed: a battle still on the screen when the program ends
    // deletes its squads during the engine's own clean-up, after this
    // file's statics would have gone.
    static RkBattleHudLink& none = *new RkBattleHudLink();
    return sLink ? *sLink : none;
}
