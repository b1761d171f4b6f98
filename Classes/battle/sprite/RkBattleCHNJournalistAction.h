#pragma once

#include "Classes/battle/sprite/RkBattleCHNCivilianAction.h"

// Journalists of the own side: like civilians, but they run when told to.
class RkBattleCHNJournalistAction : public RkBattleCHNCivilianAction {
public:
    void run(const engine::Vec2& point) override;
};
