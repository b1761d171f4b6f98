#pragma once

#include "Classes/battle/sprite/RkBattleActionBase.h"

// Forts: they stand and fire.
class RkBattleFortAction : public RkBattleActionBase {
public:
    void attack(const engine::Vec2& point) override;
    void play() override;
};
