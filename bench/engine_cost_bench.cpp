// Costs that grow with a battle's size: siblings changing z in one frame
// (members re-layered by their height on the map), and making a small layout
// with its timeline over and over (a bullet or an explosion).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutCache.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TempDir.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "engine/Timeline.h"
#include "engine/ui/Layout.h"

namespace {

// One frame in which each of `n` children of one layer changes z, followed
// by the read of the children that a walk or a hit test makes.
void BM_ZChangesInOneFrame(benchmark::State& state) {
    engine::testkit::resetEngine();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    engine::Node* layer = engine::Node::create();
    scene->addChild(layer);
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Node*> members;
    for (int i = 0; i < n; ++i) {
        engine::Node* m = engine::Node::create();
        layer->addChild(m, i);
        members.push_back(m);
    }
    engine::Director& director = engine::Director::getInstance();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < n; ++i) members[static_cast<size_t>(i)]->setLocalZ((i * 7 + frame) % n);
        benchmark::DoNotOptimize(layer->children().front());
        director.step();
    }
    state.SetComplexityN(n);
    engine::testkit::resetEngine();
}
BENCHMARK(BM_ZChangesInOneFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMicrosecond);

const char* kBullet = R"(<layout fps="60">
 <node kind="panel" name="root" size="24,24" anchor="0.5,0.5">
  <node kind="node" name="body" pos="12,12">
   <node kind="sprite" name="spBullet" src="image/bullet.png" anchor="0.5,0.5"/>
   <node kind="sprite" name="spTrail" src="image/bullet.png" anchor="1,0.5" opacity="160"/>
  </node>
 </node>
 <timeline duration="20">
  <clip name="play" start="0" end="20"/>
  <track node="spBullet" prop="scale"><key f="0" v="0.5"/><key f="20" v="1"/></track>
  <track node="spTrail" prop="opacity"><key f="0" v="160"/><key f="20" v="0"/></track>
  <track node="body" prop="pos"><key f="0" v="12,12"/><key f="20" v="112,12"/></track>
 </timeline>
</layout>
)";

// Making the bullet: its node tree and its timeline, started on it. With
// `cached` false the file is dropped from the cache first, so each one is
// read and parsed again.
void BM_CreateBullet(benchmark::State& state, bool cached) {
    engine::testkit::resetEngine();
    engine::TempDir dir("rk-engcost-bench-");
    if (!dir.write("layouts/LayerBullet.xml", kBullet)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    auto& files = engine::FileUtils::getInstance();
    const std::string oldRoot = files.getAssetRoot();
    files.setAssetRoot(dir.path());
    engine::TextureCache::getInstance().setFixtureSize("image/bullet.png", 16, 8);
    engine::LayoutCache& cache = engine::LayoutCache::getInstance();
    engine::Director& director = engine::Director::getInstance();
    int made = 0;
    for (auto _ : state) {
        if (!cached) cache.removePath("layouts/LayerBullet.xml");
        engine::ui::Layout* bullet = engine::LayoutLoader::load("LayerBullet.csb");
        engine::Timeline* timeline = engine::Timeline::create("LayerBullet.csb");
        bullet->runAction(timeline);
        timeline->play("play", false);
        benchmark::DoNotOptimize(bullet);
        // A frame of sixteen shots: the frame's end lets the action
        // manager forget the targets that died.
        if (++made % 16 == 0) {
            director.step();
        } else {
            engine::AutoreleasePool::getInstance().drain();
        }
    }
    files.setAssetRoot(oldRoot);
    engine::testkit::resetEngine();
}

BENCHMARK_CAPTURE(BM_CreateBullet, cached, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CreateBullet, parsedEachTime, false)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
