/*
 * Form POSTs queued on the main thread are carried out one at a time by a worker thread, and each
 * finished job is posted back through the main-thread queue. A second thread cuts off a transfer
 * that passes its deadline. _mutex guards the queue, the current transfer, its deadline and the
 * stop flag, while the timeouts and the body limit are atomics read without it. Each job carries
 * the generation current at send, so cancelAll() invalidates earlier jobs through one shared flag
 * without affecting later ones.
 */
#include "engine/HttpClient.h"

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <httplib.h>

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

const char* const kContentType = "application/x-www-form-urlencoded";

struct Endpoint {
    std::string base;  // scheme://host:port
    std::string path;
};

// Splits "scheme://host:port/path?query"; false for anything else.
bool splitUrl(const std::string& url, Endpoint& out, std::string& error) {
    size_t sep = url.find("://");
    if (sep == std::string::npos) {
        error = "bad url: " + url;
        return false;
    }
    std::string scheme = url.substr(0, sep);
    if (scheme == "https") {
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
        error = "https is not supported by this build: " + url;
        return false;
#endif
    } else if (scheme != "http") {
        error = "bad url: " + url;
        return false;
    }
    size_t hostStart = sep + 3;
    size_t pathStart = url.find('/', hostStart);
    std::string host = url.substr(
        hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    if (host.empty()) {
        error = "bad url: " + url;
        return false;
    }
    out.base = scheme + "://" + host;
    out.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    return true;
}

void splitSeconds(double seconds, time_t& sec, time_t& usec) {
    // Written as a negation so that NaN also becomes zero; 2.5 gives sec 2 and usec 500000.
    if (!(seconds > 0)) seconds = 0;
    double whole = std::floor(seconds);
    sec = static_cast<time_t>(whole);
    usec = static_cast<time_t>((seconds - whole) * 1e6);
}

}  // namespace

// What the worker needs, copied on the main thread at send so the worker
// never touches a reference-counted object.
struct HttpClient::Job {
    std::unique_ptr<HttpResponse> response;
    std::string url;
    std::string body;
    std::string tag;
    std::shared_ptr<Generation> generation;
};

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // The queue must outlive this client: its destructor may still post.
    MainThreadQueue::getInstance();
}

// The flags change under the lock so that neither thread can miss them between testing its
// condition and going to sleep. A job caught in transfer is still posted, but its closed
// generation makes the queued work drop the callback. Jobs never started are dropped here, once
// both threads have ended.
HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _generation->open = false;
        _stopping = true;
        if (_active) _active->stop();
    }
    _wake.notify_all();
    _watchWake.notify_all();
    if (_worker.joinable()) _worker.join();
    if (_watchdog.joinable()) _watchdog.join();
    for (auto& job : _queue) job->response->getRequest()->dropCallback();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("http send without a request");
        return;
    }
    auto job = std::make_shared<Job>();
    job->response = std::make_unique<HttpResponse>(request);
    job->url = request->getUrl();
    job->body = request->getBody();
    job->tag = request->getTag();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        job->generation = _generation;
        _queue.push_back(std::move(job));
        // Both threads start with the first send and then stay until the destructor joins them.
        if (!_worker.joinable()) {
            _worker = std::thread([this] { run(); });
            _watchdog = std::thread([this] { watch(); });
        }
    }
    _wake.notify_one();
}

void HttpClient::cancelAll() {
    std::deque<std::shared_ptr<Job>> dropped;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The old generation is closed, not just replaced: the job in transfer and completions
        // posted but not yet run still point to it.
        _generation->open = false;
        _generation = std::make_shared<Generation>();
        dropped.swap(_queue);
        if (_transferJob) dropped.push_back(_transferJob);
        if (_active) _active->stop();
    }
    // Outside the lock: a target's destructor may use the client. The
    // worker never touches a request's callback or target, so dropping them
    // here while it abandons its transfer is safe.
    for (auto& job : dropped) job->response->getRequest()->dropCallback();
}

size_t HttpClient::getInFlightCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // There is one worker, so _transferring is 0 or 1; three queued jobs and one in transfer give
    // 4.
    return _queue.size() + _transferring;
}

