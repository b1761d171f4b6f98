#include "engine/Testing.h"

#include <cmath>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"
#include "engine/Os.h"

namespace engine {
namespace testkit {

void resetEngine(long long now, long seed) {
    Director::getInstance().reset();
    LogCapture::setEchoToStdout(false);
    LogCapture::clear();
    os::setNow(static_cast<time_t>(now));
    os::srand48(seed);
}

void advanceFrames(int n) {
    Director& d = Director::getInstance();
    for (int i = 0; i < n; ++i) d.step();
}

void advanceSeconds(double seconds) {
    const double frame = Director::getInstance().frameTime();
    advanceFrames(static_cast<int>(std::lround(seconds / frame)));
}

bool settle(double maxSeconds) {
    Director& d = Director::getInstance();
    const double frame = d.frameTime();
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
    const Vec2 w = Director::getInstance().worldToWindow(world);
    EventDispatcher& events = EventDispatcher::getInstance();
    const bool claimed = events.touchBegan(w.x, w.y);
    events.touchEnded(w.x, w.y);
    return claimed;
}

bool tap(const Node* node) {
    if (!node) return false;
    return tapAt(node->worldBoundingBox().center());
}

}  // namespace testkit
}  // namespace engine
