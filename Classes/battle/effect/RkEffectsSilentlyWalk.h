#pragma once

#include "Classes/battle/effect/RkEffectsBase.h"

// Silent walk: the squad dodges more for the skill's duration.
// It stays registered until the battle is dismantled.
class RkEffectsSilentlyWalk : public RkEffectsBase {
public:
    static RkEffectsSilentlyWalk* create();
    void play() override;

    RkBattleSoldier* squad = nullptr;
};
