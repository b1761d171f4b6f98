/*
 * Lays out a label and derives its content size from the text: create and both setters store their
 * values first and then call measure, which refreshes lines and size together.
 */
#include "engine/ui/TrueTypeLabel.h"

#include "engine/ui/TextMetrics.h"

namespace engine {
namespace ui {

TrueTypeLabel* TrueTypeLabel::create(const std::string& text, const std::string& fontFile,
                                     float fontSize, float fixedWidth) {
    TrueTypeLabel* l = createWithInit<TrueTypeLabel>();
    if (!l) return nullptr;
    l->_text = text;
    l->_font = fontFile;
    l->_fontSize = fontSize;
    l->_width = fixedWidth > 0.f ? fixedWidth : 0.f;
    l->measure();
    return l;
}

void TrueTypeLabel::setString(const std::string& text) {
    _text = text;
    measure();
}

void TrueTypeLabel::setFixedWidth(float width) {
    _width = width > 0.f ? width : 0.f;
    measure();
}

void TrueTypeLabel::measure() {
    TextBlock b = measureText(_text, _fontSize, _width);
    _lines = b.lines;
    // A fixed width is kept even when the longest line is narrower or a single word is wider.
    setContentSize(Size(_width > 0.f ? _width : b.width, b.height));
}

}  // namespace ui
}  // namespace engine
