#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

// The action kinds the game uses. Every creator returns an autoreleased
// action (the creator idiom); run it with Node::runAction.

// Move to a point, or by an offset from where the node is at start.
class MoveAction : public TimedAction {
public:
    static MoveAction* to(float duration, const Vec2& position);
    static MoveAction* by(float duration, const Vec2& delta);
    void start(Node* target) override;
    void update(float t) override;

private:
    MoveAction(float duration, const Vec2& v, bool relative);
    Vec2 _value;
    bool _relative;
    Vec2 _from;
    Vec2 _to;
};

// Relative cubic Bézier from the start position: control points and end
// are offsets from where the node is at start.
class BezierMoveAction : public TimedAction {
public:
    static BezierMoveAction* by(float duration, const Vec2& control1, const Vec2& control2,
                                const Vec2& end);
    void start(Node* target) override;
    void update(float t) override;

private:
    BezierMoveAction(float duration, const Vec2& c1, const Vec2& c2, const Vec2& end);
    Vec2 _c1, _c2, _end;
    Vec2 _from;
};

class ScaleAction : public TimedAction {
public:
    static ScaleAction* to(float duration, float scale);
    static ScaleAction* to(float duration, float scaleX, float scaleY);
    void start(Node* target) override;
    void update(float t) override;

private:
    ScaleAction(float duration, float sx, float sy);
    float _toX, _toY;
    float _fromX = 1.f, _fromY = 1.f;
};

// Degrees, clockwise positive. `to` turns the shorter way round.
class RotateAction : public TimedAction {
public:
    static RotateAction* to(float duration, float degrees);
    static RotateAction* by(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;

private:
    RotateAction(float duration, float degrees, bool relative);
    float _value;
    bool _relative;
    float _from = 0.f;
    float _delta = 0.f;
    float _end = 0.f;
};

// From the node's opacity at start to the goal (in: 255, out: 0).
class FadeAction : public TimedAction {
public:
    static FadeAction* in(float duration);
    static FadeAction* out(float duration);
    static FadeAction* to(float duration, uint8_t opacity);
    void start(Node* target) override;
    void update(float t) override;

private:
    FadeAction(float duration, uint8_t goal);
    uint8_t _goal;
    uint8_t _from = 255;
};

// Toggles visibility `times` times over the duration; the visibility the
// node had at start comes back at the end and when the blink is stopped.
class BlinkAction : public TimedAction {
public:
    static BlinkAction* create(float duration, unsigned int times);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    BlinkAction(float duration, unsigned int times);
    unsigned int _times;
    bool _originalVisible = true;
};

// Does nothing for a while.
class WaitAction : public TimedAction {
public:
    static WaitAction* create(float duration);
    void update(float) override {}

private:
    explicit WaitAction(float duration) : TimedAction(duration) {}
};

// Shows or hides the node at once.
class VisibilityAction : public InstantAction {
public:
    static VisibilityAction* show();
    static VisibilityAction* hide();

private:
    explicit VisibilityAction(bool visible) : _visible(visible) {}
    void perform() override;
    bool _visible;
};

// Calls back, with or without the node. The node is retained for the call.
class CallbackAction : public InstantAction {
public:
    static CallbackAction* create(std::function<void()> fn);
    static CallbackAction* create(std::function<void(Node*)> fn);

private:
    explicit CallbackAction(std::function<void(Node*)> fn) : _fn(std::move(fn)) {}
    void perform() override;
    std::function<void(Node*)> _fn;
};

// Removes the node from its parent with cleanup.
class RemoveSelfAction : public InstantAction {
public:
    static RemoveSelfAction* create();

private:
    RemoveSelfAction() = default;
    void perform() override;
};

// Runs its actions one after the other; its duration is their sum.
// Instant actions at the same point in time run in the order given.
class SequenceAction : public TimedAction {
public:
    static SequenceAction* create(std::initializer_list<TimedAction*> actions);
    static SequenceAction* create(const std::vector<TimedAction*>& actions);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    explicit SequenceAction(const std::vector<TimedAction*>& actions);
    std::vector<RefPtr<TimedAction>> _actions;
    std::vector<float> _starts;
    size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its actions together; its duration is the longest of them.
class ParallelAction : public TimedAction {
public:
    static ParallelAction* create(std::initializer_list<TimedAction*> actions);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    explicit ParallelAction(const std::vector<TimedAction*>& actions);
    std::vector<RefPtr<TimedAction>> _actions;
    std::vector<bool> _finished;
};

// Restarts its action whenever it ends, for ever. Time beyond the end of a
// loop flows into the next loop, but at most one loop ends per frame, so a
// zero-length action still advances one loop per frame.
class ForeverAction : public Action {
public:
    static ForeverAction* create(TimedAction* action);
    void start(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    TimedAction* inner() const { return _inner.get(); }

private:
    explicit ForeverAction(TimedAction* action) : _inner(action) {}
    RefPtr<TimedAction> _inner;
};

// Remaps the time of another action.
class EaseAction : public TimedAction {
public:
    enum class Kind {
        ElasticInOut,    // period 0.45
        ExponentialOut,  // 1 - 2^(-10 t), exactly 1 at t = 1
    };
    static EaseAction* create(TimedAction* action, Kind kind);
    static EaseAction* elasticInOut(TimedAction* action) {
        return create(action, Kind::ElasticInOut);
    }
    static EaseAction* exponentialOut(TimedAction* action) {
        return create(action, Kind::ExponentialOut);
    }
    static float apply(Kind kind, float t);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    EaseAction(TimedAction* action, Kind kind);
    RefPtr<TimedAction> _inner;
    Kind _kind;
};

}  // namespace engine
