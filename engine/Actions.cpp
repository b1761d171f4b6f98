/*
 * Implements actions that change a node's position, scale, rotation, opacity or visibility, and
 * actions that combine others. The interpolating ones read the node's values in start() and work
 * from them in update(), where t == 1 sets the end value directly. Sequence, parallel and ease
 * call update() on their children with a time they work out themselves, so a child's own elapsed
 * time plays no part; only ForeverAction calls step() on its child. Sequence, parallel and forever
 * test their target again after running a child, because a call-back may have stopped them.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
constexpr double kPi = 3.14159265358979323846;

bool anyNull(const std::vector<TimedAction*>& actions) {
    return std::any_of(actions.begin(), actions.end(), [](TimedAction* a) { return !a; });
}

// A composite stops only the children still running: a child that ended
// (or whose call-back stopped it) was stopped already.
void stopIfRunning(TimedAction* child) {
    if (!child->isStopped()) child->stop();
}
}  // namespace

MoveAction::MoveAction(float duration, const Vec2& v, bool relative)
    : TimedAction(duration), _value(v), _relative(relative) {}

MoveAction* MoveAction::to(float duration, const Vec2& position) {
    return autoreleased(new MoveAction(duration, position, false));
}

MoveAction* MoveAction::by(float duration, const Vec2& delta) {
    return autoreleased(new MoveAction(duration, delta, true));
}

void MoveAction::start(Node* target) {
    TimedAction::start(target);
    // Read at every start, so a relative move that is repeated goes on from where the last loop
    // left the node.
    _from = target->position();
    _to = _relative ? _from + _value : _value;
}

void MoveAction::update(float t) {
    // Setting _to itself at the end avoids the rounding error of the interpolation.
    if (Node* n = target()) n->setPosition(t == 1.f ? _to : _from + (_to - _from) * t);
}

BezierMoveAction::BezierMoveAction(float duration, const Vec2& c1, const Vec2& c2, const Vec2& end)
    : TimedAction(duration), _c1(c1), _c2(c2), _end(end) {}

BezierMoveAction* BezierMoveAction::by(float duration, const Vec2& control1, const Vec2& control2,
                                       const Vec2& end) {
    return autoreleased(new BezierMoveAction(duration, control1, control2, end));
}

void BezierMoveAction::start(Node* target) {
    TimedAction::start(target);
    _from = target->position();
}

void BezierMoveAction::update(float t) {
    Node* n = target();
    if (!n) return;
    if (t == 1.f) {
        n->setPosition(_from + _end);
        return;
    }
    const float u = 1.f - t;
    // Cubic Bernstein weights. The first control point is the start itself, offset zero, so its
    // u^3 term drops out. At t = 0.5 the weights are 0.375, 0.375 and 0.125.
    const Vec2 off = _c1 * (3.f * u * u * t) + _c2 * (3.f * u * t * t) + _end * (t * t * t);
    n->setPosition(_from + off);
}

ScaleAction::ScaleAction(float duration, float sx, float sy)
    : TimedAction(duration), _toX(sx), _toY(sy) {}

ScaleAction* ScaleAction::to(float duration, float scale) {
    return autoreleased(new ScaleAction(duration, scale, scale));
}

ScaleAction* ScaleAction::to(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleAction(duration, scaleX, scaleY));
}

void ScaleAction::start(Node* target) {
    TimedAction::start(target);
    _fromX = target->scaleX();
    _fromY = target->scaleY();
}

void ScaleAction::update(float t) {
    Node* n = target();
    if (!n) return;
    if (t == 1.f) {
        n->setScale(_toX, _toY);
    } else {
        n->setScale(_fromX + (_toX - _fromX) * t, _fromY + (_toY - _fromY) * t);
    }
}

RotateAction::RotateAction(float duration, float degrees, bool relative)
    : TimedAction(duration), _value(degrees), _relative(relative) {}

RotateAction* RotateAction::to(float duration, float degrees) {
    return autoreleased(new RotateAction(duration, degrees, false));
}

RotateAction* RotateAction::by(float duration, float degrees) {
    return autoreleased(new RotateAction(duration, degrees, true));
}

void RotateAction::start(Node* target) {
    TimedAction::start(target);
    _from = target->rotation();
    if (_relative) {
        _delta = _value;
        _end = _from + _value;
        return;
    }
    // fmod keeps the sign of the difference and stays within one turn; the two corrections bring
    // it into -180 to 180. From 350 to 10 gives -340, then +20, so the node turns through 360 and
    // the last update sets 10. A difference of exactly 180 either way is kept as it is.
    float d = std::fmod(_value - _from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    _delta = d;
    // The end is the angle asked for, not an equivalent one.
    _end = _value;
}

void RotateAction::update(float t) {
    if (Node* n = target()) n->setRotation(t == 1.f ? _end : _from + _delta * t);
}

FadeAction::FadeAction(float duration, uint8_t goal) : TimedAction(duration), _goal(goal) {}

FadeAction* FadeAction::in(float duration) {
    return autoreleased(new FadeAction(duration, 255));
}

FadeAction* FadeAction::out(float duration) {
    return autoreleased(new FadeAction(duration, 0));
}

FadeAction* FadeAction::to(float duration, uint8_t opacity) {
    return autoreleased(new FadeAction(duration, opacity));
}

void FadeAction::start(Node* target) {
    TimedAction::start(target);
    _from = target->opacity();
}

void FadeAction::update(float t) {
    Node* n = target();
    if (!n) return;
    if (t == 1.f) {
        n->setOpacity(_goal);
        return;
    }
    const float v = static_cast<float>(_from) + (static_cast<float>(_goal) - _from) * t;
    // An ease can pass t outside 0 to 1, so the value is clamped before it is narrowed to a byte:
    // fading from 0 to 255 at t = 1.1 gives 280.5, which becomes 255.
    n->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))));
}

BlinkAction::BlinkAction(float duration, unsigned int times)
    : TimedAction(duration), _times(times) {}

BlinkAction* BlinkAction::create(float duration, unsigned int times) {
    return autoreleased(new BlinkAction(duration, times));
}

void BlinkAction::start(Node* target) {
    TimedAction::start(target);
    _originalVisible = target->isVisible();
}

void BlinkAction::update(float t) {
    Node* n = target();
    if (!n) return;
    // Zero times also ends here, before the division below.
    if (t >= 1.f || _times == 0) {
        n->setVisible(_originalVisible);
        return;
    }
    const float slice = 1.f / static_cast<float>(_times);
    const float m = std::fmod(t, slice);
    // Each slice is hidden in its first half and visible in its second. With 2 times a slice is
    // 0.5, so t = 0.1 hides the node, 0.3 shows it and 0.6 hides it again.
    n->setVisible(m > slice / 2.f);
}

void BlinkAction::stop() {
    // This must come before the base stop(), which clears the target.
    if (Node* n = target()) n->setVisible(_originalVisible);
    TimedAction::stop();
}

WaitAction* WaitAction::create(float duration) {
    return autoreleased(new WaitAction(duration));
}

VisibilityAction* VisibilityAction::show() {
    return autoreleased(new VisibilityAction(true));
}

VisibilityAction* VisibilityAction::hide() {
    return autoreleased(new VisibilityAction(false));
}

void VisibilityAction::perform() {
    if (Node* n = target()) n->setVisible(_visible);
}

CallbackAction* CallbackAction::create(std::function<void()> fn) {
    // An empty function is passed on as empty so that perform() can skip it; wrapped in the lambda
    // it would look callable and throw when called.
    if (!fn) return autoreleased(new CallbackAction(nullptr));
    return autoreleased(new CallbackAction([f = std::move(fn)](Node*) { f(); }));
}

CallbackAction* CallbackAction::create(std::function<void(Node*)> fn) {
    return autoreleased(new CallbackAction(std::move(fn)));
}

void CallbackAction::perform() {
    Node* n = target();
    if (!n || !_fn) return;
    // The call-back may remove the node or stop this action, which clears target(). The local
    // pointer and the extra reference keep the node usable until the call returns.
    n->retain();
    _fn(n);
    n->releaseDeferred();
}

RemoveSelfAction* RemoveSelfAction::create() {
    return autoreleased(new RemoveSelfAction());
}

void RemoveSelfAction::perform() {
    if (Node* n = target()) n->removeFromParent(true);
}

// _starts holds the time at which each child begins. Durations 0.5, 0 and 1 give starts 0, 0.5 and
// 0.5 and a total of 1.5. The children must not be null, which create() checks first.
SequenceAction::SequenceAction(const std::vector<TimedAction*>& actions)
    : TimedAction(0.f), _actions(actions.begin(), actions.end()) {
    float total = 0.f;
    for (const auto& a : _actions) {
        _starts.push_back(total);
        total += a->duration();
    }
    setDuration(total);
}

SequenceAction* SequenceAction::create(std::initializer_list<TimedAction*> actions) {
    return create(std::vector<TimedAction*>(actions));
}

SequenceAction* SequenceAction::create(const std::vector<TimedAction*>& actions) {
    if (anyNull(actions)) {
        log("sequence: a null action was given; nothing created");
        return nullptr;
    }
    return autoreleased(new SequenceAction(actions));
}

void SequenceAction::start(Node* target) {
    TimedAction::start(target);
    _current = 0;
    _currentStarted = false;
}

// Runs children from _current onwards until one is still in progress, so a long frame can finish
// several at once. With durations 0.5, 0 and 1, a jump to t = 0.5 means now = 0.75: the first
// child is completed, the instant one performs, and the third gets (0.75 - 0.5) / 1 = 0.25.
void SequenceAction::update(float t) {
    const double now = static_cast<double>(t) * duration();
    const bool finishing = t >= 1.f;
    while (_current < _actions.size() && target()) {
        TimedAction* a = _actions[_current].get();
        const double begin = _starts[_current];
        const double length = a->duration();
        if (!finishing && now + kEpsilon < begin) return;
        if (!_currentStarted) {
            // A child starts only when its turn comes, so it captures the values the previous
            // children left on the node.
            a->start(target());
            _currentStarted = true;
        }
        // A child of length 0 can't get into this branch, because the test against begin has
        // already passed; the division is never by zero.
        if (!finishing && now + kEpsilon < begin + length) {
            a->update(static_cast<float>((now - begin) / length));
            return;
        }
        a->update(1.f);
        // A call-back may have stopped this sequence (and so its child).
        if (!target()) return;
        a->stop();
        ++_current;
        _currentStarted = false;
    }
}

void SequenceAction::stop() {
    // Only the current child can be running: earlier ones were stopped as they ended and later
    // ones have not been started.
    if (_currentStarted && _current < _actions.size()) stopIfRunning(_actions[_current].get());
    _currentStarted = false;
    TimedAction::stop();
}

ParallelAction::ParallelAction(const std::vector<TimedAction*>& actions)
    : TimedAction(0.f), _actions(actions.begin(), actions.end()), _finished(actions.size(), false) {
    float longest = 0.f;
    for (const auto& a : _actions) longest = std::max(longest, a->duration());
    setDuration(longest);
}

ParallelAction* ParallelAction::create(std::initializer_list<TimedAction*> actions) {
    std::vector<TimedAction*> v(actions);
    if (anyNull(v)) {
        log("parallel: a null action was given; nothing created");
        return nullptr;
    }
    return autoreleased(new ParallelAction(v));
}

void ParallelAction::start(Node* target) {
    TimedAction::start(target);
    std::fill(_finished.begin(), _finished.end(), false);
    // All children start together, so they capture the node's values before any of them has
    // changed it.
    for (const auto& a : _actions) a->start(target);
}

void ParallelAction::update(float t) {
    const double now = static_cast<double>(t) * duration();
    for (size_t i = 0; i < _actions.size() && target(); ++i) {
        if (_finished[i]) continue;
        TimedAction* a = _actions[i].get();
        const double length = a->duration();
        // A shorter child ends at its own time. With durations 1 and 2, t = 0.25 gives now = 0.5
        // and the children get 0.5 and 0.25; at t = 0.75 the first is completed and stopped, and
        // later updates skip it.
        if (t < 1.f && now + kEpsilon < length) {
            a->update(static_cast<float>(now / length));
            continue;
        }
        a->update(1.f);
        if (!target()) return;
        a->stop();
        _finished[i] = true;
    }
}

void ParallelAction::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) stopIfRunning(_actions[i].get());
    }
    TimedAction::stop();
}

ForeverAction* ForeverAction::create(TimedAction* action) {
    if (!action) {
        log("repeat forever: null action; nothing created");
        return nullptr;
    }
    return autoreleased(new ForeverAction(action));
}

void ForeverAction::start(Node* target) {
    Action::start(target);
    _inner->start(target);
}

void ForeverAction::step(float dt) {
    if (!target()) return;
    _inner->step(dt);
    if (!target() || !_inner->isDone()) return;
    // Must be read before the restart, which sets elapsed back to 0. For a loop of 1 second, an
    // elapsed time of 1.25 carries 0.25 into the new loop; 2.5 leaves 1.5, which is too long, so
    // the new loop begins at 0.
    const double over = _inner->elapsed() - _inner->duration();
    _inner->stop();
    _inner->start(target());
    // Carry the overshoot into the new loop unless it would end that loop
    // too: one loop end per frame at most.
    if (over > kEpsilon && over + kEpsilon < _inner->duration()) {
        _inner->step(static_cast<float>(over));
    }
}

void ForeverAction::stop() {
    stopIfRunning(_inner.get());
    Action::stop();
}

// Reads the child's duration at once, so create() has to reject null before it gets here.
EaseAction::EaseAction(TimedAction* action, Kind kind)
    : TimedAction(action->duration()), _inner(action), _kind(kind) {}

EaseAction* EaseAction::create(TimedAction* action, Kind kind) {
    if (!action) {
        log("ease: null action; nothing created");
        return nullptr;
    }
    return autoreleased(new EaseAction(action, kind));
}

float EaseAction::apply(Kind kind, float t) {
    switch (kind) {
        case Kind::ExponentialOut:
            // The formula alone would end at 1 - 2^-10, about 0.999, so 1 is returned explicitly.
            // At t = 0.5 the result is 0.96875.
            return t >= 1.f ? 1.f : 1.f - static_cast<float>(std::pow(2.0, -10.0 * t));
        case Kind::ElasticInOut: {
            if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
            constexpr double period = 0.45;
            const double s = period / 4.0;
            const double u = t * 2.0 - 1.0;
            // u runs from -1 to 1, and the two branches meet at u = 0, where the wave is -1 and
            // both give 0.5. Around the middle the result leaves the 0 to 1 range: about -0.12 at
            // t = 0.4 and 1.12 at t = 0.6.
            const double wave = std::sin((u - s) * 2.0 * kPi / period);
            if (u < 0.0) return static_cast<float>(-0.5 * std::pow(2.0, 10.0 * u) * wave);
            return static_cast<float>(std::pow(2.0, -10.0 * u) * wave * 0.5 + 1.0);
        }
    }
    return t;
}

void EaseAction::start(Node* target) {
    TimedAction::start(target);
    _inner->start(target);
}

void EaseAction::update(float t) {
    // apply() maps 1 to exactly 1, so the child's last update still sets its exact end value.
    if (target()) _inner->update(apply(_kind, t));
}

void EaseAction::stop() {
    // The child is stopped too, so that its own stop() work is done, such as a blink restoring
    // visibility.
    stopIfRunning(_inner.get());
    TimedAction::stop();
}

}  // namespace engine
