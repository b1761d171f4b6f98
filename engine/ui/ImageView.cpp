/*
 * Shows one cached texture and, while adapting to content, resizes itself to that texture's pixel
 * size on each load.
 */
#include "engine/ui/ImageView.h"

#include "engine/TextureCache.h"

namespace engine {
namespace ui {

ImageView* ImageView::create() {
    return createWithInit<ImageView>();
}

ImageView* ImageView::create(const std::string& path) {
    ImageView* v = create();
    if (v) v->loadTexture(path);
    return v;
}

ImageView::ImageView() {
    setAdaptToContent(true);
}

void ImageView::loadTexture(const std::string& path) {
    _texture = RefPtr<Texture>(TextureCache::getInstance().addImage(path));
    refreshContentSize();
}

Size ImageView::pictureSize() const {
    return _texture ? _texture->pixelSize() : Size();
}

// Only a missing texture declines to give a size; an unreadable one still reports 0 x 0, unlike in
// Button.
bool ImageView::rendererSize(Size& out) const {
    if (!_texture) return false;
    out = pictureSize();
    return true;
}

}  // namespace ui
}  // namespace engine
