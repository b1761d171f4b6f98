/*
 * Holds the one shared pointer to the current battle world, without owning it.
 */
#include "Classes/data/RkBattleWorldState.h"

namespace {
RkBattleWorldState* sWorld = nullptr;
}

RkBattleWorldState* RkBattleWorldState::getCurrWorld() {
    return sWorld;
}

void RkBattleWorldState::setCurrWorld(RkBattleWorldState* world) {
    sWorld = world;
}
