/*
 * Builds sprites and switches what they display. The factories that take a picture start from an
 * empty sprite and pass through a setter, and the setters all end in show(), which changes
 * texture, frame, rectangle and content size together. A null picture is accepted and leaves an
 * empty sprite.
 */
#include "engine/Sprite.h"

#include "engine/FrameCache.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return createWithInit<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->setTexture(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = create();
    if (s) s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s) s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = FrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) log("sprite: no sprite frame \"%s\"", frameName.c_str());
    // An unknown name goes on as a null frame, so the caller still gets a node to place.
    return createWithSpriteFrame(frame);
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance().addImage(file));
}

void Sprite::setTexture(Texture* texture) {
    // The null frame also drops a frame shown earlier, so spriteFrame() becomes null again.
    show(texture, nullptr);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    show(frame ? frame->getTexture() : nullptr, frame);
}

void Sprite::show(Texture* texture, SpriteFrame* frame) {
    // The texture is taken first: the old frame may be the only owner of
    // the texture that the new one shares.
    _texture = RefPtr<Texture>(texture);
    _frame = RefPtr<SpriteFrame>(frame);
    if (frame) {
        _textureRect = frame->getRect();
        // A 20 x 10 rectangle trimmed from a 32 x 32 original still makes a 32 x 32 node.
        setContentSize(frame->getOriginalSize());
    } else if (texture) {
        _textureRect = Rect(Vec2(), texture->pixelSize());
        setContentSize(texture->pixelSize());
    } else {
        _textureRect = Rect();
        setContentSize(Size());
    }
}

}  // namespace engine
