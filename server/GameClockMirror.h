#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>

#include "engine/Ref.h"

// The game's clock for a server that runs in the game's own process. The
// game's clock belongs to the main thread, so the server never reads it:
// it reads a copy that the main thread refreshes at every frame, and so
// follows simulated time as the game's requests do.
class GameClockMirror {
public:
    // Copies the clock now and then once per frame, from the scheduler.
    GameClockMirror();
    ~GameClockMirror();
    GameClockMirror(const GameClockMirror&) = delete;
    GameClockMirror& operator=(const GameClockMirror&) = delete;

    // Main thread only: copies the game's clock.
    void refresh();
    // A clock that any thread may call, for GameServerOptions; it stays
    // valid after the mirror is gone (frozen at the last copy).
    std::function<std::time_t()> reader() const;

private:
    // The scheduler keys per-frame updates by object; this one is only that
    // key and is never retained.
    class Ticker : public engine::Ref {};

    std::shared_ptr<std::atomic<long long>> _seconds;
    Ticker _ticker;
};
