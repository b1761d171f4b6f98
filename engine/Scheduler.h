#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

// Timers and per-frame updates on the main thread, driven by the director
// once per frame.
//
// - Each frame runs the updates (by priority, then order of scheduling),
//   then the timers in the order they were created.
// - A timer or update scheduled during frame N first runs in frame N + 1.
// - A timer fires at most once per frame. It is handed the time since its
//   previous firing (or since it was scheduled); the time beyond its
//   interval is carried, capped at one interval, so a stall gives one
//   catch-up firing rather than a burst. Time is summed in double with a
//   1e-6 tolerance, so 0.1 s at 60 frames per second is exactly 6 frames.
// - Repeat r gives r + 1 firings: the first after the delay (or after one
//   interval when there is no delay), then one per interval.
// - Scheduling a key that a target already has replaces interval, repeat,
//   delay and callable and restarts its clock; it never adds a duplicate.
// - A paused target holds its timers: no time accumulates while paused.
// - Everything is safe from inside a callback, including unscheduling the
//   running timer and destroying its target: the Ref destructor detaches
//   every timer of the dying object.
// - When asked (node targets), the target is retained across the call and
//   its reference is then handed to the release pool, so its death waits
//   for the end of the frame.
class Scheduler {
public:
    static constexpr unsigned int kRepeatForever = 0xFFFFFFFFu;

    static Scheduler& getInstance();
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    struct Options {
        float interval = 0.f;
        unsigned int repeat = kRepeatForever;
        float delay = 0.f;
        // Initial pause state when the target is new to the scheduler.
        bool paused = false;
        bool retainTarget = false;
    };

    void schedule(Ref* target, const std::string& key, std::function<void(float)> fn,
                  const Options& options);
    void unschedule(Ref* target, const std::string& key);
    bool isScheduled(const Ref* target, const std::string& key) const;

    void scheduleUpdate(Ref* target, int priority, std::function<void(float)> fn, bool paused,
                        bool retainTarget);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    // Every timer and the update of the target.
    void unscheduleAllForTarget(Ref* target);

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // One frame: updates, then timers. `frame` is the director's frame number,
    // used to keep work scheduled during this frame for the next one.
    // Called by the director when frame `frame` starts, so that work added in
    // any phase of that frame (queued work, the fade's end) waits for the next.
    void beginFrame(unsigned long long frame) { _frame = frame; }
    void tick(float dt, unsigned long long frame);

    // Live timers and updates (tests, settle).
    size_t timerCount() const;
    size_t updateCount() const;

    // Drops everything without calling anything (test reset).
    void clear();

private:
    struct TargetState;
    struct Timer;

    TargetState& stateFor(Ref* target, bool paused);
    Timer* findTimer(const Ref* target, const std::string& key) const;
    Timer* findUpdate(const Ref* target) const;
    void kill(Timer* timer);
    void setPaused(Ref* target, bool paused);
    void runTimer(Timer& timer, float dt);
    static void invoke(const Timer& timer, float dt);
    void compactIfSparse();
    static void insertByPriority(std::vector<std::unique_ptr<Timer>>& list,
                                 std::unique_ptr<Timer> timer);
    static void onRefDestroyed(Ref* ref);

    std::vector<std::unique_ptr<Timer>> _updates;
    std::vector<std::unique_ptr<Timer>> _pendingUpdates;
    std::vector<std::unique_ptr<Timer>> _timers;
    std::unordered_map<const Ref*, std::unique_ptr<TargetState>> _targets;
    // Timers that went during the current pass, whose callables go at its end.
    std::vector<Timer*> _killedInPass;
    // Dead entries still in _timers and _updates.
    size_t _deadCount = 0;
    unsigned long long _frame = 0;
    bool _ticking = false;
};

}  // namespace engine
