#include "Classes/battle/RkBattleWorldAccess.h"

namespace {
RkBattleWorldAccess* currWorld = nullptr;
}

RkBattleWorldAccess* RkBattleWorldAccess::getCurrWorld() {
    return currWorld;
}

void RkBattleWorldAccess::setCurrWorld(RkBattleWorldAccess* world) {
    currWorld = world;
}

const std::vector<RkBattlePlayer*>& RkBattleWorldAccess::noPlayers() {
    static const std::vector<RkBattlePlayer*> none;
    return none;
}
