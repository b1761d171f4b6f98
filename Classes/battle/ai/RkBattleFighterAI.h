#pragma once

#include "Classes/battle/ai/RkBatAIBase.h"

class RkBattleFighter;

// An enemy bomber: it follows its plane's picture and bombs the first
// member it finds within its range, once per bomb point.
class RkBattleFighterAI : public RkBatAIBase {
public:
    static RkBattleFighterAI* create(RkBattlePlayer* plane, RkBattleFighter* row,
                                     const engine::Vec2& bombPoint);

    int getAction(float dt) override;
    // Every member of both fighting sides within range takes one shot.
    void hitHarm(const engine::Vec2& point, float range);

    RkBattleFighter* getFighterRow() const { return fighterRow; }

    RkDataPropertyDefaultTemplate<engine::Vec2> bombPoint;
    float bombTime = 0.f;
    RkBattleFighter* fighterRow = nullptr;
};

// Where a plane's picture stands on the map: its outer node plus the
// sprite's position plus half the sprite's size.
engine::Vec2 planePosition(RkBattlePlayer* plane);
