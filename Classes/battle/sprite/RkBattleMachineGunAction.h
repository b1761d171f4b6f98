#pragma once

#include "Classes/battle/sprite/RkBattleActionBase.h"

// Machine-gun crews: setting the gun up and packing it away each take a
// 2 s wait on the member's waiting timer, which blocks moves and waits.
class RkBattleMachineGunAction : public RkBattleActionBase {
public:
    static constexpr float kSetUpSeconds = 2.f;

    void moveAdvance(bool toCurrent, const engine::Vec2& point) override;
    void run(const engine::Vec2& point) override;
    void attack(const engine::Vec2& point) override;
    void shifted(int posture) override;
    void await() override;
    void die() override;
    void alert(const engine::Vec2& point) override;
    void play() override;
};
