#pragma once

#include "Classes/battle/sprite/RkBattleCHNCivilianAction.h"

// Medics of the own side: like civilians, but a medic already walking to a
// point keeps on, a posture change clears only when one is made, and the
// medic crouches to treat the wounded.
class RkBattleCHNMedicalAction : public RkBattleCHNCivilianAction {
public:
    void moveAdvance(bool toCurrent, const engine::Vec2& point) override;
    void shifted(int posture) override;
    bool operation() override;
};
