// Cost of one engine frame with many busy nodes, and of one tap offered to a
// large tree of touch targets.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/TapGrid.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/Touch.h"

namespace {

// Times two engine paths on scenes built afresh after an engine reset. The first steps the
// director over many nodes that each run an endless action and a timer. The second sends a touch
// down and up through the event dispatcher into a crowd of touch targets and counts the taps that
// reach the one meant to get them. Each resets the engine again at the end, so nothing carries
// over to the next run.
class Ticker : public engine::Node {
public:
    static Ticker* create() { return engine::createWithInit<Ticker>(); }
    void tick(float dt) { total += dt; }
    float total = 0.f;
};

// Frames of a scene holding `n` nodes, each with a looping two-way move and
// a 0.1 s timer.
void BM_FrameWithBusyNodes(benchmark::State& state) {
    engine::testkit::resetEngine();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Ticker* t = Ticker::create();
        // Lays the nodes out in rows of 1000: node 2500 starts at (500, 2).
        t->setPosition(static_cast<float>(i % 1000), static_cast<float>(i / 1000));
        scene->addChild(t);
        // The second move undoes the first, so each node is back at its start after one second and
        // does not drift however many frames are run.
        t->runAction(engine::ForeverAction::create(engine::SequenceAction::create(
            {engine::MoveAction::by(0.5f, {10, 0}), engine::MoveAction::by(0.5f, {-10, 0})})));
        t->schedule(&Ticker::tick, 0.1f);
    }
    engine::Director& director = engine::Director::getInstance();
    for (auto _ : state) director.step();
    // Counts one item per node per frame, so the rate reads as node updates per second.
    state.SetItemsProcessed(state.iterations() * n);
    engine::testkit::resetEngine();
}
BENCHMARK(BM_FrameWithBusyNodes)->Arg(10000)->Unit(benchmark::kMillisecond);

class Target : public engine::Node, public engine::TouchTarget {
public:
    static Target* create(const engine::Rect& r) {
        auto* t = engine::createWithInit<Target>();
        t->setPosition(r.origin);
        t->setContentSize(r.size);
        return t;
    }
    engine::TouchTarget* touchTarget() override { return this; }
    engine::Node* touchNode() override { return this; }
    // The point is taken into the node's own space first, so a panel's offset and 0.9 scale are
    // allowed for and the rectangle can start at zero.
    bool hitTest(const engine::Vec2& world) const override {
        return engine::Rect(engine::Vec2(), contentSize()).containsPoint(convertToNodeSpace(world));
    }
    bool onTouchBegan(const engine::Touch&) override { return true; }
    void onTouchMoved(const engine::Touch&) override {}
    // Counted on release, so a touch that begins here but is cancelled is not a tap.
    void onTouchEnded(const engine::Touch&) override { ++taps; }
    void onTouchCancelled(const engine::Touch&) override {}
    int taps = 0;
};

// A tap that only the bottom-most of `n` targets (40 panels of buttons)
// takes, so every target is walked and hit-tested first.
void BM_TapIntoTouchTargets(benchmark::State& state) {
    engine::testkit::resetEngine();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    const int n = static_cast<int>(state.range(0));
    // Added before the panels, so it lies beneath them; its 5 by 5 area at the origin holds the
    // tap point (2, 2).
    Target* bottom = Target::create(engine::Rect(0, 0, 5, 5));
    scene->addChild(bottom);
    std::vector<engine::Node*> parents;
    for (int p = 0; p < tapgrid::kPanels; ++p) {
        engine::Node* panel = engine::Node::create();
        panel->setPosition(tapgrid::panelOrigin(p));
        panel->setScale(0.9f);
        scene->addChild(panel);
        parents.push_back(panel);
    }
    // One short of n because the bottom target is already there. For 2000, the other 1999 are
    // dealt out in turn to 40 panels: 39 get 50 and the last gets 49.
    for (int i = 0; i < n - 1; ++i) {
        parents[static_cast<size_t>(i % tapgrid::kPanels)]->addChild(
            Target::create(engine::Rect(tapgrid::cellOrigin(i), engine::Size(8, 8))));
    }
    auto& events = engine::EventDispatcher::getInstance();
    for (auto _ : state) {
        events.touchBegan(2, 2);
        events.touchEnded(2, 2);
    }
    // Exactly one tap per iteration must arrive. A button covering the point would take taps away,
    // and the time would no longer be that of a full walk.
    if (bottom->taps != static_cast<int>(state.iterations())) state.SkipWithError("missed taps");
    state.SetItemsProcessed(state.iterations());
    engine::testkit::resetEngine();
}
BENCHMARK(BM_TapIntoTouchTargets)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
