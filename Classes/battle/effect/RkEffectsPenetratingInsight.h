#pragma once

#include "Classes/battle/effect/RkEffectsBase.h"

// Penetrating insight: the squad sees and captures farther for the skill's duration.
// It stays registered until the battle is dismantled.
class RkEffectsPenetratingInsight : public RkEffectsBase {
public:
    static RkEffectsPenetratingInsight* create();
    void play() override;

    RkBattleSoldier* squad = nullptr;
};
