#pragma once

#include "Classes/battle/effect/RkEffectsBase.h"

// The cloaking skill's mark: its squad hides while the untimed buffer lasts.
// It stays registered until the battle is dismantled.
class RkEffectsCloaking : public RkEffectsBase {
public:
    static RkEffectsCloaking* create();
    void play() override;

    RkBattleSoldier* squad = nullptr;
};
