// Cost of the player record at login and in play, for a mid-game player (8
// buildings, 20 heroes, 30 squads, 200 weapon stock entries, 100 module
// states): turning the login reply into "user.xml", loading and binding it,
// one per-second upkeep call, and saving it.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkUserData.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The test fixture's reply, with its unit names changed to those of the
// shipped data set so that every unit finds its template.
const std::string& midGameReply() {
    static const std::string reply = [] {
        std::ifstream in(std::string(RK_RES_DIR) +
                         "/../tests/data/fixtures/login_reply_midgame.json");
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        const char* soldiers[] = {"SOLDIER_rocket",  "SOLDIER_assault", "SOLDIER_rocket",
                                  "SOLDIER_assault", "SOLDIER_rocket",  "SOLDIER_assault"};
        for (int i = 1; i <= 6; ++i)
            replaceAll(text, "SOLDIER_TYPE_" + std::to_string(i), soldiers[i - 1]);
        const char* heroes[] = {"SUPER_zhang_1001", "SUPER_li_1002", "SUPER_wang_1003",
                                "SUPER_zhao_5001", "SUPER_chen_5002"};
        for (int i = 0; i < 5; ++i)
            replaceAll(text, "SUPER_HERO_" + std::to_string(1001 + i), heroes[i]);
        const char* tanks[] = {"TANK_pershing", "TANK_sherman", "TANK_priest", "TANK_katyusha"};
        for (int i = 1; i <= 4; ++i)
            replaceAll(text, "TANK_T" + std::to_string(i) + "\"", std::string(tanks[i - 1]) + "\"");
        return text;
    }();
    return reply;
}

void writeUserFile() {
    rapidjson::Document reply;
    reply.Parse(midGameReply().c_str());
    RkDownloadUserData download;
    download.parse(reply);
    download.save();
}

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
