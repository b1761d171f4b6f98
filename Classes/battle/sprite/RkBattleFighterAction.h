#pragma once

#include "Classes/battle/sprite/RkBattleActionBase.h"

namespace engine {
class Node;
}

// Fighter planes: one straight flight to the end point, then the plane
// leaves the battle.
class RkBattleFighterAction : public RkBattleActionBase {
public:
    void play() override;
    // An enemy plane leaves through the world, which drops its fighter row
    // from the flights under way. An own plane drops the first remaining
    // row that is due ("duration" - "fighter_cd" at most the battle
    // seconds) and its outer node leaves the map.
    virtual void playEndCallback(engine::Node* node);
};
