/*
 * Copies the game's clock into a shared atomic each frame, so other threads can read the time
 * without touching the clock.
 */
#include "server/GameClockMirror.h"

#include <climits>

#include "engine/Os.h"
#include "engine/Scheduler.h"

GameClockMirror::GameClockMirror()
    : _seconds(std::make_shared<std::atomic<long long>>(engine::os::now())) {
    // First among the updates, so handlers of this frame see its time.
    engine::Scheduler::getInstance().scheduleUpdate(
        &_ticker, INT_MIN, [this](float) { refresh(); }, false, false);
}

GameClockMirror::~GameClockMirror() {
    // The scheduled update holds this object's address, so it must go before the object does.
    engine::Scheduler::getInstance().unscheduleUpdate(&_ticker);
}

void GameClockMirror::refresh() {
    _seconds->store(static_cast<long long>(engine::os::now()));
}

std::function<std::time_t()> GameClockMirror::reader() const {
    // The reader captures the shared pointer, not the mirror.
    std::shared_ptr<std::atomic<long long>> seconds = _seconds;
    return [seconds] { return static_cast<std::time_t>(seconds->load()); };
}
