// Signed game messages over loopback against the stand-in server: several
// client threads share 10,000 "send.do" requests; the run reports the
// requests per second, the 99th-percentile latency and the failures.
#include <httplib.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "Classes/Utility/RkMD5.h"
#include "engine/Log.h"
#include "engine/TempDir.h"
#include "server/GameServer.h"
#include "server/JsonText.h"

namespace {

constexpr int kRequests = 10000;
// Signed times must lie near the server's clock; each request still gets
// a time (and so a signature) of its own.
constexpr long long kClock = 1700000000;

std::string signIn(int port, const std::string& id) {
    std::string pwd = RkMD5("bench-password").toString();
    std::string time = std::to_string(kClock);
    std::string sign = RkMD5("160002" + id + pwd + time).toString();
    httplib::Client client("127.0.0.1", port);
    auto result = client.Post(
        "/simple-server_en/register.do",
        "type=160002&id=" + id + "&pwd=" + pwd + "&name=&code=&time=" + time + "&sign=" + sign,
        "application/x-www-form-urlencoded");
    rapidjson::Document reply;
    if (!result || !json_text::parse(result->body, reply) || !reply.IsObject() ||
        !reply.HasMember("value")) {
        return "";
    }
    return json_text::getString(reply["value"], "sign");
}

// The percent-encoded "msg" of request i: the weapon messages buy one
// Thompson (120002) and switch the hero between a Garand and a Thompson
// (120001); the others send an empty object.
std::string messageFor(long type, int i) {
    if (type == 120002) {
        return "%7B%22weapon_name%22%3A%22WEAPON_thompson%22%2C%22count%22%3A1%2C%22type%22%3A0%7D";
    }
    if (type == 120001) {
        const char* weapon = i % 2 == 0 ? "WEAPON_garand" : "WEAPON_thompson";
        return std::string(
                   "%7B%22soldier_type%22%3A%22super%22%2C%22soldier_name%22%3A%22Zhang%22"
                   "%2C%22weapon_name%22%3A%22") +
               weapon + "%22%7D";
    }
    return "%7B%7D";
}

// The default starting record with resources no run of buys uses up.
bool writeAmpleTemplate(const std::string& path) {
    rapidjson::Document record;
    if (!json_text::parseObjectFile(std::string(RK_SERVER_FIXTURES) + "/player_template.json",
                                    record))
        return false;
    for (const char* resource : {"curr_ammos", "curr_oil", "diamond"})
        json_text::setInt(record, resource, 1000000000, record.GetAllocator());
    return json_text::writeFileAtomically(path, json_text::write(record));
}

void BM_SignedSendOverLoopback(benchmark::State& state) {
    engine::LogCapture::setEchoToStdout(false);
    const int threads = static_cast<int>(state.range(0));
    const std::string type = std::to_string(state.range(1));
    engine::TempDir scratch("rk_server_bench_");
    GameServerOptions options;
    // The weapon messages read the shipped tables.
    options.dataDir = std::string(RK_RES_DIR) + "/xml";
    options.templatePath = scratch.path() + "player.json";
    if (!writeAmpleTemplate(options.templatePath)) {
        state.SkipWithError("no player template");
        return;
    }
    options.pwhashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
    options.pwhashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
    options.clock = [] { return static_cast<std::time_t>(kClock); };
    GameServer server(options);
    if (!server.start()) {
        state.SkipWithError("server did not start");
        return;
    }
    std::vector<std::string> ids;
    std::vector<std::string> signs;
    for (int t = 0; t < threads; ++t) {
        ids.push_back("bench_player_" + std::to_string(t));
        signs.push_back(signIn(server.port(), ids.back()));
        if (signs.back().empty()) {
            state.SkipWithError("sign-in failed");
            return;
        }
    }

    std::vector<double> latencies;
    std::atomic<int> failures{0};
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> perThread(static_cast<size_t>(threads));
        auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                const std::string& id = ids[static_cast<size_t>(t)];
                const std::string& sign = signs[static_cast<size_t>(t)];
                int share = kRequests / threads + (t < kRequests % threads ? 1 : 0);
                for (int i = 0; i < share; ++i) {
                    std::string time = std::to_string(kClock - i % 600);
                    std::string body =
                        "type=" + type + "&name=" + id + "&msg=" + messageFor(state.range(1), i) +
                        "&sign=" + RkMD5(id + type + sign + time).toString() + "&time=" + time;
                    auto sent = std::chrono::steady_clock::now();
                    auto result = client.Post("/simple-server_en/send.do", body,
                                              "application/x-www-form-urlencoded");
                    perThread[static_cast<size_t>(t)].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  sent)
                            .count());
                    // A refusal by the game's rules is a failure too.
                    if (!result || result->status != 200 ||
                        result->body.rfind("{\"code\":1,", 0) != 0 ||
                        result->body.find("\\\"code\\\":0") != std::string::npos)
                        ++failures;
                }
            });
        }
        for (auto& worker : workers) worker.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (auto& part : perThread) latencies.insert(latencies.end(), part.begin(), part.end());
    }
    server.stop();

    std::sort(latencies.begin(), latencies.end());
    double p99 = latencies.empty()
                     ? 0
                     : latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    state.counters["requests_per_second"] =
        seconds > 0 ? static_cast<double>(latencies.size()) / seconds : 0;
    state.counters["p99_ms"] = p99;
    state.counters["failures"] = failures.load();
    if (failures.load() > 0) state.SkipWithError("some requests failed");
}

// Arguments: client threads, message type (300046 answers from memory,
// 300021 copies the stored legion record, 120002 buys a weapon and 120001
// changes a hero's weapon, both reading the weapon table).
BENCHMARK(BM_SignedSendOverLoopback)
    ->Args({4, 300046})
    ->Args({8, 300046})
    ->Args({8, 300021})
    ->Args({8, 120002})
    ->Args({8, 120001})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
