// The start-up sync of 40 data files of 100 KB each against the stand-in
// server over loopback: list, 40 downloads, saves, then the login scene.
// Wall time is the round trips and saves; "sync_ticks" is the game time of
// the sync in 0.05 s ticks.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkApplication.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkPendingRequestStore.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/TempDir.h"
#include "engine/Testing.h"
#include "server/GameServer.h"

namespace fs = std::filesystem;

namespace {

const int kFiles = 40;
const size_t kFileBytes = 100 * 1024;

// Adds whole rows until the body reaches kFileBytes, so a file ends up slightly over 100 KB, by
// part of a row and the closing tag. Versions 1 and 2 differ in one digit and so have the same
// length.
std::string dataFile(int version) {
    std::string body = "<data version=\"" + std::to_string(version) + "\">\n";
    int row = 0;
    while (body.size() < kFileBytes) {
        body += "  <row id=\"" + std::to_string(row++) +
                "\" name=\"item\" value=\"0123456789abcdef\"/>\n";
    }
    return body + "</data>\n";
}

// The incoming scene counts too, so the wait ends as soon as the switch to the login scene has
// begun. The cast of a null scene gives null, so having no scene yet simply answers false.
bool onLoginScene() {
    engine::Director& d = engine::Director::getInstance();
    return dynamic_cast<RkStartScene*>(d.runningScene()) ||
           dynamic_cast<RkStartScene*>(d.incomingScene());
}

void BM_StartupSync40Files(benchmark::State& state) {
    engine::TempDir scratch("rksyncbench");
    if (!scratch.ok()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const fs::path root = scratch.path();
    const std::string local = dataFile(1);
    const std::string remote = dataFile(2);
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "file" + std::to_string(i) + ".xml";
        scratch.write("assets/xml/" + name, local);
        scratch.write("server/" + name, remote);
    }
    // Comes after the writes because a link can only be made inside an existing directory, here
    // "assets". It gives the scratch root the shipped layouts next to the generated data files.
    fs::create_directory_symlink(fs::path(RK_RES_DIR) / "layouts", root / "assets" / "layouts");

    GameServerOptions options;
    options.dataDir = (root / "server").string();
    GameServer server(options);
    if (!server.start()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    // A result is false only when the exchange itself fails, so any reply, even an error status,
    // shows that the server is answering.
    httplib::Client probe("127.0.0.1", server.port());
    while (!probe.Get("/")) usleep(1000);

    double syncSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removed again at the end of the pass, so each pass starts with an empty writable
        // directory and no file saved earlier can spare it a download.
        const fs::path writable = root / ("writable" + std::to_string(state.iterations()));
        fs::create_directories(writable);
        engine::testkit::resetEngine();
        engine::FileUtils::getInstance().setAssetRoot((root / "assets").string());
        engine::FileUtils::getInstance().setWritablePath(writable.string() + "/");
        // These statics and singletons outlive the RkApplication of one pass; clearing them makes
        // each pass begin like a new process.
        RkGameSceneBase::resetSceneState();
        RkUILayout::resetLockTouchNum();
        RkPendingRequestStore::getStore().clear();
        RkConfigData::destroyRkConfigData();
        RkUserData::destroyRkUserData();
        RkBattleHttpData::getHttpData()->setServerBaseUrl(server.baseUrl());
        RkApplication app;
        engine::Director::getInstance().setAppHandler(&app);
        state.ResumeTiming();

        engine::Director& director = engine::Director::getInstance();
        director.launch();
        // Game time from the list request (the first one) to the login
        // scene; the clock stands still while a request is in flight.
        double syncStart = -1.0;
        while (!onLoginScene()) {
            // While a request is in flight the director is not stepped, so waiting adds wall time
            // but no game time. The first request seen also marks the start of the sync; -1 means
            // none has been seen yet.
            if (engine::HttpClient::getInstance().getInFlightCount() > 0) {
                if (syncStart < 0) syncStart = director.totalTime();
                usleep(50);
                continue;
            }
            director.step();
        }
        syncSeconds += director.totalTime() - syncStart;

        state.PauseTiming();
        engine::Director::getInstance().reset();
        // `app` dies at the end of this loop body, so the director must let go of its pointer
        // first.
        engine::Director::getInstance().setAppHandler(nullptr);
        fs::remove_all(writable);
        state.ResumeTiming();
    }
    state.counters["files"] = kFiles;
    // The sync settles one file per 0.05 s tick: about files + 1 ticks.
    state.counters["sync_ticks"] = syncSeconds / static_cast<double>(state.iterations()) / 0.05;
    // Counts the file bodies alone, a little over 4,096,000 bytes per pass, without the list reply
    // or HTTP headers.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFiles * remote.size()));
    server.stop();
}

}  // namespace

// Real time is used because much of the pass is spent sleeping while other threads transfer data,
// which this thread's CPU time would not show.
BENCHMARK(BM_StartupSync40Files)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
