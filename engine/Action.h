#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

// Something that changes a node over frames. The action manager drives the
// protocol:
//   start(target)  once, when the node runs the action (captures start values);
//   step(dt)       once per frame while the node is running;
//   isDone()       checked after each step; a done action is stopped and dropped;
//   stop()         when done, stopped by the game, or the node is cleaned up.
// After stop() the action has no target; composite actions test that after
// each child to notice that a call-back stopped them.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ~Action() override;

    virtual void start(Node* target);
    virtual void step(float dt) = 0;
    virtual void stop();
    virtual bool isDone() const = 0;

    Node* target() const { return _target; }
    bool isStopped() const { return _target == nullptr; }

    void setTag(int tag) { _tag = tag; }
    int tag() const { return _tag; }

protected:
    Action() = default;

private:
    Node* _target = nullptr;
    int _tag = kInvalidTag;
};

// An action over a fixed duration. step(dt) adds dt to the elapsed time and
// calls update(t) with t = elapsed / duration clamped to [0, 1]; at the end
// update(1) is called exactly once more if needed, so end values are exact.
// Subclasses implement update(t) (and start() to capture start values,
// calling the base first). A duration of 0 finishes on its first step.
class TimedAction : public Action {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    // t in [0, 1] for plain use; eases may pass values slightly outside.
    virtual void update(float t) = 0;

    float duration() const { return _duration; }
    double elapsed() const { return _elapsed; }

protected:
    explicit TimedAction(float duration);
    void setDuration(float d) { _duration = d < 0.f ? 0.f : d; }

private:
    float _duration = 0.f;
    double _elapsed = 0.0;
    bool _done = false;
};

// A zero-duration action doing one thing on its step (or when a composite
// reaches its point in time).
class InstantAction : public TimedAction {
public:
    void start(Node* target) override;
    void update(float t) override;

protected:
    InstantAction() : TimedAction(0.f) {}
    // Runs once per start.
    virtual void perform() = 0;

private:
    bool _performed = false;
};

}  // namespace engine
