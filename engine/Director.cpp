/*
 * Runs the frame loop, swaps scenes with or without a fade, and converts between window pixels and
 * design coordinates. Each scene is held by one reference, taken in runWithScene() or
 * replaceScene(), carried from _incoming to _running by finishTransition() and given up when the
 * scene is replaced or on reset(). Only step() moves the clock and the fade on, so a fade stands
 * still while the loop is stopped.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Os.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}  // namespace

Director& Director::getInstance() {
    static Director* instance = new Director();
    return *instance;
}

Director::Director() = default;

bool Director::step(float dt) {
    if (_quitRequested || !_loopRunning) return false;
    // The pending flag survives until a frame really runs, so that frame gets dt 0 however long
    // the loop was stopped.
    if (_restartPending || dt < 0.f) dt = 0.f;
    _restartPending = false;
    ++_frame;
    Scheduler::getInstance().beginFrame(_frame);
    ActionManager::getInstance().beginFrame(_frame);
    _lastDelta = dt;
    _totalTime += dt;
    os::advance(dt);

    MainThreadQueue::getInstance().drain();
    // A fade started during this frame takes its first step in the next one.
    if (_incoming && !_quitRequested && _fadeStartFrame != _frame) {
        _fadeElapsed += dt;
        if (_fadeElapsed + kEpsilon >= _fadeDuration) finishTransition(true);
    }
    // Queued work or a scene change may have called end(). The frame then skips timers and actions
    // but still drains the pool and returns true; the next step() returns false.
    if (!_quitRequested) {
        Scheduler::getInstance().tick(dt, _frame);
        ActionManager::getInstance().tick(dt, _frame);
    }
    AutoreleasePool::getInstance().drain();
    return true;
}

void Director::stopLoop() {
    _loopRunning = false;
}

void Director::startLoop() {
    if (_loopRunning) return;
    _loopRunning = true;
    _restartPending = true;
}

void Director::end() {
    _quitRequested = true;
    // Requests still under way must not answer a program that has ended.
    HttpClient::getInstance().cancelAll();
    MainThreadQueue::getInstance().clear();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("runWithScene: null scene ignored");
        return;
    }
    if (_running) {
        log("runWithScene: a scene is already running; replacing it at once");
        replaceScene(scene, 0.f);
        return;
    }
    scene->retain();
    // Set before onEnter(), so a replaceScene() made from there finds a running scene to replace.
    _running = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene, float duration, const Color3B& color) {
    if (!scene) {
        log("replaceScene: null scene ignored");
        return;
    }
    if (!_running) {
        runWithScene(scene);
        return;
    }
    if (scene == _running || scene == _incoming) {
        log("replaceScene: the scene is already shown; ignored");
        return;
    }
    // Completing the earlier fade first makes its scene the running one, so at most two scenes are
    // held at a time.
    if (_incoming) finishTransition(true);
    scene->retain();
    _incoming = scene;
    _fadeDuration = std::max(duration, 0.f);
    _fadeElapsed = 0.0;
    _fadeColor = color;
    _fadeStartFrame = _frame;
    const bool fade = _fadeDuration > 0.f;
    if (fade) EventDispatcher::getInstance().setEnabled(false);
    scene->onEnter();
    // onEnter() may itself have replaced the scene, which already finished this swap. The check
    // keeps the newer transition from being cut short.
    if (!fade && _incoming == scene) finishTransition(false);
}

void Director::finishTransition(bool fromFade) {
    Scene* outgoing = _running;
    // The reference moves along with the pointer, so no retain is needed. Both pointers change
    // before onExit(), so code called from there sees the new scene as running and no transition.
    _running = _incoming;
    _incoming = nullptr;
    _fadeElapsed = 0.0;
    if (outgoing) {
        if (outgoing->isRunning()) outgoing->onExit();
        outgoing->cleanup();
        // The release waits for the pool because the swap may have been asked for by a call-back
        // of the outgoing scene that is still on the stack.
        outgoing->releaseDeferred();
    }
    if (fromFade) EventDispatcher::getInstance().setEnabled(true);
}

float Director::transitionProgress() const {
    if (!_incoming || _fadeDuration <= 0.f) return 0.f;
    return static_cast<float>(std::min(1.0, _fadeElapsed / _fadeDuration));
}

void Director::setFrameSize(const Size& size) {
    if (size.width <= 0.f || size.height <= 0.f) {
        log("setFrameSize: %gx%g is not a size; ignored", size.width, size.height);
        return;
    }
    _frameSize = size;
    if (_hasView) _view.frameSize = size;
}

void Director::setDesignResolutionSize(const Size& size, ResolutionPolicy policy) {
    if (size.width <= 0.f || size.height <= 0.f) {
        log("setDesignResolutionSize: %gx%g is not a size; ignored", size.width, size.height);
        return;
    }
    _designSize = size;
    _policy = policy;
}

// Under NoBorder both axes use the larger ratio, so the design area covers the frame. A design of
// 800x600 in a frame of 1600x900 gives ratios 2 and 1.5, so the scale is 2 on both axes.
float Director::scaleX() const {
    const float sx = _frameSize.width / _designSize.width;
    if (_policy == ResolutionPolicy::ExactFit) return sx;
    return std::max(sx, _frameSize.height / _designSize.height);
}

float Director::scaleY() const {
    const float sy = _frameSize.height / _designSize.height;
    if (_policy == ResolutionPolicy::ExactFit) return sy;
    return std::max(sy, _frameSize.width / _designSize.width);
}

Size Director::visibleSize() const {
    if (_policy == ResolutionPolicy::ExactFit) return _designSize;
    return {_frameSize.width / scaleX(), _frameSize.height / scaleY()};
}

// Centres the visible part in the design area. With 800x600 shown in 1600x900 at scale 2, 800x450
// is visible and the origin is (0, 75), so window point (800, 450) maps to (400, 300). Under
// ExactFit the origin is (0, 0).
Vec2 Director::visibleOrigin() const {
    const Size v = visibleSize();
    return {(_designSize.width - v.width) / 2.f, (_designSize.height - v.height) / 2.f};
}

Vec2 Director::windowToWorld(const Vec2& window) const {
    const Vec2 o = visibleOrigin();
    return {o.x + window.x / scaleX(), o.y + window.y / scaleY()};
}

Vec2 Director::worldToWindow(const Vec2& world) const {
    const Vec2 o = visibleOrigin();
    return {(world.x - o.x) * scaleX(), (world.y - o.y) * scaleY()};
}

DisplayView* Director::createDisplayView(const std::string& name,
                                         const ContextAttributes& attributes) {
    _hasView = true;
    _view = DisplayView{name, _frameSize, attributes};
    _attributes = attributes;
    // The pointer is to a member that the next create, set or reset overwrites in place; callers
    // do not own it.
    return &_view;
}

void Director::setDisplayView(const DisplayView& view) {
    _hasView = true;
    _view = view;
    _attributes = view.attributes;
    // A view without a positive size leaves the current frame size alone, which keeps the scales
    // above zero.
    if (view.frameSize.width > 0.f && view.frameSize.height > 0.f) _frameSize = view.frameSize;
}

bool Director::launch() {
    if (!_app) {
        log("launch: no application handler set");
        return false;
    }
    return _app->onLaunch();
}

void Director::enterBackground() {
    if (_app) _app->onEnterBackground();
}

void Director::enterForeground() {
    if (_app) _app->onEnterForeground();
}

void Director::reset() {
    Scene* scenes[2] = {_incoming, _running};
    // Cleared first, so code run by onExit() or cleanup() finds no scene that is about to be
    // released.
    _incoming = nullptr;
    _running = nullptr;
    for (Scene* s : scenes) {
        if (!s) continue;
        if (s->isRunning()) s->onExit();
        s->cleanup();
        s->release();
    }
    EventDispatcher::getInstance().clear();
    MainThreadQueue::getInstance().clear();
    AutoreleasePool::getInstance().drain();
    ActionManager::getInstance().clear();
    Scheduler::getInstance().clear();
    // A second drain picks up whatever clearing the actions and timers put into the pool after the
    // first one.
    AutoreleasePool::getInstance().drain();

    _fadeDuration = 0.f;
    _fadeElapsed = 0.0;
    _fadeStartFrame = 0;
    _fadeColor = Color3B::black();
    _frameTime = kDefaultFrameTime;
    _lastDelta = 0.f;
    _frame = 0;
    _totalTime = 0.0;
    _loopRunning = true;
    _restartPending = false;
    _quitRequested = false;
    _frameSize = kDefaultSize;
    _designSize = kDefaultSize;
    _policy = ResolutionPolicy::NoBorder;
    _hasView = false;
    _view = DisplayView{};
    _attributes = ContextAttributes{};
    _app = nullptr;
}

}  // namespace engine
