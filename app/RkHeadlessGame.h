#pragma once

#include <memory>
#include <string>

namespace engine {
class TempDir;
}

// What one run of the headless game is given.
struct RkHeadlessOptions {
    // The game server's base address ("http://host:port"); empty starts the
    // stand-in server in-process on a free loopback port.
    std::string serverUrl;
    // Where the in-process server keeps its accounts; empty keeps them in
    // memory for this run only.
    std::string serverStateDir;
    // The record new players of the in-process server start from (a JSON
    // object); empty takes the stand-in server's own template.
    std::string playerTemplatePath;
    // The player's script; empty plays the built-in first session.
    std::string scriptPath;
    // New players of the in-process server start with the tutorial on, and
    // the built-in first session follows it; false keeps it off (a server
    // given with --server must then keep it off too) and plays the session
    // without it.
    bool tutorial = true;
    // The game's writable directory; empty makes a fresh temporary one,
    // removed at the end.
    std::string stateDir;
    // The asset root (layouts, data files).
    std::string resDir;
    // Wall-clock limit of the waits of one script step, in seconds.
    double waitLimitSeconds = 20.0;
    // Game-time limit of each wait for something to happen, in seconds.
    double gameLimitSeconds = 600.0;
    // Print the trace (stdout) and the engine's log lines (stdout).
    bool trace = true;
    bool engineLog = false;
};

// The real application on the engine layer, played from a script against a
// game server, with a readable trace. run() gives the process exit code:
// 0 the script ran to its end, 1 the road broke (the reason is on stderr),
// 2 the run could not be set up (options, files, server).
class RkHeadlessGame {
public:
    explicit RkHeadlessGame(RkHeadlessOptions options);
    ~RkHeadlessGame();
    RkHeadlessGame(const RkHeadlessGame&) = delete;
    RkHeadlessGame& operator=(const RkHeadlessGame&) = delete;

    int run();

private:
    bool prepareState(std::string& error);
    bool loadScript(std::string& source, std::string& origin, std::string& error) const;

    RkHeadlessOptions _options;
    std::string _writable;
    // The fresh writable directory made when none was given; it goes with
    // the game.
    std::unique_ptr<engine::TempDir> _scratch;
};
