#pragma once

#include "engine/Action.h"
#include "engine/SpriteFrame.h"

#include <functional>
#include <vector>

namespace engine {

class Sprite;

// Sprite frames shown one after the other, `delay` seconds each. The
// animation keeps its frames alive.
class FrameAnimation : public Ref {
public:
    static FrameAnimation* create(const std::vector<SpriteFrame*>& frames, float delay);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return _frames; }
    float delay() const { return _delay; }
    // One play. An animation without frames still lasts one frame time
    // (1/60 s), so a loop of it advances once per frame.
    float duration() const;

private:
    FrameAnimation(const std::vector<SpriteFrame*>& frames, float delay);
    std::vector<RefPtr<SpriteFrame>> _frames;
    float _delay;
};

// Plays a frame animation once on a sprite. The first frame shows when the
// action starts; from the first step on, the hook is called with the 1-based
// position of each frame that has gone on display, in order (a step that
// passes several frames calls it for each), never twice for one frame of one
// play. An empty animation shows nothing and calls no hook.
class FrameAnimationAction : public TimedAction {
public:
    static FrameAnimationAction* create(FrameAnimation* animation);

    void setFrameChangedCallback(std::function<void(int)> fn) { _onFrame = std::move(fn); }
    // The 0-based index of the frame on display in the current play.
    int framesShown() const { return _shown < 0 ? 0 : _shown; }
    FrameAnimation* animation() const { return _animation.get(); }

    void start(Node* target) override;
    void update(float t) override;

private:
    explicit FrameAnimationAction(FrameAnimation* animation);
    RefPtr<FrameAnimation> _animation;
    std::function<void(int)> _onFrame;
    Sprite* _sprite = nullptr;
    int _shown = -1;
    int _notified = -1;
};

}  // namespace engine
