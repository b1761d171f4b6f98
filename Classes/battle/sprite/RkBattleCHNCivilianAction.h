#pragma once

#include "Classes/battle/sprite/RkBattleActionBase.h"

// Escorted civilians of the own side: they walk (standing up first), and
// stand or crouch.
class RkBattleCHNCivilianAction : public RkBattleActionBase {
public:
    void moveAdvance(bool toCurrent, const engine::Vec2& point) override;
    void run(const engine::Vec2& point) override;
    void shifted(int posture) override;
    void await() override;
    void die() override;
    void play() override;
};
