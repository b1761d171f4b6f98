/*
 * Moves a radial progress node's percentage in a straight line over time. The factories fix the
 * end value; start() must run before update(), since it finds the node and settles where the sweep
 * begins.
 */
#include "engine/ProgressActions.h"

#include "engine/Log.h"
#include "engine/RadialProgress.h"

namespace engine {

RadialProgressAction::RadialProgressAction(float duration, bool hasFrom, float from, float to)
    : TimedAction(duration), _hasFrom(hasFrom), _from(from), _to(to) {}

RadialProgressAction* RadialProgressAction::to(float duration, float percent) {
    return autoreleased(new RadialProgressAction(duration, false, 0.f, percent));
}

RadialProgressAction* RadialProgressAction::fromTo(float duration, float from, float to) {
    return autoreleased(new RadialProgressAction(duration, true, from, to));
}

void RadialProgressAction::start(Node* target) {
    TimedAction::start(target);
    // A target of another type leaves this null, and update() then does nothing.
    _progress = dynamic_cast<RadialProgress*>(target);
    if (!_progress) {
        log("progress action: the target is not a radial progress node");
        return;
    }
    _startValue = _hasFrom ? _from : _progress->percentage();
}

// From 20 to 80, t = 0.25 gives 35.
void RadialProgressAction::update(float t) {
    if (!_progress) return;
    // Exact end value: t is exactly 1 on the last step.
    _progress->setPercentage(t >= 1.f ? _to : _startValue + (_to - _startValue) * t);
}

}  // namespace engine
