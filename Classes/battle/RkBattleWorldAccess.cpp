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
