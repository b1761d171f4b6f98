#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A loopback server answering every POST with a scripted body, for reply
// shapes the stand-in game server never sends, down to the ones a broken
// or hostile game server might: a body of any shape, a body that never
// ends, a reply held back. A body set for a path (say
// "/simple-server_en/xmlcontent.do") answers that path; every other path
// gets the default body. Tests point the game's addresses at url().
class RkScriptedServer {
public:
    RkScriptedServer();
    ~RkScriptedServer();
    RkScriptedServer(const RkScriptedServer&) = delete;
    RkScriptedServer& operator=(const RkScriptedServer&) = delete;

    // Every later request gets this body (status 200).
    void reply(const std::string& body);
    void replyAt(const std::string& path, const std::string& body);
    // Every later request gets a 200 reply whose body streams pieces of
    // `piece` for as long as the client keeps reading.
    void replyEndlessly(const std::string& piece);
    // Requests whose path contains pathPart are answered only after delay.
    void holdReplies(const std::string& pathPart, std::chrono::milliseconds delay);

    // The bytes and content type of the last request, as they arrived.
    std::string received();
    std::string receivedType();
    // Requests that arrived at path, and in all.
    int hits(const std::string& path);
    size_t requestCount();

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // The game-message address under the base.
    std::string url() const { return baseUrl() + "/simple-server_en/send.do"; }

private:
    void answer(const httplib::Request& req, httplib::Response& res);

    httplib::Server _http;
    std::thread _thread;
    std::mutex _mutex;
    std::string _body;
    std::map<std::string, std::string> _byPath;
    std::map<std::string, int> _hits;
    size_t _requests = 0;
    std::string _received;
    std::string _receivedType;
    std::string _piece;
    bool _endless = false;
    std::string _heldPath;
    std::chrono::milliseconds _holdFor{0};
    int _port = 0;
};
