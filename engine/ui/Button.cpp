/*
 * Holds cached textures for the normal, pressed and disabled looks, takes its size from the normal
 * one and picks the one to show from the widget's state.
 */
#include "engine/ui/Button.h"

#include "engine/TextureCache.h"

namespace engine {
namespace ui {

Button* Button::create() {
    return createWithInit<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled);
    return b;
}

Button::Button() {
    setTouchEnabled(true);
    setAdaptToContent(true);
}

void Button::replace(RefPtr<Texture>& slot, const std::string& path) {
    slot = RefPtr<Texture>(TextureCache::getInstance().addImage(path));
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    replace(_normal, normal);
    replace(_pressed, pressed);
    replace(_disabled, disabled);
    refreshContentSize();
}

void Button::loadTextureNormal(const std::string& path) {
    replace(_normal, path);
    refreshContentSize();
}

// No size refresh here or for the disabled picture, because rendererSize reads only the normal
// one.
void Button::loadTexturePressed(const std::string& path) {
    replace(_pressed, path);
}

void Button::loadTextureDisabled(const std::string& path) {
    replace(_disabled, path);
}

// Disabled wins over highlighted, and a state without a picture falls through: a disabled,
// highlighted button lacking a disabled picture shows the pressed one, and lacking both, the
// normal one.
Texture* Button::shownTexture() const {
    if (!isEnabled() && _disabled) return _disabled.get();
    if (isHighlighted() && _pressed) return _pressed.get();
    return _normal.get();
}

bool Button::rendererSize(Size& out) const {
    // An unreadable picture (0 x 0) leaves the button at its given size, so
    // a missing file does not make it untouchable.
    if (!_normal || _normal->isEmpty()) return false;
    out = _normal->pixelSize();
    return true;
}

}  // namespace ui
}  // namespace engine
