#pragma once

#include "engine/Geometry.h"

namespace engine {

class Node;

// Helpers for tests that drive the engine (namespace testkit, so that it
// never shadows GoogleTest's ::testing inside namespace engine): fixed 1/60 s frames on the
// director's virtual clock and taps through the real dispatcher.
namespace testkit {

// Fresh engine state: the director reset (scenes released, timers, actions,
// listeners, queued work and the pool cleared, input enabled), the log
// capture cleared and muted on stdout, the clock set to `now` and the
// random source seeded with `seed`.
void resetEngine(long long now = 1700000000, long seed = 1);

// Steps `n` frames of the director's frame time.
void advanceFrames(int n);
// Steps whole frames until at least `seconds` have passed (rounded to the
// nearest frame, so 0.1 s is 6 frames at 60 per second).
void advanceSeconds(double seconds);
// Steps frames until no fade, action or queued main-thread work is left, or
// `maxSeconds` have passed. Returns whether it settled.
bool settle(double maxSeconds = 10.0);

// A tap (began then ended) at a world point through the dispatcher.
// Returns whether the touch was claimed.
bool tapAt(const Vec2& world);
// A tap at the centre of the node's world bounding box.
bool tap(const Node* node);

}  // namespace testkit
}  // namespace engine
