#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Ref.h"

namespace engine {

namespace {
// Frame times are sums of floats; this keeps 6 x (1/60) from missing 0.1.
constexpr double kEpsilon = 1e-6;

// Leaves a timer without its callable and hands that to the caller, who
// decides when it (and what it captured) dies.
std::function<void(float)> takeCallable(std::function<void(float)>& fn) {
    std::function<void(float)> taken = std::move(fn);
    fn = nullptr;
    return taken;
}
}  // namespace

struct Scheduler::TargetState {
    bool paused = false;
    std::vector<Timer*> timers;
    Timer* update = nullptr;
};

struct Scheduler::Timer {
    Ref* target = nullptr;
    TargetState* state = nullptr;
    std::string key;
    std::function<void(float)> fn;
    double interval = 0.0;
    double delay = 0.0;
    unsigned int repeat = kRepeatForever;
    unsigned int fired = 0;
    double accumulated = 0.0;  // towards the next firing
    double sinceLast = 0.0;    // handed to the callable
    bool inDelay = false;
    // The target's pause state, copied here so the pass reads the timer
    // alone.
    bool paused = false;
    bool dead = false;
    bool retainTarget = false;
    bool isUpdate = false;
    int priority = 0;
    unsigned long long addedFrame = 0;
};

// After every update of the same priority, so equal priorities keep the
// order they were scheduled in.
void Scheduler::insertByPriority(std::vector<std::unique_ptr<Timer>>& list,
                                 std::unique_ptr<Timer> timer) {
    auto at =
        std::upper_bound(list.begin(), list.end(), timer->priority,
                         [](int p, const std::unique_ptr<Timer>& t) { return p < t->priority; });
    list.insert(at, std::move(timer));
}

Scheduler& Scheduler::getInstance() {
    // Never destroyed: objects dying during static destruction still detach.
    static Scheduler* instance = new Scheduler();
    return *instance;
}

Scheduler::Scheduler() {
    Ref::setDestroyHook(&Scheduler::onRefDestroyed);
}

Scheduler::~Scheduler() {
    Ref::setDestroyHook(nullptr);
}

void Scheduler::onRefDestroyed(Ref* ref) {
    getInstance().unscheduleAllForTarget(ref);
}

Scheduler::TargetState& Scheduler::stateFor(Ref* target, bool paused) {
    auto it = _targets.find(target);
    if (it != _targets.end()) return *it->second;
    auto state = std::make_unique<TargetState>();
    state->paused = paused;
    TargetState& ref = *state;
    _targets.emplace(target, std::move(state));
    target->markScheduled();
    return ref;
}

Scheduler::Timer* Scheduler::findTimer(const Ref* target, const std::string& key) const {
    auto it = _targets.find(target);
    if (it == _targets.end()) return nullptr;
    for (Timer* t : it->second->timers) {
        if (t->key == key) return t;
    }
    return nullptr;
}

Scheduler::Timer* Scheduler::findUpdate(const Ref* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second->update;
}

void Scheduler::schedule(Ref* target, const std::string& key, std::function<void(float)> fn,
                         const Options& options) {
    if (!target || !fn) {
        log("schedule: missing target or callable for '%s'; ignored", key.c_str());
        return;
    }
    if (Timer* old = findTimer(target, key)) kill(old);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = options.interval > 0.f ? options.interval : 0.0;
    timer->delay = options.delay > 0.f ? options.delay : 0.0;
    timer->inDelay = timer->delay > 0.0;
    timer->repeat = options.repeat;
    timer->retainTarget = options.retainTarget;
    timer->addedFrame = _frame;
    TargetState& state = stateFor(target, options.paused);
    timer->state = &state;
    timer->paused = state.paused;
    state.timers.push_back(timer.get());
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) kill(t);
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, std::function<void(float)> fn,
                               bool paused, bool retainTarget) {
    if (!target || !fn) {
        log("scheduleUpdate: missing target or callable; ignored");
        return;
    }
    if (Timer* old = findUpdate(target)) kill(old);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->fn = std::move(fn);
    timer->isUpdate = true;
    timer->priority = priority;
    timer->retainTarget = retainTarget;
    timer->addedFrame = _frame;
    TargetState& state = stateFor(target, paused);
    timer->state = &state;
    timer->paused = state.paused;
    state.update = timer.get();
    insertByPriority(_ticking ? _pendingUpdates : _updates, std::move(timer));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (Timer* t = findUpdate(target)) kill(t);
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    return findUpdate(target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    TargetState& state = *it->second;
    std::vector<Timer*> timers = state.timers;
    for (Timer* t : timers) kill(t);
    if (Timer* u = findUpdate(target)) kill(u);
}

void Scheduler::kill(Timer* timer) {
    timer->dead = true;
    TargetState* state = timer->state;
    timer->state = nullptr;
    if (timer->isUpdate) {
        state->update = nullptr;
    } else {
        auto& v = state->timers;
        v.erase(std::find(v.begin(), v.end(), timer));
    }
    if (state->timers.empty() && !state->update) _targets.erase(timer->target);
    ++_deadCount;
    if (_ticking) {
        // The pass may be inside this very callable; it goes when the pass ends.
        _killedInPass.push_back(timer);
        return;
    }
    // What the callable holds goes now, as it would with the timer; the
    // callable dies last, since its captures may unschedule more.
    const std::function<void(float)> gone = takeCallable(timer->fn);
    compactIfSparse();
}

void Scheduler::setPaused(Ref* target, bool paused) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    TargetState& state = *it->second;
    state.paused = paused;
    for (Timer* t : state.timers) t->paused = paused;
    if (state.update) state.update->paused = paused;
}

