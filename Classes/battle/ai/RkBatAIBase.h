#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

// What a unit member asks of its own AI: the per-frame decision, the shot
// at a firing frame and the alert clock. The AI classes derive from it; a
// member without one (an unknown unit type, the layout editor's units)
// simply makes no decisions.
class RkBatAIBase : public engine::Ref {
public:
    ~RkBatAIBase() override = default;

    virtual void getAction(float /*dt*/) {}
    virtual void attack(const engine::Vec2& /*point*/) {}
    virtual void resetAlertTime() {}
};
