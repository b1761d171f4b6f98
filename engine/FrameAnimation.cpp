#include "engine/FrameAnimation.h"

#include "engine/Log.h"
#include "engine/Sprite.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kEmptyAnimationTime = 1.f / 60.f;
}

FrameAnimation::FrameAnimation(const std::vector<SpriteFrame*>& frames, float delay)
    : _delay(delay < 0.f ? 0.f : delay) {
    for (SpriteFrame* f : frames) {
        if (f) _frames.emplace_back(f);
    }
}

FrameAnimation* FrameAnimation::create(const std::vector<SpriteFrame*>& frames, float delay) {
    return autoreleased(new FrameAnimation(frames, delay));
}

float FrameAnimation::duration() const {
    if (_frames.empty()) return kEmptyAnimationTime;
    return _delay * static_cast<float>(_frames.size());
}

FrameAnimationAction::FrameAnimationAction(FrameAnimation* animation)
    : TimedAction(animation ? animation->duration() : kEmptyAnimationTime), _animation(animation) {}

FrameAnimationAction* FrameAnimationAction::create(FrameAnimation* animation) {
    return autoreleased(new FrameAnimationAction(animation));
}

void FrameAnimationAction::start(Node* target) {
    TimedAction::start(target);
    _sprite = dynamic_cast<Sprite*>(target);
    if (!_sprite) log("frame animation: the target is not a sprite");
    _shown = -1;
    _notified = -1;
    // The first frame shows at once; its hook call waits for the first step
    // so that the game is never called from inside runAction.
    if (_animation && !_animation->frames().empty()) {
        _shown = 0;
        if (_sprite) _sprite->setSpriteFrame(_animation->frames().front().get());
    }
}

void FrameAnimationAction::update(float t) {
    if (!_animation || _animation->frames().empty()) return;
    const auto& frames = _animation->frames();
    int count = static_cast<int>(frames.size());
    int index = static_cast<int>(std::floor(t * static_cast<float>(count) + 1e-6f));
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    if (index != _shown) {
        _shown = index;
        if (_sprite) _sprite->setSpriteFrame(frames[static_cast<size_t>(index)].get());
    }
    // The hook may stop this action (the sprite player replaces its loop
    // from it); stop after the first call that does.
    while (_notified < _shown && !isStopped()) {
        ++_notified;
        // A copy: the hook may replace itself.
        std::function<void(int)> fn = _onFrame;
        if (fn) fn(_notified + 1);
    }
}

}  // namespace engine
