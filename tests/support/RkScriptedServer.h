#pragma once

#include <httplib.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

// A loopback server answering every POST with a scripted body, for reply
// shapes the stand-in game server never sends. A body set for a path
// (say "/simple-server_en/xmlcontent.do") answers that path; every other
// path gets the default body.
class RkScriptedServer {
public:
    RkScriptedServer() {
        _http.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(_mutex);
            _received = req.body;
            _receivedType = req.get_header_value("Content-Type");
            ++_hits[req.path];
            auto scripted = _byPath.find(req.path);
            res.set_content(scripted != _byPath.end() ? scripted->second : _body,
                            "application/json");
        });
        _port = _http.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _http.listen_after_bind(); });
        httplib::Client probe("127.0.0.1", _port);
        for (int i = 0; i < 200 && !probe.Post("/", "", "text/plain"); ++i) usleep(5000);
        std::lock_guard<std::mutex> lock(_mutex);
        _hits.clear();
    }
    ~RkScriptedServer() {
        _http.stop();
        _thread.join();
    }
    RkScriptedServer(const RkScriptedServer&) = delete;
    RkScriptedServer& operator=(const RkScriptedServer&) = delete;

    void reply(const std::string& body) {
        std::lock_guard<std::mutex> lock(_mutex);
        _body = body;
    }
    void replyAt(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(_mutex);
        _byPath[path] = body;
    }
    // The bytes and content type of the last request, as they arrived.
    std::string received() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _received;
    }
    std::string receivedType() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _receivedType;
    }
    // Requests that arrived at path.
    int hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(_mutex);
        auto found = _hits.find(path);
        return found == _hits.end() ? 0 : found->second;
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::string url() const { return baseUrl() + "/simple-server_en/send.do"; }

private:
    httplib::Server _http;
    std::thread _thread;
    std::mutex _mutex;
    std::string _body;
    std::map<std::string, std::string> _byPath;
    std::map<std::string, int> _hits;
    std::string _received;
    std::string _receivedType;
    int _port = 0;
};
