#include "Classes/battle/ai/RkBattleFighterAI.h"

#include "Classes/battle/unit/RkBattlePlayer.h"

RkBattleFighterAI* RkBattleFighterAI::create(RkBattlePlayer* plane, RkBattleFighter* row,
                                             const engine::Vec2& bombPoint) {
    auto* ai = engine::createWithInit<RkBattleFighterAI>();
    ai->fighterRow = row;
    ai->bombPoint.set(bombPoint);
    if (plane) plane->setBattleAI(ai);
    return ai;
}

int RkBattleFighterAI::getAction(float /*dt*/) {
    return 0;
}

void RkBattleFighterAI::hitHarm(const engine::Vec2& /*point*/, float /*range*/) {}

engine::Vec2 planePosition(RkBattlePlayer* plane) {
    return plane ? plane->getPosition() : engine::Vec2();
}
