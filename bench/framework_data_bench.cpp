// Cost of the data foundation's hot paths: a property read and write that
// parse and format an XML attribute, one raise to ten subscribers, a text
// lookup in a 2,000-row table, and writing a typical request's JSON.

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <sstream>
#include <string>
#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/data/RkConfigData.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TempDir.h"

namespace {

void BM_IntPropertyGetSet(benchmark::State& state) {
    tinyxml2::XMLDocument doc;
    doc.Parse("<user oil=\"123456\" ammo=\"10\" money=\"42\"/>");
    RkDataPropertyTemplate<int> oil;
    oil.bind(doc.FirstChildElement(), "oil");
    int v = 0;
    for (auto _ : state) {
        v = oil.get() + 1;
        oil.set(v);
    }
    benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_IntPropertyGetSet);

struct Sink : engine::Ref {
    long long total = 0;
    void onEvent(engine::Ref* e) { total += static_cast<RkAutoDataEvent<int>*>(e)->getValue(); }
};

void BM_RaiseToTenSubscribers(benchmark::State& state) {
    RkEventHandlerBase source;
    std::vector<Sink> sinks(10);
    for (Sink& sink : sinks) source.addEvent(&sink, &Sink::onEvent);
    int i = 0;
    for (auto _ : state) {
        RkAutoDataEvent<int> event(++i);
        source.raiseEvent(&event);
    }
    benchmark::DoNotOptimize(sinks[9].total);
}
BENCHMARK(BM_RaiseToTenSubscribers);

// The text table read from a throw-away asset root; looks up a row near
// the end, the usual worst case of the linear search.
void BM_TextTableGetString(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    engine::TempDir root("rk_framework_data_bench_");
    std::ostringstream table;
    table << "<config version=\"1\"><strings>";
    for (int i = 0; i < rows; ++i)
        table << "<s name=\"KEY_" << i << "_NAME\" value=\"Text number " << i << "\"/>";
    table << "</strings></config>";
    if (!root.write("xml/config.xml", table.str())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string oldRoot = files.getAssetRoot();
    files.setAssetRoot(root.path());
    RkConfigData::destroyRkConfigData();
    RkConfigData* config = RkConfigData::getRkConfigData();
    const std::string key = "KEY_" + std::to_string(rows - 10) + "_NAME";
    for (auto _ : state) benchmark::DoNotOptimize(config->getString(key));
    RkConfigData::destroyRkConfigData();
    files.setAssetRoot(oldRoot);
}
BENCHMARK(BM_TextTableGetString)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A battle entry request: five string members and a named array of tanks.
void BM_JsonToStringOfRequest(benchmark::State& state) {
    RkJsonData request;
    request.add("battle_group", "group_3");
    request.add("battle_name", "battle_3_7");
    request.add("battle_type", "1");
    request.add("soldiers", "11,12,13,14");
    request.add("supers", "1001,1002,1003");
    RkJsonData tanks(RkJsonData::Array);
    tanks.name = "tanks";
    for (const char* name : {"TANK_HEAVY", "TANK_MIDDLE", "TANK_KATYUSHA"}) {
        RkJsonData tank;
        tank.add("count", 2);
        tank.add("name", name);
        tanks.add(tank);
    }
    request.add(tanks);
    for (auto _ : state) benchmark::DoNotOptimize(request.toString());
}
BENCHMARK(BM_JsonToStringOfRequest);

}  // namespace

int main(int argc, char** argv) {
    engine::LogCapture::setEchoToStdout(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
