#pragma once

#include "engine/Action.h"

namespace engine {

class RadialProgress;

// Moves a radial progress node's percentage to a value over time, from the
// value it has at start (`to`) or from a given value (`fromTo`).
class RadialProgressAction : public TimedAction {
public:
    static RadialProgressAction* to(float duration, float percent);
    static RadialProgressAction* fromTo(float duration, float from, float to);

    void start(Node* target) override;
    void update(float t) override;

private:
    RadialProgressAction(float duration, bool hasFrom, float from, float to);
    RadialProgress* _progress = nullptr;
    bool _hasFrom;
    float _from;
    float _to;
    float _startValue = 0.f;
};

}  // namespace engine
