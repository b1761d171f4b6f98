/*
 * Runs the clock of a timed action: start() rewinds it, step() turns elapsed time into a fraction
 * for update(), and an instant action performs on its first update after a start.
 */
#include "engine/Action.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

Action::~Action() = default;

void Action::start(Node* target) {
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

TimedAction::TimedAction(float duration) {
    setDuration(duration);
}

void TimedAction::start(Node* target) {
    Action::start(target);
    _elapsed = 0.0;
    _done = false;
}

void TimedAction::step(float dt) {
    if (_done) return;
    _elapsed += dt;
    // Zero duration is caught before the division below, and the tolerance ends a run that
    // rounding left just short.
    if (_duration <= 0.f || _elapsed + kEpsilon >= _duration) {
        _done = true;
        update(1.f);
        return;
    }
    update(static_cast<float>(_elapsed / _duration));
}

bool TimedAction::isDone() const {
    return _done;
}

void InstantAction::start(Node* target) {
    TimedAction::start(target);
    _performed = false;
}

void InstantAction::update(float) {
    if (_performed) return;
    _performed = true;
    perform();
}

}  // namespace engine
