/*
 * Shows one sprite for a set time and then ends itself. The fade runs on the sprite while the wait
 * runs on the effect, both for the same seconds, so the picture is gone just as end is called.
 */
#include "Classes/battle/effect/RkEffectsImg.h"

#include "engine/Actions.h"
#include "engine/Sprite.h"

RkEffectsImg* RkEffectsImg::create(const std::string& picture, float seconds, bool fade,
                                   const engine::Vec2& anchor) {
    RkEffectsImg* image = engine::createWithInit<RkEffectsImg>();
    if (!image) return nullptr;
    image->_picture = picture;
    image->_seconds = seconds;
    image->_fade = fade;
    image->_anchor = anchor;
    return image;
}

void RkEffectsImg::play() {
    engine::Sprite* sprite = engine::Sprite::create(_picture);
    sprite->setAnchorPoint(_anchor);
    addChild(sprite);
    if (_fade) sprite->runAction(engine::FadeAction::out(_seconds));
    runAction(
        engine::SequenceAction::create({engine::WaitAction::create(_seconds),
                                        engine::CallbackAction::create([this]() { end(); })}));
    RkEffectsBase::play();
}
