#pragma once

#include "Classes/data/RkUnitAIFactory.h"

// The battle's unit-AI maker: one AI class per kind, handed to the pool; the
// member that takes it keeps it in a counted pointer.
class RkBattleUnitAIFactory : public RkUnitAIFactory {
public:
    RkBatAIBase* createAI(RkUnitAIKind kind, RkAITemplate* tuningRow) override;

    // The maker installed at launch.
    static RkBattleUnitAIFactory& getInstance();
};
