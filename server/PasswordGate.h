#pragma once

#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct PasswordGateOptions {
    unsigned long long opsLimit = 0;
    size_t memLimit = 0;
    // Each hash takes memLimit bytes; more callers wait for a free slot.
    int maxConcurrentHashes = 4;
    // Failed logins of one account allowed in a row before it is held back.
    int freeFailures = 3;
    // The first hold lasts this long and each further failure doubles it,
    // up to the cap.
    int firstHoldSeconds = 1;
    int maxHoldSeconds = 300;
};

// Password hashing and checking outside the server's state lock, with a
// bound on how many run at once and a growing hold on an account after
// repeated failed logins. Thread-safe.
class PasswordGate {
public:
    explicit PasswordGate(PasswordGateOptions options);

    // A salted hash of pwd in the crypto_pwhash_str form; nothing when
    // hashing fails (out of memory).
    std::optional<std::string> hash(const std::string& pwd);
    bool verify(const std::string& storedHash, const std::string& pwd);
    // Hashes and checks under way at this moment.
    int running() const;

    // True while the account is held back after failed logins.
    bool isHeld(const std::string& id, std::time_t now);
    // A failed login starts or lengthens the hold; a good one ends it.
    void recordFailure(const std::string& id, std::time_t now);
    void recordSuccess(const std::string& id);

private:
    // Holds one hashing slot for its lifetime.
    class Slot {
    public:
        explicit Slot(PasswordGate& gate);
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

    private:
        PasswordGate& _gate;
    };

    struct Failures {
        int count = 0;
        std::time_t heldUntil = 0;
    };

    PasswordGateOptions _options;
    mutable std::mutex _slotMutex;
    std::condition_variable _slotFreed;
    int _hashing = 0;

    std::mutex _failureMutex;
    std::map<std::string, Failures> _failures;
};
