#pragma once

#include <string>

#include "engine/Geometry.h"

namespace engine {

class Scene;

// Surface attributes the game asks for; recorded only (nothing is drawn).
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// The headless stand-in for the window the game draws into: it records
// its frame size and the attributes it was created with.
struct DisplayView {
    std::string name;
    Size frameSize;
    ContextAttributes attributes;
};

enum class ResolutionPolicy {
    // Fill the frame keeping the aspect ratio; the overflow is cut.
    NoBorder,
    // Stretch both axes to the frame.
    ExactFit,
};

// The game's entry object: launch (returns whether it started), and the
// platform's background and foreground changes.
class AppHandler {
public:
    virtual ~AppHandler() = default;
    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
};

// Owns the main loop on a virtual clock. Each step(dt) is one frame:
//   1. drain the main-thread queue;
//   2. advance the scene fade (its end swaps the scenes and re-enables input);
//   3. timers and updates, then actions;
//   4. drain the release pool.
// Input is injected between frames. Nothing reads the wall clock.
class Director {
public:
    static constexpr float kDefaultFrameTime = 1.f / 60.f;
    static constexpr float kDefaultFadeTime = 0.8f;
    // Frame and design size until the game sets its own.
    static constexpr Size kDefaultSize{1139.f, 640.f};

    static Director& getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Runs one frame of `dt` seconds; returns false (and does nothing) while
    // the loop is stopped or after the end of the program.
    bool step(float dt);
    bool step() { return step(_frameTime); }
    void setFrameTime(float seconds) { _frameTime = seconds > 0.f ? seconds : kDefaultFrameTime; }
    float frameTime() const { return _frameTime; }
    // The dt handed to the last frame (0 on the first frame after a restart).
    float lastDelta() const { return _lastDelta; }
    unsigned long long frameCount() const { return _frame; }
    double totalTime() const { return _totalTime; }

    // Stopping the loop freezes time: step() returns false until restarted.
    // The first frame after a restart gets dt 0.
    void stopLoop();
    void startLoop();
    bool isLoopRunning() const { return _loopRunning; }

    // The end of the program: recorded for the host and the tests; the
    // process does not exit. HTTP requests under way are cancelled (their
    // callbacks never run), queued main-thread work is dropped and later
    // steps do nothing.
    void end();
    bool isQuitRequested() const { return _quitRequested; }

    // The first scene: no fade; it enters at once.
    void runWithScene(Scene* scene);
    // Fades through `color` over `duration` seconds. The incoming scene
    // enters now, so its timers run during the fade; the outgoing scene
    // stays the running scene until the fade ends, then exits and is
    // released. The dispatcher is disabled when the fade starts and enabled
    // again when it ends. A duration of 0 swaps at once. A replace during a
    // fade first completes the fade in progress.
    void replaceScene(Scene* scene, float duration = kDefaultFadeTime,
                      const Color3B& color = Color3B::black());
    Scene* runningScene() const { return _running; }
    bool isTransitioning() const { return _incoming != nullptr; }
    // The scene a fade is bringing in, or null.
    Scene* incomingScene() const { return _incoming; }
    // Fraction 0..1 of the fade in progress, and its colour.
    float transitionProgress() const;
    const Color3B& transitionColor() const { return _fadeColor; }

    // The device frame (window) in pixels; defaults to the design size.
    void setFrameSize(const Size& size);
    const Size& frameSize() const { return _frameSize; }
    void setDesignResolutionSize(const Size& size, ResolutionPolicy policy);
    const Size& designResolutionSize() const { return _designSize; }
    ResolutionPolicy resolutionPolicy() const { return _policy; }
    // The scene coordinate space: the design resolution.
    const Size& winSize() const { return _designSize; }
    // The part of the design space the frame shows, and where it starts.
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    // Window point (pixels, origin bottom-left) to scene coordinates, and back.
    Vec2 windowToWorld(const Vec2& window) const;
    Vec2 worldToWindow(const Vec2& world) const;

    DisplayView* displayView() { return _hasView ? &_view : nullptr; }
    // Creates the view (frame size = current frame size).
    DisplayView* createDisplayView(const std::string& name, const ContextAttributes& attributes);
    // Adopts a view made elsewhere; its frame size becomes the frame size.
    void setDisplayView(const DisplayView& view);
    void setContextAttributes(const ContextAttributes& attributes) { _attributes = attributes; }
    const ContextAttributes& contextAttributes() const { return _attributes; }

    void setAppHandler(AppHandler* handler) { _app = handler; }
    // Calls the handler's launch; false without a handler.
    bool launch();
    void enterBackground();
    void enterForeground();

    // Back to a fresh start: scenes exited, cleaned up and released, timers,
    // actions, listeners, queued work and the pool cleared, sizes, clock and
    // flags at their defaults (tests).
    void reset();

private:
    Director();
    void finishTransition(bool fromFade);
    float scaleX() const;
    float scaleY() const;

    Scene* _running = nullptr;
    Scene* _incoming = nullptr;
    float _fadeDuration = 0.f;
    double _fadeElapsed = 0.0;
    unsigned long long _fadeStartFrame = 0;
    Color3B _fadeColor = Color3B::black();

    float _frameTime = kDefaultFrameTime;
    float _lastDelta = 0.f;
    unsigned long long _frame = 0;
    double _totalTime = 0.0;
    bool _loopRunning = true;
    bool _restartPending = false;
    bool _quitRequested = false;

    Size _frameSize = kDefaultSize;
    Size _designSize = kDefaultSize;
    ResolutionPolicy _policy = ResolutionPolicy::NoBorder;

    bool _hasView = false;
    DisplayView _view;
    ContextAttributes _attributes;
    AppHandler* _app = nullptr;
};

}  // namespace engine
