/*
 * Creates the AI object that belongs to a unit kind and gives it its tuning row. createAI() picks
 * the class and make() does the same two steps for each of them, so a new kind needs its own case
 * here.
 */
#include "Classes/battle/ai/RkBattleUnitAIFactory.h"

#include "Classes/battle/ai/RkBatCHNCureAI.h"
#include "Classes/battle/ai/RkBattleMachineGunAI.h"
#include "Classes/battle/ai/RkBattleNPCAI.h"
#include "Classes/battle/ai/RkBattleRoleAI.h"
#include "Classes/battle/ai/RkBattleSpyAI.h"
#include "Classes/battle/ai/RkBattleTankAI.h"

namespace {
template <class T>
RkBatAIBase* make(RkAITemplate* row) {
    T* ai = engine::createWithInit<T>();
    // The row is set after createWithInit() has returned, so a class's constructor and init()
    // cannot read it.
    ai->setAITemplate(row);
    return ai;
}
}  // namespace

RkBatAIBase* RkBattleUnitAIFactory::createAI(RkUnitAIKind kind, RkAITemplate* tuningRow) {
    switch (kind) {
        case RkUnitAIKind::BattleRoleAI:
            return make<RkBattleRoleAI>(tuningRow);
        case RkUnitAIKind::BattleUSARoleAI:
            return make<RkBattleUSARoleAI>(tuningRow);
        case RkUnitAIKind::BattleCHNRocketTubeAI:
            return make<RkBattleCHNRocketTubeAI>(tuningRow);
        case RkUnitAIKind::BattleMachineGunAI:
            return make<RkBattleMachineGunAI>(tuningRow);
        case RkUnitAIKind::BattleUSAMachineGunAI:
            return make<RkBattleUSAMachineGunAI>(tuningRow);
        case RkUnitAIKind::BatCHNCureAI:
            return make<RkBatCHNCureAI>(tuningRow);
        case RkUnitAIKind::BattleTankAI:
            return make<RkBattleTankAI>(tuningRow);
        case RkUnitAIKind::BattleUSATankAI:
            return make<RkBattleUSATankAI>(tuningRow);
        case RkUnitAIKind::BattleSpyAI:
            return make<RkBattleSpyAI>(tuningRow);
        case RkUnitAIKind::BattleNPCAI:
            return make<RkBattleNPCAI>(tuningRow);
    }
    // Reached only by a value outside the cases above; the caller gets null and no object is made.
    return nullptr;
}

RkBattleUnitAIFactory& RkBattleUnitAIFactory::getInstance() {
    // Built on the first call and shared from then on; C++ makes this initialisation happen once
    // even with several threads.
    static RkBattleUnitAIFactory factory;
    return factory;
}
