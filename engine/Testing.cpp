/*
 * Drives the engine for tests through its singletons: time passes by stepping the Director, and
 * input goes through the EventDispatcher. Points arrive in world coordinates and are converted to
 * window coordinates before a touch is sent. The tap helpers all end in longPressAt, a tap being a
 * press held for 0 seconds.
 */
#include "engine/Testing.h"

#include <cmath>

#include "engine/ActionManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FrameCache.h"
#include "engine/LayoutCache.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"
#include "engine/Os.h"
#include "engine/TextureCache.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace testkit {

namespace {
int framesFor(double seconds) {
    // Rounds to the nearest frame: at 60 frames per second 0.1 s gives 6, and 0.005 s (0.3 of a
    // frame) gives 0.
    return static_cast<int>(std::lround(seconds / Director::getInstance().frameTime()));
}
}  // namespace

void resetEngine(long long now, long seed) {
    Director::getInstance().reset();
    LogCapture::setEchoToStdout(false);
    LogCapture::clear();
    os::setNow(static_cast<time_t>(now));
    os::srand48(seed);
    LayoutCache::getInstance().clear();
    FrameCache::getInstance().removeAll();
    TextureCache::getInstance().removeAllTextures();
    // The texture map is already empty here, so this just clears the sizes; called alone it also
    // drops the cached textures of those paths.
    TextureCache::getInstance().removeAllFixtureSizes();
    AudioEngine::getInstance().reset();
}

void advanceFrames(int n) {
    Director& d = Director::getInstance();
    for (int i = 0; i < n; ++i) d.step();
}

void stepFixedFrames(int n) {
    Director& d = Director::getInstance();
    for (int i = 0; i < n; ++i) d.step(kFixedFrame);
}

void advanceSeconds(double seconds) {
    advanceFrames(framesFor(seconds));
}

bool settle(double maxSeconds) {
    Director& d = Director::getInstance();
    const double frame = d.frameTime();
    // Idleness is tested before stepping, so an engine already at rest returns true without a
    // frame passing. With maxSeconds at 0 the loop is not entered and the result is false.
    for (double t = 0.0; t < maxSeconds; t += frame) {
        if (!d.isTransitioning() && ActionManager::getInstance().actionCount() == 0 &&
            MainThreadQueue::getInstance().pending() == 0) {
            return true;
        }
        if (!d.step()) return false;
    }
    return false;
}

bool tapAt(const Vec2& world) {
    return longPressAt(world, 0.0);
}

bool tap(const Node* node) {
    if (!node) return false;
    return tapAt(node->worldBoundingBox().center());
}

bool longPressAt(const Vec2& world, double seconds) {
    // Converted once, before the frames run, so the finger lifts at the same window point even if
    // the scene moved meanwhile.
    const Vec2 w = Director::getInstance().worldToWindow(world);
    EventDispatcher& events = EventDispatcher::getInstance();
    const bool claimed = events.touchBegan(w.x, w.y);
    advanceFrames(framesFor(seconds));
    events.touchEnded(w.x, w.y);
    return claimed;
}

bool longPress(const Node* node, double seconds) {
    if (!node) return false;
    return longPressAt(node->worldBoundingBox().center(), seconds);
}

bool drag(const Vec2& from, const Vec2& to, int frames) {
    Director& d = Director::getInstance();
    EventDispatcher& events = EventDispatcher::getInstance();
    const Vec2 start = d.worldToWindow(from);
    const Vec2 end = d.worldToWindow(to);
    const bool claimed = events.touchBegan(start.x, start.y);
    // Zero or negative frames become one move with t = 1 and no director step; 4 frames give t =
    // 0.25, 0.5, 0.75 and 1.
    const int steps = frames > 0 ? frames : 1;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        events.touchMoved(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t);
        if (frames > 0) d.step();
    }
    events.touchEnded(end.x, end.y);
    return claimed;
}

bool tapAtMapPoint(ui::ScrollView* view, const Node* map, const Vec2& mapPoint) {
    if (!view || !map) return false;
    const Size& size = view->contentSize();
    const Vec2 centre(size.width / 2.f, size.height / 2.f);
    const Vec2 seen = view->convertToNodeSpace(map->convertToWorldSpace(mapPoint));
    // Shifts the container by the point's distance from the centre: in a view 400 wide, a point
    // seen at x = 500 moves it by 200 - 500 = -300.
    view->setInnerContainerPosition(view->innerContainerPosition() + (centre - seen));
    // Converted again because the container has moved, perhaps by less than asked at the edge of
    // the scroll range.
    const Vec2 world = map->convertToWorldSpace(mapPoint);
    const Vec2 inView = view->convertToNodeSpace(world);
    if (inView.x < 0.f || inView.y < 0.f || inView.x > size.width || inView.y > size.height) {
        log("tapAtMapPoint: (%g, %g) lies outside the view", mapPoint.x, mapPoint.y);
        return false;
    }
    return tapAt(world);
}

}  // namespace testkit
}  // namespace engine
