#include "engine/SpriteFrame.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize)
    : _texture(texture),
      _rect(rect),
      _rotated(rotated),
      _offset(offset),
      _originalSize(originalSize) {
    // Atlases give the rectangle in the frame's own orientation, so an
    // untrimmed frame is exactly as large as its rectangle.
    if (_originalSize.width <= 0.f || _originalSize.height <= 0.f) _originalSize = rect.size;
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    return autoreleased(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

}  // namespace engine
