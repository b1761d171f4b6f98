#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/TempDir.h"
#include "engine/TextureCache.h"
#include "engine/ui/Layout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A screen of 300 nodes: 30 panels of 9 widgets each plus a list, the
// mix a dense game screen has.
std::string screen300() {
    std::string xml =
        "<layout fps=\"60\">\n <node kind=\"panel\" name=\"root\" size=\"1139,640\">\n";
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
    engine::TextureCache::getInstance().setFixtureSize("image/head.png", 64, 64);
    for (auto _ : state) {
        engine::ui::Layout* root = engine::LayoutLoader::load("LayerBench.csb");
        benchmark::DoNotOptimize(root);
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetItemsProcessed(state.iterations() * 300);
    files.setAssetRoot(oldRoot);
    engine::TextureCache::getInstance().removeAllTextures();
}
BENCHMARK(BM_LoadLayout300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
