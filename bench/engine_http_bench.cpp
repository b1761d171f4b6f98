// HTTP POST round trips over loopback: each completion is picked up by a
// "main thread" loop that drains the main-thread queue, as the director
// does at the start of every frame.
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <string>
#include <thread>

namespace {

constexpr int kRoundTrips = 1000;

class EchoServer {
public:
    EchoServer() {
        _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "text/plain");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~EchoServer() {
        _server.stop();
        _thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/echo"; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

void send(engine::HttpClient& client, const std::string& url, int* delivered, int* failed) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setBody("type=120002&name=1&msg={}&sign=0123456789abcdef&time=1700000000");
    request->setCallback([delivered, failed](engine::HttpClient*, engine::HttpResponse* response) {
        ++*delivered;
        if (!response->succeeded()) ++*failed;
    });
    client.send(request);
    request->release();
}

void drainUntil(const int* delivered, int target) {
    while (*delivered < target) {
        engine::MainThreadQueue::getInstance().drain();
        std::this_thread::yield();
    }
}

// kRoundTrips requests per iteration. One at a time: send, wait for its
// completion on the loop, next; otherwise all are queued at once and the
// worker still sends them one by one.
void roundTrips(benchmark::State& state, bool oneAtATime) {
    engine::LogCapture::setEchoToStdout(false);
    EchoServer server;
    engine::HttpClient client;
    const std::string url = server.url();
    int failed = 0;
    for (auto _ : state) {
        int delivered = 0;
        for (int i = 0; i < kRoundTrips; ++i) {
            send(client, url, &delivered, &failed);
            if (oneAtATime) drainUntil(&delivered, i + 1);
        }
        drainUntil(&delivered, kRoundTrips);
    }
    if (failed > 0) state.SkipWithError("a round trip failed");
    state.SetItemsProcessed(state.iterations() * kRoundTrips);
}

void BM_HttpSequentialRoundTrips(benchmark::State& state) {
    roundTrips(state, true);
}
BENCHMARK(BM_HttpSequentialRoundTrips)->Unit(benchmark::kMillisecond);

void BM_HttpQueuedRoundTrips(benchmark::State& state) {
    roundTrips(state, false);
}
BENCHMARK(BM_HttpQueuedRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
