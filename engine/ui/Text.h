#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A text widget. With auto-size on (the default) its content size is the
// measured text; with it off the size is fixed and lines wrap at spaces
// within its width.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float fontSize);
    Text();

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontSize(float size);
    float fontSize() const { return _fontSize; }
    void setFontName(const std::string& font) { _font = font; }
    const std::string& fontName() const { return _font; }
    void setTextColor(const Color3B& color) { setColor(color); }
    const Color3B& textColor() const { return color(); }
    // Auto-size is adapt-to-content for text.
    void setAutoSize(bool on) { setAdaptToContent(on); }
    bool isAutoSize() const { return isAdaptToContent(); }
    // Lines as laid out at the current size.
    std::vector<std::string> lines() const;

protected:
    bool rendererSize(Size& out) const override;

private:
    std::string _text;
    std::string _font;
    float _fontSize = 20.f;
};

}  // namespace ui
}  // namespace engine
