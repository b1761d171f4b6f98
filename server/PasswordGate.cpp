/*
 * Runs password hashing under a limit of concurrent jobs and tracks failed logins per account.
 * hash() and verify() each take a Slot, which blocks until one is free and gives it back on every
 * way out. The failure table has a mutex of its own, so isHeld() does not wait behind running
 * hashes.
 */
#include "server/PasswordGate.h"

#include <sodium.h>

#include <algorithm>

#include "engine/Log.h"

PasswordGate::PasswordGate(PasswordGateOptions options) : _options(options) {
    // With zero slots the wait in Slot would never end.
    _options.maxConcurrentHashes = std::max(1, _options.maxConcurrentHashes);
}

PasswordGate::Slot::Slot(PasswordGate& gate) : _gate(gate) {
    std::unique_lock<std::mutex> lock(_gate._slotMutex);
    _gate._slotFreed.wait(lock,
                          [this] { return _gate._hashing < _gate._options.maxConcurrentHashes; });
    ++_gate._hashing;
}

PasswordGate::Slot::~Slot() {
    {
        std::lock_guard<std::mutex> lock(_gate._slotMutex);
        --_gate._hashing;
    }
    // Notified after unlocking, so the woken caller need not wait for this thread to let go of the
    // mutex; one freed slot serves one waiter.
    _gate._slotFreed.notify_one();
}

std::optional<std::string> PasswordGate::hash(const std::string& pwd) {
    char hashed[crypto_pwhash_STRBYTES];
    Slot slot(*this);
    if (crypto_pwhash_str(hashed, pwd.data(), pwd.size(), _options.opsLimit, _options.memLimit) !=
        0) {
        engine::log("server: password hashing failed (out of memory)");
        return std::nullopt;
    }
    return std::string(hashed);
}

bool PasswordGate::verify(const std::string& storedHash, const std::string& pwd) {
    Slot slot(*this);
    return crypto_pwhash_str_verify(storedHash.c_str(), pwd.data(), pwd.size()) == 0;
}

int PasswordGate::running() const {
    std::lock_guard<std::mutex> lock(_slotMutex);
    return _hashing;
}

bool PasswordGate::isHeld(const std::string& id, std::time_t now) {
    std::lock_guard<std::mutex> lock(_failureMutex);
    auto it = _failures.find(id);
    return it != _failures.end() && now < it->second.heldUntil;
}

// With the default options failures 1 to 3 are free, the 4th holds for 1 s, the 5th for 2 s, the
// 6th for 4 s, the 12th for 256 s, and from the 13th on it is 300 s. An expired hold does not
// reset the count; recordSuccess() does.
void PasswordGate::recordFailure(const std::string& id, std::time_t now) {
    std::lock_guard<std::mutex> lock(_failureMutex);
    Failures& failures = _failures[id];
    ++failures.count;
    const int beyond = failures.count - _options.freeFailures;
    if (beyond <= 0) return;
    long long hold = _options.firstHoldSeconds;
    for (int i = 1; i < beyond && hold < _options.maxHoldSeconds; ++i) hold *= 2;
    failures.heldUntil = now + std::min<long long>(hold, _options.maxHoldSeconds);
    engine::log("server: %d failed logins in a row for one account; held for %lld s",
                failures.count, std::min<long long>(hold, _options.maxHoldSeconds));
}

void PasswordGate::recordSuccess(const std::string& id) {
    std::lock_guard<std::mutex> lock(_failureMutex);
    _failures.erase(id);
}