void Scheduler::pauseTarget(Ref* target) {
    setPaused(target, true);
}

void Scheduler::resumeTarget(Ref* target) {
    setPaused(target, false);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second->paused;
}

void Scheduler::runTimer(Timer& t, float dt) {
    t.accumulated += dt;
    t.sinceLast += dt;
    const double threshold = t.inDelay ? t.delay : t.interval;
    if (t.accumulated + kEpsilon < threshold) return;
    const float passed = static_cast<float>(t.sinceLast);
    t.accumulated = std::min(std::max(t.accumulated - threshold, 0.0), t.interval);
    t.sinceLast = 0.0;
    t.inDelay = false;
    ++t.fired;
    // A finished timer is gone before its last call, so the call can
    // schedule the same key afresh.
    if (t.repeat != kRepeatForever && t.fired > t.repeat) kill(&t);
    invoke(t, passed);
}

// Timers stay in their lists until the end of the pass, so `t` outlives
// the call even when the call unschedules it.
void Scheduler::invoke(const Timer& t, float dt) {
    Ref* target = t.target;
    const bool retain = t.retainTarget;
    if (retain) target->retain();
    t.fn(dt);
    if (retain) target->releaseDeferred();
}

void Scheduler::tick(float dt, unsigned long long frame) {
    _frame = frame;
    _ticking = true;
    for (size_t i = 0; i < _updates.size(); ++i) {
        Timer& u = *_updates[i];
        if (u.dead || u.addedFrame == frame || u.paused) continue;
        invoke(u, dt);
    }
    // Timers created during this pass are appended and wait for the next frame.
    const size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        Timer& t = *_timers[i];
        if (t.dead || t.addedFrame == frame || t.paused) continue;
        runTimer(t, dt);
    }
    _ticking = false;
    // The callables of the timers that went during the pass go at its end;
    // they die after the lists are settled, since their captures may
    // unschedule more.
    std::vector<std::function<void(float)>> gone;
    gone.reserve(_killedInPass.size());
    for (Timer* t : _killedInPass) gone.push_back(takeCallable(t->fn));
    _killedInPass.clear();
    for (auto& u : _pendingUpdates) {
        if (u->dead) {
            --_deadCount;
        } else {
            insertByPriority(_updates, std::move(u));
        }
    }
    _pendingUpdates.clear();
    compactIfSparse();
}

// Dead entries are skipped by the pass and swept only once they are as many
// as the live ones, so each removal costs amortised constant time however
// long the lists are.
void Scheduler::compactIfSparse() {
    if (_deadCount == 0 || _deadCount * 2 < _timers.size() + _updates.size()) return;
    auto dead = [](const std::unique_ptr<Timer>& t) { return !t || t->dead; };
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), dead), _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), dead), _updates.end());
    _deadCount = 0;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& kv : _targets) n += kv.second->timers.size();
    return n;
}

size_t Scheduler::updateCount() const {
    size_t n = 0;
    for (const auto& kv : _targets) n += kv.second->update ? 1 : 0;
    return n;
}

void Scheduler::clear() {
    _targets.clear();
    _timers.clear();
    _updates.clear();
    _pendingUpdates.clear();
    _killedInPass.clear();
    _frame = 0;
    _ticking = false;
    _deadCount = 0;
}

}  // namespace engine
