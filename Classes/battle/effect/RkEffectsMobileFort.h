#pragma once

#include "Classes/battle/effect/RkEffectsBase.h"

// Mobile fort: the squad's defence rises for the skill's duration.
// It stays registered until the battle is dismantled.
class RkEffectsMobileFort : public RkEffectsBase {
public:
    static RkEffectsMobileFort* create();
    void play() override;

    RkBattleSoldier* squad = nullptr;
};
