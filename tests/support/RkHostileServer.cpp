/*
 * Runs an HTTP server on its own thread and answers POST requests from settings that a test may
 * change meanwhile. The setters and the request handler meet only in the fields guarded by the
 * mutex. The constructor returns once the server is running, and the destructor stops it before
 * joining the thread.
 */
#include "tests/support/RkHostileServer.h"

RkHostileServer::RkHostileServer() {
    _http.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::chrono::milliseconds hold{0};
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (!_heldPath.empty() && req.path.find(_heldPath) != std::string::npos)
                hold = _holdFor;
        }
        // Sleeping without the mutex keeps the setters usable meanwhile. The body is chosen
        // afterwards, so a reply() made during the hold changes the held answer too.
        std::this_thread::sleep_for(hold);
        std::lock_guard<std::mutex> lock(_mutex);
        ++_requests;
        if (!_endless) {
            res.set_content(_body, "application/json");
            return;
        }
        // The provider runs after this handler has released the mutex, so it streams its own copy
        // of the piece.
        res.set_chunked_content_provider("application/json",
                                         [piece = _piece](size_t, httplib::DataSink& sink) {
                                             return sink.write(piece.data(), piece.size());
                                         });
    });
    _port = _http.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _http.listen_after_bind(); });
    while (!_http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RkHostileServer::~RkHostileServer() {
    _http.stop();
    _thread.join();
}

void RkHostileServer::reply(const std::string& body) {
    std::lock_guard<std::mutex> lock(_mutex);
    _endless = false;
    _body = body;
}

void RkHostileServer::replyEndlessly(const std::string& piece) {
    std::lock_guard<std::mutex> lock(_mutex);
    _endless = true;
    _piece = piece;
}

void RkHostileServer::holdReplies(const std::string& pathPart, std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(_mutex);
    _heldPath = pathPart;
    _holdFor = delay;
}

size_t RkHostileServer::requestCount() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

std::string RkHostileServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}
