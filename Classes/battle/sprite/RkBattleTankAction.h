#pragma once

#include "Classes/battle/sprite/RkBattleActionBase.h"

// Tanks and guns: drive, fire and stand; the sprite turns hull and turret.
class RkBattleTankAction : public RkBattleActionBase {
public:
    void moveAdvance(bool toCurrent, const engine::Vec2& point) override;
    void attack(const engine::Vec2& point) override;
    void await() override;
    void die() override;
    void play() override;
};
