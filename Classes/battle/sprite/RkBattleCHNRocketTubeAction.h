#pragma once

#include "Classes/battle/sprite/RkBattleActionBase.h"

// Rocket tubes of the own side: they walk, fire standing and never change
// posture.
class RkBattleCHNRocketTubeAction : public RkBattleActionBase {
public:
    void moveAdvance(bool toCurrent, const engine::Vec2& point) override;
    void run(const engine::Vec2& point) override;
    void attack(const engine::Vec2& point) override;
    void await() override;
    void die() override;
    void alert(const engine::Vec2& point) override;
    void alert() override;
    bool operation() override;
    void play() override;
};
