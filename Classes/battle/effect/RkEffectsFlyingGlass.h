#pragma once

#include "Classes/battle/effect/RkEffectsBase.h"

// Flying glass: dodge, speed and detect range for the skill's duration.
// It stays registered until the battle is dismantled.
class RkEffectsFlyingGlass : public RkEffectsBase {
public:
    static RkEffectsFlyingGlass* create();
    void play() override;

    RkBattleSoldier* squad = nullptr;
};
