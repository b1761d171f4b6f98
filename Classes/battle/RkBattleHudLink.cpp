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
    static RkBattleHudLink none;
    return sLink ? *sLink : none;
}
