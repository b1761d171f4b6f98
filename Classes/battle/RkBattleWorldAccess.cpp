#include "Classes/battle/RkBattleWorldAccess.h"

#include "Classes/battle/unit/RkBattlePlayer.h"

namespace {
RkBattleWorldAccess* currWorld = nullptr;
}

RkBattleWorldAccess* RkBattleWorldAccess::getCurrWorld() {
    return currWorld;
}

void RkBattleWorldAccess::setCurrWorld(RkBattleWorldAccess* world) {
    currWorld = world;
}

void RkBattleWorldAccess::getPlayersNear(const engine::Vec2& point, float range,
                                         std::vector<RkBattlePlayer*>& out) const {
    out.clear();
    for (RkBattlePlayer* player : getPlayers()) {
        if (player->getPosition().distance(point) < range) out.push_back(player);
    }
}

const std::vector<RkBattlePlayer*>& RkBattleWorldAccess::noPlayers() {
    static const std::vector<RkBattlePlayer*> none;
    return none;
}
