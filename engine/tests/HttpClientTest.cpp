/*
 * Exercises the HTTP client against a real server on the loopback address, so timeouts, size
 * limits and refused connections happen for real. A request is sent from the test thread, carried
 * out by the client's worker, and its completion is put on the main-thread queue, where it waits
 * until the test drains it or the director steps a frame. The tests keep these stages apart by
 * first waiting for the in-flight count to reach zero and only then draining. Others count
 * references and destructions to pin down how long a callback target is kept alive.
 */
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/tests/TestNodes.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainThreadQueue;

// Holds copies of the request's fields, so a test can read them after the server has finished with
// the request.
struct Seen {
    std::string path;
    std::string body;
    std::string contentType;
};

// A loopback server on an ephemeral port that records what it receives.
class LoopbackServer {
public:
    LoopbackServer() {
        // Handlers run on the server's threads while the test reads the list from its own, so each
        // entry is added under the lock. The routes below copy this lambda, which carries only the
        // server pointer.
        auto record = [this](const httplib::Request& req) {
            std::lock_guard<std::mutex> lock(_mutex);
            _seen.push_back({req.path, req.body, req.get_header_value("Content-Type")});
        };
        _server.Post("/ok", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content(req.body, "text/plain");
        });
        _server.Post("/fail", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        _server.Post("/slow", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Recorded before the sleep, so a test can see the request arrive while the reply is
            // still 0.7 s away.
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            res.set_content("late", "text/plain");
        });
        _server.Post("/big", [](const httplib::Request&, httplib::Response& res) {
            // 4u << 20 is 4194304 bytes, four times the 1 MiB limit that the size test sets first.
            res.set_content(std::string(4u << 20, 'x'), "text/plain");
        });
        // Streams for as long as the client keeps reading.
        _server.Post("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string block(64 << 10, '[');
                // A failed write returns false, which ends the stream once the client has hung up.
                return sink.write(block.data(), block.size());
            });
        });
        // Thirty bytes, one every 0.1 s: each read comes well within a read
        // timeout, the whole reply does not.
        _server.Post("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "text/plain", [](size_t offset, httplib::DataSink& sink) {
                    // The offset is the number of bytes already sent, so it reaches 30 after
                    // thirty writes, about 3 s in all.
                    if (offset >= 30) {
                        sink.done();
                        return true;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return sink.write("x", 1);
                });
        });
        // Answers only once the test opens the gate, so a reply can be held
        // back past anything the test does meanwhile.
        _server.Post("/held", [this, record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::unique_lock<std::mutex> lock(_gateMutex);
            // The condition is tested before waiting, so a gate opened before the request arrives
            // does not leave the handler stuck.
            _gateOpened.wait(lock, [this] { return _gateOpen; });
            res.set_content("held", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known by the time url() can be
        // called. The loop after it holds the constructor until the server is accepting.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() { stop(); }
    // The gate opens first because a handler still waiting on it would keep the server thread from
    // finishing, and the join would hang. A second call does no harm, since the thread is no
    // longer joinable; this happens when a test stops a server that is later destroyed.
    void stop() {
        openGate();
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int port() const { return _port; }
    // The flag changes under the mutex so that a handler between its check and its wait cannot
    // miss the wake-up. It is never cleared, so later requests to the held route are answered at
    // once.
    void openGate() {
        {
            std::lock_guard<std::mutex> lock(_gateMutex);
            _gateOpen = true;
        }
        _gateOpened.notify_all();
    }
    // Returns a copy made under the lock, so the caller can go through it while handlers keep
    // adding entries.
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _seen;
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    // Guards _seen; the gate has its own mutex, so a held reply does not block recording or
    // reading.
    std::mutex _mutex;
    std::vector<Seen> _seen;
    std::mutex _gateMutex;
    std::condition_variable _gateOpened;
    bool _gateOpen = false;
};

// What a callback saw, copied out for checking after delivery. The called flag tells a callback
// that never ran from one that reported a failure.
struct Outcome {
    bool called = false;
    bool succeeded = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

// Counts its own destruction so tests can see how long the client keeps it.
struct Probe : engine::Ref {
    explicit Probe(int* deaths) : deaths(deaths) {}
    ~Probe() override { ++*deaths; }
    void onReply(HttpClient*, HttpResponse* response) {
        replies.push_back(response->getStatusCode());
    }
    // Points outside the object, so the count can still be read after the probe is destroyed.
    int* deaths;
    std::vector<long> replies;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogCapture::setEchoToStdout(false);
        // The queue is shared by the whole process, so completions left by an earlier test are run
        // here and do not get counted in this one.
        MainThreadQueue::getInstance().drain();
    }

    // Sends and drops the caller's reference, as the game does.
    void post(const std::string& url, const std::string& body, Outcome* out,
              const std::string& tag = "_1") {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setBody(body);
        request->setTag(tag);
        // The callback writes through out, so the Outcome must live until the completion is
        // delivered or dropped.
        request->setCallback([out](HttpClient*, HttpResponse* r) {
            out->called = true;
            out->succeeded = r->succeeded();
            out->code = r->getStatusCode();
            out->body = r->getBody();
            out->error = r->getErrorText();
            out->tag = r->getRequest()->getTag();
            out->thread = std::this_thread::get_id();
        });
        _client.send(request);
        // The client has to hold its own reference from send() on, because the caller's is given
        // up here, before the transfer is done.
        request->release();
    }

    // Like post(), but the reply goes to a member function of a reference-counted target, which
    // the client keeps alive while the request is pending.
    void sendFor(Probe* target, const std::string& url) {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setCallback(target, &Probe::onReply);
        _client.send(request);
        request->release();
    }

    // Waits until the worker has handed every completion over, without
    // running them.
    void waitForWorker() {
        // The deadline turns a stuck transfer into a test failure instead of an endless wait. It
        // is well above the longest limit used here, the default of 5 s to connect plus 15 s to
        // read being reached by no test.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (_client.getInFlightCount() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A failed assertion leaves just this helper; the calling function carries on.
        ASSERT_EQ(_client.getInFlightCount(), 0u);
    }

    // Draining on the calling thread runs the callbacks there, so an Outcome can be read as soon
    // as this returns.
    void finish() {
        waitForWorker();
        MainThreadQueue::getInstance().drain();
    }

    // Members are destroyed in reverse order, so the client goes first, while the server it may
    // still be talking to is up.
    LoopbackServer _server;
    HttpClient _client;
};

TEST_F(HttpClientTest, OutcomeOfEachKindOfReply) {
    // Starting and stopping a server yields a port on which nothing listens any more, so
    // connecting to it is refused.
    LoopbackServer closed;
    std::string refusedUrl = closed.url("/ok");
    closed.stop();

    struct Case {
        std::string url;
        bool succeeded;
        // -1 stands for a request that got no usable HTTP reply; a server error keeps its own
        // status, such as 500, together with its body.
        long code;
        std::string body;
        std::string errorFragment;
    };
    const std::vector<Case> cases = {
        {_server.url("/ok"), true, 200, "a=1", ""},
        {_server.url("/fail"), false, 500, "boom", "http status 500"},
        {_server.url("/missing"), false, 404, "", "http status 404"},
        {refusedUrl, false, -1, "", "Connection"},
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        {"https://127.0.0.1:" + std::to_string(closed.port()) + "/ok", false, -1, "", "Connection"},
#else
        {"https://127.0.0.1:" + std::to_string(closed.port()) + "/ok", false, -1, "",
         "https is not supported"},
#endif
        {"ftp://127.0.0.1/x", false, -1, "", "bad url"},
        {"http:///x", false, -1, "", "bad url"},
    };
    for (const auto& c : cases) {
        Outcome out;
        post(c.url, "a=1", &out);
        finish();
        ASSERT_TRUE(out.called) << c.url;
        EXPECT_EQ(out.succeeded, c.succeeded) << c.url;
        EXPECT_EQ(out.code, c.code) << c.url;
        EXPECT_EQ(out.body, c.body) << c.url;
        // An empty fragment is found in any string, so this says nothing for the successful case;
        // the next check demands that its error is empty.
        EXPECT_NE(out.error.find(c.errorFragment), std::string::npos) << c.url << ": " << out.error;
        EXPECT_EQ(out.error.empty(), c.succeeded) << c.url;
        EXPECT_EQ(out.tag, "_1");
    }
}

TEST_F(HttpClientTest, BodyBytesGoOutAsGivenAsAFormPost) {
    // The length is given because the text contains a NUL, at which a plain conversion would stop.
    // It counts 44 written characters plus the literal's own terminating NUL, so the body also
    // ends in a zero byte.
    const std::string body("type=120002&name=7&msg={\"a\":\"x&y= z%20\"}\0\xff\r\n", 45);
    ASSERT_EQ(body.size(), 45u);
    Outcome out;
    post(_server.url("/ok?q=1"), body, &out);
    finish();
    auto seen = _server.seen();
    ASSERT_EQ(seen.size(), 1u);
    // The query part of the URL is not in the recorded path, though the request still reached the
    // route.
    EXPECT_EQ(seen[0].path, "/ok");
    EXPECT_EQ(seen[0].body, body);
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(out.body, body);
}

TEST_F(HttpClientTest, ReadTimeoutIsASettingAndFailsTheRequest) {
    EXPECT_DOUBLE_EQ(_client.getConnectTimeout(), 5.0);
    EXPECT_DOUBLE_EQ(_client.getReadTimeout(), 15.0);
    // The slow route waits 0.7 s before replying, so a 0.2 s limit runs out first.
    _client.setReadTimeout(0.2);
    Outcome out;
    post(_server.url("/slow"), "", &out);
    finish();
    ASSERT_TRUE(out.called);
    EXPECT_FALSE(out.succeeded);
    EXPECT_EQ(out.code, -1);
    EXPECT_FALSE(out.error.empty());
    // The _1 in the message is the default tag set by post().
    EXPECT_TRUE(engine::LogCapture::contains("http request _1 failed: "));
}

TEST_F(HttpClientTest, ReplyLargerThanTheBodyLimitFailsTheRequest) {
    EXPECT_EQ(_client.getMaxBodySize(), HttpClient::kDefaultMaxBodySize);
    // 1u << 20 is the 1048576 in the expected error text. The endless route never finishes by
    // itself, so the client has to break off during the transfer, not check the size afterwards.
    _client.setMaxBodySize(1u << 20);
    for (const char* path : {"/big", "/endless"}) {
        Outcome out;
        post(_server.url(path), "", &out);
        finish();
        ASSERT_TRUE(out.called) << path;
        EXPECT_FALSE(out.succeeded) << path;
        EXPECT_EQ(out.code, -1) << path;
        EXPECT_TRUE(out.body.empty()) << path;
        EXPECT_EQ(out.error, "the reply is larger than 1048576 bytes") << path;
    }
    // A reply within the limit still arrives whole.
    _client.setMaxBodySize(4u << 20);
    Outcome out;
    post(_server.url("/big"), "", &out);
    finish();
    EXPECT_TRUE(out.succeeded) << out.error;
    // The body is exactly as long as the limit, 4194304 bytes, so the limit itself is still
    // allowed.
    EXPECT_EQ(out.body.size(), 4u << 20);
}

TEST_F(HttpClientTest, TheWholeTransferEndsAtTheConnectPlusReadTimeout) {
    // The overall limit is the sum, 0.2 + 0.5 = 0.7 s. Bytes of the trickled reply come 0.1 s
    // apart, inside the read timeout, but all thirty need about 3 s, so the overall limit is what
    // stops it.
    _client.setConnectTimeout(0.2);
    _client.setReadTimeout(0.5);
    EXPECT_DOUBLE_EQ(_client.getTransferLimit(), 0.7);
    Outcome out;
    post(_server.url("/trickle"), "", &out);
    finish();
    ASSERT_TRUE(out.called);
    EXPECT_FALSE(out.succeeded);
    EXPECT_EQ(out.code, -1);
    EXPECT_EQ(out.error, "the transfer took longer than 0.7 s");
    // The next request is not touched by the limit of the one before.
    Outcome next;
    post(_server.url("/ok"), "a=1", &next);
    finish();
    EXPECT_TRUE(next.succeeded) << next.error;
    EXPECT_EQ(next.body, "a=1");
}

TEST_F(HttpClientTest, CompletionRunsOnlyWhenTheMainThreadDrainsTheQueue) {
    Outcome out;
    post(_server.url("/ok"), "x", &out);
    waitForWorker();
    EXPECT_FALSE(out.called);
    // The worker has finished and left exactly one completion waiting, so the callback has been
    // held back, not lost.
    EXPECT_EQ(MainThreadQueue::getInstance().pending(), 1u);
    MainThreadQueue::getInstance().drain();
    EXPECT_TRUE(out.called);
    EXPECT_EQ(out.thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, RequestsRunOneAtATimeInSendOrder) {
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        auto* request = new HttpRequest();
        request->setUrl(_server.url("/ok"));
        request->setBody(std::to_string(i));
        // Body and tag carry the same number, so the order can be checked twice: as the server
        // received the requests and as the callbacks ran.
        request->setTag("_" + std::to_string(i));
        request->setCallback(
            [&order](HttpClient*, HttpResponse* r) { order.push_back(r->getRequest()->getTag()); });
        _client.send(request);
        request->release();
    }
    finish();
    EXPECT_EQ(order, (std::vector<std::string>{"_0", "_1", "_2", "_3", "_4"}));
    auto seen = _server.seen();
    ASSERT_EQ(seen.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)].body, std::to_string(i));
}

TEST_F(HttpClientTest, TargetStaysAliveUntilDeliveryThenIsReleased) {
    struct Case {
        const char* path;
        long code;
    };
    for (const Case& c : {Case{"/ok", 200}, Case{"/fail", 500}}) {
        int deaths = 0;
        auto* target = new Probe(&deaths);
        sendFor(target, _server.url(c.path));
        // The screen that sent it goes away before the reply arrives.
        target->release();
        waitForWorker();
        EXPECT_EQ(deaths, 0) << c.path;
        // The test's own reference is gone, so the one left is the client's, held for the reply.
        ASSERT_EQ(target->getReferenceCount(), 1u) << c.path;
        // Taken so that the probe can still be inspected after delivery. The count goes from 1 to
        // 2, and back to 1 when the drain lets go of the client's reference; the final release
        // then destroys it.
        target->retain();
        MainThreadQueue::getInstance().drain();
        EXPECT_EQ(target->replies, std::vector<long>{c.code}) << c.path;
        EXPECT_EQ(target->getReferenceCount(), 1u) << c.path;
        target->release();
        EXPECT_EQ(deaths, 1) << c.path;
    }
}

TEST_F(HttpClientTest, CancelAllDropsPendingWorkAndReleasesTargets) {
    int deaths = 0;
    auto* target = new Probe(&deaths);
    Outcome slow;
    // Keeps the worker busy, so the probe's request is still waiting behind it when everything is
    // cancelled.
    post(_server.url("/slow"), "", &slow);
    sendFor(target, _server.url("/ok"));
    target->release();

    _client.cancelAll();
    // Checked before any waiting or draining: the target must be released inside cancelAll()
    // itself.
    EXPECT_EQ(deaths, 1);
    finish();
    EXPECT_FALSE(slow.called);

    // Still usable afterwards.
    Outcome later;
    post(_server.url("/ok"), "again", &later);
    finish();
    EXPECT_TRUE(later.called);
    EXPECT_EQ(later.body, "again");
}

// The transfer under way when the program ends lets its target go at once
// too, not later when the abandoned transfer reaches the main-thread queue
// (by then the game state its target points into may be gone).
TEST_F(HttpClientTest, CancelAllReleasesTheTargetOfTheTransferUnderWay) {
    int deaths = 0;
    auto* target = new Probe(&deaths);
    sendFor(target, _server.url("/slow"));
    target->release();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // An entry in the server's list proves the transfer has started, so the cancel meets a running
    // request and not a queued one.
    while (_server.seen().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(_server.seen().empty());

    _client.cancelAll();
    EXPECT_EQ(deaths, 1);
    finish();
    // The abandoned transfer has now ended as well, and it must not release the target a second
    // time.
    EXPECT_EQ(deaths, 1);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsCompletionsStillQueued) {
    Outcome out;
    {
        // A separate client, so it can be destroyed while its completion is still queued. The wait
        // is written out because waitForWorker() watches the fixture's client.
        HttpClient client;
        auto* request = new HttpRequest();
        request->setUrl(_server.url("/ok"));
        request->setCallback([&out](HttpClient*, HttpResponse*) { out.called = true; });
        client.send(request);
        request->release();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (client.getInFlightCount() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The queue outlives the client, so anything the client left in it would run here.
    MainThreadQueue::getInstance().drain();
    EXPECT_FALSE(out.called);
}

// The same client driven by the real frame loop instead of hand drains.
class HttpThroughDirectorTest : public HttpClientTest {
protected:
    void SetUp() override {
        HttpClientTest::SetUp();
        // The director is a singleton, so it is reset before and after each test to keep scenes
        // and loop state from carrying over.
        engine::testkit::resetEngine();
    }
    void TearDown() override { engine::testkit::resetEngine(); }
    engine::Director& director = engine::Director::getInstance();
};

TEST_F(HttpThroughDirectorTest, ReplyIsDeliveredOnlyByAFrameStepOfARunningLoop) {
    director.runWithScene(engine::Scene::create());
    Outcome out;
    post(_server.url("/ok"), "x", &out);
    waitForWorker();
    EXPECT_FALSE(out.called) << "the worker never runs the callback itself";

    director.stopLoop();
    // A stopped loop makes step() return false without draining the queue.
    EXPECT_FALSE(director.step());
    EXPECT_FALSE(out.called) << "a stopped loop keeps completions queued";
    EXPECT_EQ(MainThreadQueue::getInstance().pending(), 1u);

    director.startLoop();
    // Kept to show that the delivery took one frame and no more.
    const auto frames = director.frameCount();
    EXPECT_TRUE(director.step());
    ASSERT_TRUE(out.called);
    EXPECT_EQ(director.frameCount(), frames + 1);
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    EXPECT_TRUE(out.succeeded);
    EXPECT_EQ(out.body, "x");
}

// A screen that sent a request and is replaced before the reply comes.
struct Screen : engine::Node {
    // Writes through deaths without a null check, so the pointer must be set before the node can
    // be destroyed; onReply() needs replies set in the same way.
    ~Screen() override { ++*deaths; }
    void onReply(HttpClient*, HttpResponse* response) {
        replies->push_back(response->getStatusCode());
    }
    int* deaths = nullptr;
    std::vector<long>* replies = nullptr;
};

TEST_F(HttpThroughDirectorTest, TargetOutlivesItsSceneUntilItsReplyHasRun) {
    std::vector<std::string> trace;
    int deaths = 0;
    std::vector<long> replies;
    engine::Scene* first = engine::Scene::create();
    // Leaves "~old" in the trace when destroyed, which shows that the old scene is gone while its
    // other child, the screen, lives on.
    first->addChild(enginetest::TraceNode::create("old", &trace));
    auto* screen = engine::createWithInit<Screen>();
    screen->deaths = &deaths;
    screen->replies = &replies;
    first->addChild(screen);
    director.runWithScene(first);
    engine::testkit::advanceFrames(1);

    auto* request = new HttpRequest();
    // The held route cannot answer before the gate opens, so the scene change is sure to come
    // first.
    request->setUrl(_server.url("/held"));
    request->setCallback(screen, &Screen::onReply);
    _client.send(request);
    request->release();

    director.replaceScene(engine::Scene::create(), 0.8f);
    // A 0.8 s transition takes 48 steps of 1/60 s, so 60 steps carry it past its end.
    engine::testkit::advanceFrames(60);
    ASSERT_FALSE(director.isTransitioning());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "~old"), trace.end())
        << "the first scene is gone";
    EXPECT_EQ(deaths, 0) << "the pending request keeps the screen";
    EXPECT_TRUE(replies.empty());

    _server.openGate();
    waitForWorker();
    EXPECT_TRUE(replies.empty()) << "no delivery between frames";
    EXPECT_EQ(deaths, 0);

    director.step();
    EXPECT_EQ(replies, std::vector<long>{200});
    // With the scene gone, the request held the last reference, so the screen is destroyed in the
    // same step that delivers its reply.
    EXPECT_EQ(deaths, 1) << "released once the reply has run";
    EXPECT_EQ(_server.seen().size(), 1u);
}

}  // namespace
