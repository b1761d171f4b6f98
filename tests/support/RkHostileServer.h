#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

// A small loopback server that answers every POST the way a broken or
// hostile game server might: a fixed body of any shape, or a body that
// never ends. Tests point the game's addresses at url().
class RkHostileServer {
public:
    RkHostileServer();
    ~RkHostileServer();
    RkHostileServer(const RkHostileServer&) = delete;
    RkHostileServer& operator=(const RkHostileServer&) = delete;

    // Every later request gets this body (status 200).
    void reply(const std::string& body);
    // Every later request gets a 200 reply whose body streams pieces of
    // `piece` for as long as the client keeps reading.
    void replyEndlessly(const std::string& piece);
    // Requests whose path contains pathPart are answered only after delay.
    void holdReplies(const std::string& pathPart, std::chrono::milliseconds delay);

    // Requests received so far.
    size_t requestCount();
    // The base address ("http://127.0.0.1:<port>").
    std::string baseUrl() const;
    // The game-message address under the base.
    std::string url() const { return baseUrl() + "/simple-server_en/send.do"; }

private:
    httplib::Server _http;
    std::thread _thread;
    std::mutex _mutex;
    std::string _body;
    std::string _piece;
    bool _endless = false;
    std::string _heldPath;
    std::chrono::milliseconds _holdFor{0};
    size_t _requests = 0;
    int _port = 0;
};
