#pragma once

#include <vector>

#include "Classes/battle/sprite/RkBattleActionBase.h"

// Infantry: moves, fire and waits by the sprite's target posture.
class RkBattleRoleAction : public RkBattleActionBase {
public:
    void moveAdvance(bool toCurrent, const engine::Vec2& point) override;
    void run(const engine::Vec2& point) override;
    void attack(const engine::Vec2& point) override;
    void shifted(int posture) override;
    void await() override;
    void bombRelease() override;
    void retreat() override;
    void die() override;
    void alert(const engine::Vec2& point) override;
    void alert() override;
    void call() override;
    bool operation() override;
    void play() override;

    // The idle that follows: crouched under fire (24) three times in ten,
    // else 0 to 10 after-shot idles (32), or one short crouch (1) when few
    // were drawn and the squad is not in formation state 2.
    virtual void addWaiting(std::vector<int>& list);
};

// The own side's infantry; it behaves exactly as RkBattleRoleAction.
class RkBattleCHNSoldierAction : public RkBattleRoleAction {};

// The enemy side's infantry; it behaves exactly as RkBattleRoleAction.
class RkBattleUSASoldierAction : public RkBattleRoleAction {};
