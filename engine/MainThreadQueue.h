#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread (HTTP completions, calls
// from the platform side). The director drains it once at the start of
// every frame; work posted while draining waits for the next frame.
class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    void post(std::function<void()> work);
    void drain();
    size_t pending() const;
    // Drops queued work without running it (end of program).
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _items;
};

}  // namespace engine
