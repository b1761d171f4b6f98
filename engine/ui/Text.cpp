/*
 * Keeps a text widget's content size in step with its string and font size: both setters re-run
 * the measurement, which counts while auto-size is on.
 */
#include "engine/ui/Text.h"

#include "engine/ui/TextMetrics.h"

namespace engine {
namespace ui {

Text* Text::create() {
    return createWithInit<Text>();
}

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->setFontName(font);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

Text::Text() {
    setAdaptToContent(true);
}

void Text::setString(const std::string& text) {
    _text = text;
    refreshContentSize();
}

void Text::setFontSize(float size) {
    _fontSize = size;
    refreshContentSize();
}

bool Text::rendererSize(Size& out) const {
    // No wrap width is passed, so auto-sized text breaks at '\n' alone; its width has to come from
    // the text, not from the current size.
    TextBlock b = measureText(_text, _fontSize);
    out = Size(b.width, b.height);
    return true;
}

std::vector<std::string> Text::lines() const {
    return measureText(_text, _fontSize, isAutoSize() ? 0.f : contentSize().width).lines;
}

}  // namespace ui
}  // namespace engine
