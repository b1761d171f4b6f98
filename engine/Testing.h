#pragma once

#include "engine/Geometry.h"

namespace engine {

class Node;
namespace ui {
class ScrollView;
}

// Helpers for tests that drive the engine (namespace testkit, so that it
// never shadows GoogleTest's ::testing inside namespace engine): fixed 1/60 s frames on the
// director's virtual clock and touches through the real dispatcher.
namespace testkit {

// The frame time of the game's fixed frames.
constexpr float kFixedFrame = 1.f / 60.f;

// Fresh engine state: the director reset (scenes released, timers, actions,
// listeners, queued work and the pool cleared, input enabled), the log
// capture cleared and muted on stdout, the clock set to `now`, the random
// source seeded with `seed`, and the caches and recorders that outlive a
// scene emptied (parsed layouts, sprite frames, textures and fixture
// sizes, the audio call log), so two runs in one process start alike.
void resetEngine(long long now = 1700000000, long seed = 1);

// Steps `n` frames of the director's frame time.
void advanceFrames(int n);
// Steps `n` frames of exactly 1/60 s, whatever frame time the director has.
void stepFixedFrames(int n);
// Steps whole frames until at least `seconds` have passed (rounded to the
// nearest frame, so 0.1 s is 6 frames at 60 per second).
void advanceSeconds(double seconds);
// Steps frames until no fade, action or queued main-thread work is left, or
// `maxSeconds` have passed. Returns whether it settled. A looping action
// (a sprite's walk cycle, a repeat-forever) never ends, so a scene that
// runs one never settles: step a fixed number of frames there instead.
bool settle(double maxSeconds = 10.0);

// A tap (began then ended) at a world point through the dispatcher.
// Returns whether the touch was claimed.
bool tapAt(const Vec2& world);
// A tap at the centre of the node's world bounding box.
bool tap(const Node* node);

// A touch held still at a world point for `seconds` of frames, then lifted
// there. Returns whether the touch was claimed.
bool longPressAt(const Vec2& world, double seconds);
// A long press at the centre of the node's world bounding box.
bool longPress(const Node* node, double seconds);

// A touch that begins at `from`, moves in `frames` even steps (one frame
// stepped after each) to `to` and is lifted there; with 0 frames it jumps
// to `to` in one move. Returns whether the touch was claimed.
bool drag(const Vec2& from, const Vec2& to, int frames);

// A tap at `mapPoint` (in the space of `map`, a node inside the scroll
// view's inner container): the view first jumps so that the point is as
// near its centre as the scroll range allows. False, with nothing
// touched, when the point still lies outside the view's viewport.
bool tapAtMapPoint(ui::ScrollView* view, const Node* map, const Vec2& mapPoint);

}  // namespace testkit
}  // namespace engine
