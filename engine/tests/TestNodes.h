/*
 * Provides test nodes that write what happens to them, in order, into a string vector owned by the
 * test. TraceNode logs entering, leaving and destruction and counts its timed calls, while TapNode
 * logs the touch events it is handed. Nodes given the same vector share one time line, so a test
 * can compare the order of events across a tree. The vector is held by raw pointer and must
 * outlive the nodes; a null pointer turns the logging off.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace enginetest {

// A node that counts its deaths and records its life-cycle hooks.
class TraceNode : public engine::Node {
public:
    static TraceNode* create(const std::string& name, std::vector<std::string>* trace) {
        auto* n = engine::createWithInit<TraceNode>();
        n->setName(name);
        n->_trace = trace;
        return n;
    }
    ~TraceNode() override {
        // Runs during destruction, so the vector must still exist when the last reference to the
        // node goes.
        if (_trace) _trace->push_back("~" + name());
    }
    // Recorded around the base call so the trace shows the base order.
    void onEnter() override {
        if (_trace) _trace->push_back("enter " + name());
        Node::onEnter();
    }
    void onExit() override {
        Node::onExit();
        // Written after the base call, the reverse of onEnter(), so anything logged during
        // Node::onExit() comes before this node's own line.
        if (_trace) _trace->push_back("exit " + name());
    }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    void tick(float dt) {
        ++ticks;
        tickDts.push_back(dt);
    }
    void other(float) { ++others; }

    int updates = 0;
    // The negative start value tells "never updated" apart from an update with a zero step.
    float lastDt = -1.f;
    int ticks = 0;
    int others = 0;
    std::vector<float> tickDts;

private:
    std::vector<std::string>* _trace = nullptr;
};

// A button-like touch target: hit when running, visible up the tree, enabled
// and the point lies in its content rectangle.
class TapNode : public engine::Node, public engine::TouchTarget {
public:
    static TapNode* create(const std::string& name, const engine::Size& size,
                           std::vector<std::string>* trace) {
        auto* n = engine::createWithInit<TapNode>();
        n->setName(name);
        n->setContentSize(size);
        n->_trace = trace;
        return n;
    }
    engine::TouchTarget* touchTarget() override { return this; }
    engine::Node* touchNode() override { return this; }
    bool hitTest(const engine::Vec2& world) const override {
        if (!enabled || !isRunning() || !isVisibleInTree()) return false;
        const engine::Vec2 p = convertToNodeSpace(world);
        // The check is done in the node's own space, where the rectangle starts at the origin, so
        // size alone describes it.
        return engine::Rect(engine::Vec2(), contentSize()).containsPoint(p);
    }
    bool onTouchBegan(const engine::Touch& t) override {
        record("began", t);
        if (onBegan) onBegan();
        // Read after onBegan has run, so the callback can still change the answer but must leave
        // the node alive.
        return claims;
    }
    void onTouchMoved(const engine::Touch& t) override { record("moved", t); }
    void onTouchEnded(const engine::Touch& t) override {
        record("ended", t);
        if (onEnded) onEnded();
    }
    void onTouchCancelled(const engine::Touch& t) override { record("cancelled", t); }
    bool swallowsTouches() const override { return swallow; }

    bool enabled = true;
    bool claims = true;
    bool swallow = true;
    engine::Vec2 lastLocation;
    std::function<void()> onBegan;
    std::function<void()> onEnded;

private:
    void record(const char* what, const engine::Touch& t) {
        lastLocation = t.location;
        if (_trace) _trace->push_back(name() + " " + what);
    }
    std::vector<std::string>* _trace = nullptr;
};

// A scene made the usual way, running at once as the first scene.
inline engine::Scene* runScene() {
    engine::Scene* s = engine::Scene::create();
    engine::Director::getInstance().runWithScene(s);
    return s;
}

}  // namespace enginetest
