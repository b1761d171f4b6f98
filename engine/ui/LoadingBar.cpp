#include "engine/ui/LoadingBar.h"

#include "engine/TextureCache.h"

namespace engine {
namespace ui {

LoadingBar* LoadingBar::create() {
    return createWithInit<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& picture, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(picture);
    // A bar made in code starts at its picture's size.
    if (bar->_texture) bar->setContentSize(bar->_texture->pixelSize());
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::setPercent(float percent) {
    // NaN (a 0/0 from game data) reads as empty.
    _percent = !(percent > 0.f) ? 0.f : (percent > 100.f ? 100.f : percent);
}

void LoadingBar::loadTexture(const std::string& picture) {
    _texture = RefPtr<Texture>(TextureCache::getInstance().addImage(picture));
}

}  // namespace ui
}  // namespace engine
