#pragma once

#include "Classes/battle/effect/RkEffectsBase.h"

// Team work: speed and detect range for the skill's duration.
// It stays registered until the battle is dismantled.
class RkEffectsTeamWork : public RkEffectsBase {
public:
    static RkEffectsTeamWork* create();
    void play() override;

    RkBattleSoldier* squad = nullptr;
};