void HttpClient::run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Stopping wins over waiting jobs, which are left to the destructor.
            if (_stopping) return;
            job = std::move(_queue.front());
            _queue.pop_front();
            ++_transferring;
            _transferJob = job;
        }
        transfer(*job);
        // The job is handed over whole: the references it holds are dropped
        // on the main thread, whatever happens to it there. It leaves
        // _transferJob in the same step, so the worker never holds the last
        // reference.
        std::lock_guard<std::mutex> lock(_mutex);
        _transferJob.reset();
        MainThreadQueue::getInstance().post([this, job = std::move(job)] {
            HttpRequest* request = job->response->getRequest();
            // Tested at delivery, so a cancelAll() that comes after the transfer has finished
            // still suppresses the callback.
            if (job->generation->open)
                request->deliver(this, job->response.get());
            else
                request->dropCallback();
        });
        // Lowered after the post and under the same lock, so a job leaves the count only once its
        // completion is queued.
        --_transferring;
    }
}

// Sleeps until a transfer starts, then until its deadline. The end of a transfer sends no signal,
// so this thread may wake at an old deadline; it therefore reads _active and _activeDeadline
// afresh on each pass.
void HttpClient::watch() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stopping) {
        if (!_active) {
            _watchWake.wait(lock);
        } else if (std::chrono::steady_clock::now() >= _activeDeadline) {
            // Again until the transfer lets go: a stop that lands while
            // the client is still connecting has no socket to close yet.
            _activeTimedOut = true;
            _active->stop();
            // Waiting releases the lock, which transfer() needs in order to clear _active and end
            // these repeated stops.
            _watchWake.wait_for(lock, std::chrono::milliseconds(50));
        } else {
            _watchWake.wait_until(lock, _activeDeadline);
        }
    }
}

// Runs on the worker and leaves the outcome in the job's response. A job cancelled before sending
// begins returns with its response untouched, since its callback will be dropped.
void HttpClient::transfer(Job& job) {
    if (!job.generation->open) return;
    auto fail = [&job](const std::string& error, int status, std::string body) {
        log("http request %s failed: %s", job.tag.c_str(), error.c_str());
        job.response->setResult(false, status, std::move(body), error);
    };
    Endpoint endpoint;
    std::string error;
    if (!splitUrl(job.url, endpoint, error)) {
        fail(error, -1, std::string());
        return;
    }
    httplib::Client client(endpoint.base);
    time_t sec = 0;
    time_t usec = 0;
    splitSeconds(_connectTimeout, sec, usec);
    client.set_connection_timeout(sec, usec);
    splitSeconds(_readTimeout, sec, usec);
    client.set_read_timeout(sec, usec);
    // Small form posts would otherwise wait on delayed acknowledgements.
    client.set_tcp_nodelay(true);
    // Both limits are read once, so the checks and the error texts use the same figures even if a
    // setting changes during the transfer.
    const double limit = getTransferLimit();
    const size_t maxBody = _maxBodySize;
    std::string body;
    bool tooLarge = false;
    httplib::Request request;
    request.method = "POST";
    request.path = endpoint.path;
    request.set_header("Content-Type", kContentType);
    request.body = job.body;
    request.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
        // The subtraction cannot wrap because body never grows past maxBody. With a limit of 10
        // and 8 bytes held, a chunk of 2 fits and one of 3 ends the transfer.
        if (size > maxBody - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(data, size);
        return true;
    };
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Checked again under the lock that cancelAll() takes: until _active is set, cancelAll()
        // has no client to stop, so a cancellation before this point must be noticed here.
        if (!job.generation->open) return;
        _active = &client;
        _activeTimedOut = false;
        // The default timeouts of 5 and 15 put the deadline 20 seconds from now.
        _activeDeadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(limit > 0 ? limit : 0));
    }
    _watchWake.notify_all();
    httplib::Result result = client.send(request);
    bool timedOut = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Cleared before the local client is destroyed, so no other thread can call stop() on a
        // dead object.
        _active = nullptr;
        timedOut = _activeTimedOut;
    }
    // The causes raised here are tested before httplib's own error, which would not name them. A
    // reply that completed just as the deadline struck still counts, as timedOut is looked at only
    // on failure.
    if (!result) {
        if (tooLarge) {
            error = "the reply is larger than " + std::to_string(maxBody) + " bytes";
        } else if (timedOut) {
            char text[64];
            std::snprintf(text, sizeof(text), "the transfer took longer than %g s", limit);
            error = text;
        } else {
            error = httplib::to_string(result.error());
        }
        fail(error, -1, std::string());
        return;
    }
    int status = result->status;
    if (status < 200 || status >= 300) {
        char text[48];
        std::snprintf(text, sizeof(text), "http status %d", status);
        // The body goes along with the failure, so on a 404 the callback can still read what the
        // server sent.
        fail(text, status, std::move(body));
        return;
    }
    job.response->setResult(true, status, std::move(body), std::string());
}

}  // namespace engine
