#pragma once

#include "engine/Texture.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A button with up to three pictures (normal, pressed, disabled) and a
// title. With a readable normal picture it takes that picture's size;
// without one it keeps the size it is given (the image-less touch area). Touch is on from
// the start.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = std::string(),
                          const std::string& disabled = std::string());
    Button();

    // Empty paths leave that picture unset; loading again replaces them.
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);
    Texture* normalTexture() const { return _normal.get(); }
    Texture* pressedTexture() const { return _pressed.get(); }
    Texture* disabledTexture() const { return _disabled.get(); }
    // The picture on display for the current state (may be null).
    Texture* shownTexture() const;

    void setTitleText(const std::string& text) { _title = text; }
    const std::string& titleText() const { return _title; }
    void setTitleFontSize(float size) { _titleFontSize = size; }
    float titleFontSize() const { return _titleFontSize; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& titleColor() const { return _titleColor; }

protected:
    bool rendererSize(Size& out) const override;

private:
    static void replace(RefPtr<Texture>& slot, const std::string& path);
    RefPtr<Texture> _normal;
    RefPtr<Texture> _pressed;
    RefPtr<Texture> _disabled;
    std::string _title;
    float _titleFontSize = 20.f;
    Color3B _titleColor;
};

}  // namespace ui
}  // namespace engine
