#pragma once

#include "Classes/battle/effect/RkEffectsTeamWork.h"

// Water float: the same buffer as team work (speed and detect range for the
// skill's duration).
class RkEffectsWaterFloat : public RkEffectsTeamWork {
public:
    static RkEffectsWaterFloat* create();
};
