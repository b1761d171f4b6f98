/*
 * Measures two costs of the UI engine: building a 300-node screen from its layout file, and
 * delivering a tap through a scene crowded with buttons. The load benchmark writes generated XML
 * into a temporary asset root and loads it with the parsed file either dropped or kept between
 * passes. The tap benchmark builds its scene in code, sends touch pairs to the dispatcher and
 * reports an error unless its listener counted one tap per pair. Both work on engine-wide
 * singletons, so the first restores the asset root and drops the textures, and the second resets
 * the engine before and after.
 */
#include "bench/TapGrid.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/LayoutCache.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TempDir.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A screen of 300 nodes: 30 panels of 9 widgets each plus a list, the
// mix a dense game screen has.
std::string screen300() {
    std::string xml =
        "<layout fps=\"60\">\n <node kind=\"panel\" name=\"root\" size=\"1139,640\">\n";
    // Running total that makes the screen exactly 300 nodes: 1 root, 29 panels of 10 nodes each
    // (the panel and its 9 children) gives 291, and the list makes 292.
    int nodes = 1;
    for (int p = 0; p < 29; ++p) {
        xml += "  <node kind=\"panel\" name=\"pan" + std::to_string(p) + "\" pos=\"" +
               std::to_string(p * 30) + ",10\" size=\"200,120\">\n";
        xml += "   <node kind=\"button\" name=\"btn" + std::to_string(p) +
               "\" pos=\"10,10\" anchor=\"0.5,0.5\" size=\"80,40\" title=\"OK\" zoom=\"1\"/>\n";
        xml += "   <node kind=\"text\" name=\"txt" + std::to_string(p) +
               "\" fontSize=\"20\" text=\"Soldier 12\"/>\n";
        xml += "   <node kind=\"image\" name=\"img" + std::to_string(p) +
               "\" src=\"image/head.png\"/>\n";
        xml += "   <node kind=\"bmtext\" name=\"bm" + std::to_string(p) +
               "\" text=\"1200\" scale=\"0.75\"/>\n";
        xml += "   <node kind=\"loadingbar\" name=\"lb" + std::to_string(p) +
               "\" size=\"100,8\" percent=\"40\"/>\n";
        xml += "   <node kind=\"sprite\" name=\"sp" + std::to_string(p) +
               "\" src=\"image/head.png\"/>\n";
        xml += "   <node kind=\"checkbox\" name=\"cb" + std::to_string(p) + "\"/>\n";
        xml += "   <node kind=\"node\" name=\"nd" + std::to_string(p) + "\" pos=\"4,4\"/>\n";
        xml += "   <node kind=\"field\" name=\"tf" + std::to_string(p) + "\" text=\"x\"/>\n";
        xml += "  </node>\n";
        nodes += 10;
    }
    xml += "  <node kind=\"list\" name=\"lst\" size=\"300,400\" margin=\"4\">\n";
    ++nodes;
    // Fills up whatever is left under the list: from 292 this adds 8 panels, item292 to item299. A
    // change to the widget mix above is absorbed here as long as it stays below 300.
    while (nodes < 300) {
        xml += "   <node kind=\"panel\" name=\"item" + std::to_string(nodes) +
               "\" size=\"300,40\"/>\n";
        ++nodes;
    }
    xml +=
        "  </node>\n </node>\n <timeline duration=\"60\"><clip name=\"open\" start=\"0\" "
        "end=\"30\"/></timeline>\n";
    xml += "</layout>\n";
    return xml;
}

void BM_LoadLayout300(benchmark::State& state) {
    engine::TempDir dir("rk-engui-bench-");
    if (!dir.write("layouts/LayerBench.xml", screen300())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    engine::LogCapture::setEchoToStdout(false);
    auto& files = engine::FileUtils::getInstance();
    std::string oldRoot = files.getAssetRoot();
    files.setAssetRoot(dir.path());
    // Only the layout is written to the temporary root, so the image the nodes name gets a 64 by
    // 64 size here instead of coming from a file.
    engine::TextureCache::getInstance().setFixtureSize("image/head.png", 64, 64);
    // Argument 0: the file is read and parsed every time; 1: built from
    // the parsed file the cache keeps.
    const bool cached = state.range(0) != 0;
    for (auto _ : state) {
        if (!cached) engine::LayoutCache::getInstance().removePath("layouts/LayerBench.xml");
        engine::ui::Layout* root = engine::LayoutLoader::load("LayerBench.csb");
        benchmark::DoNotOptimize(root);
        // Drained on every pass so that pooled objects do not pile up over the run; their release
        // is therefore part of the measured time.
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetItemsProcessed(state.iterations() * 300);
    // The asset root is global and this one points into a directory owned by the local `dir`, so
    // the old root goes back before the function ends.
    files.setAssetRoot(oldRoot);
    engine::TextureCache::getInstance().removeAllTextures();
}
BENCHMARK(BM_LoadLayout300)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// With the anchor at 0,0 the position is the button's lower-left corner, so it covers x to x +
// side and y to y + side in its parent.
engine::ui::Button* imagelessButton(float x, float y, float side) {
    engine::ui::Button* b = engine::ui::Button::create();
    b->setAnchorPoint(engine::Vec2(0.f, 0.f));
    b->setPosition(x, y);
    b->setContentSize(engine::Size(side, side));
    return b;
}

// A tap that only the bottom-most of `n` buttons (40 panels of buttons)
// takes, so every widget is walked and hit-tested, viewport checks and all.
void BM_TapIntoWidgets(benchmark::State& state) {
    engine::testkit::resetEngine();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    const int n = static_cast<int>(state.range(0));
    int taps = 0;
    // Covers 0 to 5 on both axes, so the taps at 2,2 land inside it. It is added to the scene
    // before the panels, which puts it beneath them.
    engine::ui::Button* bottom = imagelessButton(0.f, 0.f, 5.f);
    bottom->addTouchEventListener([&taps](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::Ended) ++taps;
    });
    scene->addChild(bottom);
    std::vector<engine::ui::Layout*> parents;
    for (int p = 0; p < tapgrid::kPanels; ++p) {
        engine::ui::Layout* panel = engine::ui::Layout::create(engine::Size(120.f, 100.f));
        panel->setPosition(tapgrid::panelOrigin(p));
        panel->setScale(0.9f);
        scene->addChild(panel);
        parents.push_back(panel);
    }
    // Deals the other n - 1 buttons out to the panels in turn. For n = 2000 and 40 panels, 1999
    // buttons give panels 0 to 38 fifty each and panel 39 forty-nine. These have no listener, so
    // they never add to `taps`.
    for (int i = 0; i < n - 1; ++i) {
        const engine::Vec2 at = tapgrid::cellOrigin(i);
        parents[static_cast<size_t>(i % tapgrid::kPanels)]->addChild(
            imagelessButton(at.x, at.y, 8.f));
    }
    engine::testkit::advanceFrames(1);
    auto& events = engine::EventDispatcher::getInstance();
    for (auto _ : state) {
        events.touchBegan(2, 2);
        events.touchEnded(2, 2);
    }
    // The listener counts Ended events only, so one per began/ended pair is expected; any other
    // total means the timing was not of the intended path.
    if (taps != static_cast<int>(state.iterations())) state.SkipWithError("missed taps");
    state.SetItemsProcessed(state.iterations());
    // The listener refers to the local `taps`, so the button must get no more touches once this
    // function returns.
    engine::testkit::resetEngine();
}
BENCHMARK(BM_TapIntoWidgets)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
