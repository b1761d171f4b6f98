/*
 * Answers POST requests on a loopback port from a script of bodies, and records what arrived for
 * the test to read back. Handler threads and the test's thread share the script and the records
 * under one mutex. Each request passes through answer(), which first waits out a matching hold,
 * then records the request, then picks the reply.
 */
#include "tests/support/RkScriptedServer.h"

RkScriptedServer::RkScriptedServer() {
    _http.Post(".*",
               [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    _port = _http.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _http.listen_after_bind(); });
    while (!_http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RkScriptedServer::~RkScriptedServer() {
    _http.stop();
    _thread.join();
}

void RkScriptedServer::answer(const httplib::Request& req, httplib::Response& res) {
    std::chrono::milliseconds hold{0};
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_heldPath.empty() && req.path.find(_heldPath) != std::string::npos) hold = _holdFor;
    }
    // Held outside the lock, so other requests are answered meanwhile.
    std::this_thread::sleep_for(hold);
    // Recording starts after the hold, so a held request shows up in hits(), requestCount() and
    // received() only once its delay is over.
    std::lock_guard<std::mutex> lock(_mutex);
    _received = req.body;
    _receivedType = req.get_header_value("Content-Type");
    ++_hits[req.path];
    ++_requests;
    if (_endless) {
        // Endless mode comes before the path lookup, so it overrides bodies set with replyAt() as
        // well. The stream ends when a write fails, as the provider then returns false.
        res.set_chunked_content_provider("application/json",
                                         [piece = _piece](size_t, httplib::DataSink& sink) {
                                             return sink.write(piece.data(), piece.size());
                                         });
        return;
    }
    auto scripted = _byPath.find(req.path);
    res.set_content(scripted != _byPath.end() ? scripted->second : _body, "application/json");
}

void RkScriptedServer::reply(const std::string& body) {
    std::lock_guard<std::mutex> lock(_mutex);
    _endless = false;
    _body = body;
}

// Leaves endless mode as it is: after replyEndlessly(), this body is served only once reply() has
// switched that mode off.
void RkScriptedServer::replyAt(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(_mutex);
    _byPath[path] = body;
}

void RkScriptedServer::replyEndlessly(const std::string& piece) {
    std::lock_guard<std::mutex> lock(_mutex);
    _endless = true;
    _piece = piece;
}

void RkScriptedServer::holdReplies(const std::string& pathPart, std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(_mutex);
    _heldPath = pathPart;
    _holdFor = delay;
}

std::string RkScriptedServer::received() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _received;
}

std::string RkScriptedServer::receivedType() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _receivedType;
}

// Matches the whole path, unlike holdReplies(), and looks it up with find() so that asking about
// an unseen path adds no entry.
int RkScriptedServer::hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _hits.find(path);
    return found == _hits.end() ? 0 : found->second;
}

size_t RkScriptedServer::requestCount() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}
