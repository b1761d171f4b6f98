// Cost of the player record at login and in play, for a mid-game player (8
// buildings, 20 heroes, 30 squads, 200 weapon stock entries, 100 module
// states): turning the login reply into "user.xml", loading and binding it,
// one per-second upkeep call, and saving it.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkUserData.h"
#include "bench/MidGamePlayer.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

void BM_ConvertLoginReply(benchmark::State& state) {
    RkTestAssetRoot sample("rk-player-bench-", RK_RES_DIR);
    for (auto _ : state) {
        state.PauseTiming();
        rapidjson::Document reply;
        reply.Parse(midGameReply().c_str());
        state.ResumeTiming();
        RkDownloadUserData download;
        download.parse(reply);
        benchmark::DoNotOptimize(download.save());
    }
}
BENCHMARK(BM_ConvertLoginReply)->Unit(benchmark::kMillisecond);

void BM_LoadAndBind(benchmark::State& state) {
    RkTestAssetRoot sample("rk-player-bench-", RK_RES_DIR);
    writeUserFile();
    RkUserData::getRkUserData();  // the fixed tables load once, outside the measure
    for (auto _ : state) {
        RkUserData::destroyRkUserData();
        benchmark::DoNotOptimize(RkUserData::getRkUserData());
    }
    RkUserData* user = RkUserData::getRkUserData();
    state.counters["heroes"] = static_cast<double>(user->super.size());
    state.counters["squads"] = static_cast<double>(user->soldier.size());
    state.counters["stock"] = static_cast<double>(user->weapons.size());
    RkUserData::destroyRkUserData();
}
BENCHMARK(BM_LoadAndBind)->Unit(benchmark::kMillisecond);

void BM_Upkeep(benchmark::State& state) {
    RkTestAssetRoot sample("rk-player-bench-", RK_RES_DIR);
    writeUserFile();
    RkUserData* user = RkUserData::getRkUserData();
    for (auto _ : state) user->resetData();
    RkUserData::destroyRkUserData();
}
BENCHMARK(BM_Upkeep)->Unit(benchmark::kMicrosecond);

void BM_SaveUserData(benchmark::State& state) {
    RkTestAssetRoot sample("rk-player-bench-", RK_RES_DIR);
    writeUserFile();
    RkUserData* user = RkUserData::getRkUserData();
    for (auto _ : state) benchmark::DoNotOptimize(user->SaveUserData());
    RkUserData::destroyRkUserData();
}
BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
