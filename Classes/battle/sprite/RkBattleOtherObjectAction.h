#pragma once

#include "Classes/battle/sprite/RkBattleActionBase.h"

// Neutral map objects: they only show their look.
class RkBattleOtherObjectAction : public RkBattleActionBase {
public:
    void play() override;
};
