#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Client;
}

namespace engine {

class HttpRequest;

// Sends POST requests one after another on a single worker thread, in the
// order they were sent, and hands each completion to the main thread
// through the main-thread queue, so callbacks only run while that queue is
// drained at the start of a frame.
class HttpClient {
public:
    static HttpClient& getInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. The client keeps its own reference to the request.
    void send(HttpRequest* request);

    // Settings in seconds; a change applies to requests started after it.
    void setConnectTimeout(double seconds) { _connectTimeout = seconds; }
    double getConnectTimeout() const { return _connectTimeout; }
    void setReadTimeout(double seconds) { _readTimeout = seconds; }
    double getReadTimeout() const { return _readTimeout; }
    // A whole transfer, from connecting to the last byte of the reply, ends
    // at the connect plus the read timeout, however the bytes trickle in.
    double getTransferLimit() const { return _connectTimeout + _readTimeout; }
    // The largest reply body taken in; a longer one fails the request as
    // soon as the limit is passed, without reading the rest.
    void setMaxBodySize(size_t bytes) { _maxBodySize = bytes; }
    size_t getMaxBodySize() const { return _maxBodySize; }
    static constexpr size_t kDefaultMaxBodySize = 32u << 20;

    // End of the program: every request not yet delivered is dropped
    // without its callback (a transfer under way is abandoned), and the
    // targets are let go. The client stays usable afterwards. Main thread.
    void cancelAll();

    // Requests sent whose completion has not yet been handed to the
    // main-thread queue.
    size_t getInFlightCount() const;

private:
    struct Job;
    struct Generation {
        std::atomic<bool> open{true};
    };

    void run();
    void transfer(Job& job);
    // Stops the transfer under way once its time is up.
    void watch();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Job>> _queue;
    std::shared_ptr<Generation> _generation = std::make_shared<Generation>();
    httplib::Client* _active = nullptr;
    // The job the worker is transferring, so that cancelAll lets its target
    // go at once rather than when the abandoned transfer reaches the queue.
    std::shared_ptr<Job> _transferJob;
    std::chrono::steady_clock::time_point _activeDeadline;
    bool _activeTimedOut = false;
    std::condition_variable _watchWake;
    size_t _transferring = 0;
    bool _stopping = false;
    std::thread _worker;
    std::thread _watchdog;
    std::atomic<double> _connectTimeout{5.0};
    std::atomic<double> _readTimeout{15.0};
    std::atomic<size_t> _maxBodySize{kDefaultMaxBodySize};
};

}  // namespace engine
