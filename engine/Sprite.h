#pragma once

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

#include <string>

namespace engine {

// A node showing a texture or a sprite frame. Its content size is the
// picture's real pixel size (the frame's untrimmed size); a picture that
// could not be read leaves a 0 x 0 sprite that still takes part in the tree.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null frames give an empty sprite (logged), as a missing file does.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* texture() const { return _texture.get(); }
    void setSpriteFrame(SpriteFrame* frame);
    // The frame shown last, null when the sprite shows a whole texture.
    SpriteFrame* spriteFrame() const { return _frame.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && _frame.get() == frame; }
    // The texture's path, or empty.
    std::string texturePath() const { return _texture ? _texture->getPath() : std::string(); }
    const Rect& textureRect() const { return _textureRect; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedY() const { return _flippedY; }

private:
    void show(Texture* texture, SpriteFrame* frame);
    RefPtr<Texture> _texture;
    RefPtr<SpriteFrame> _frame;
    Rect _textureRect;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
