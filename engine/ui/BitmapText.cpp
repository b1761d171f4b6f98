/*
 * Measures its string and reports the result as the widget's content size, refreshed on each new
 * string.
 */
#include "engine/ui/BitmapText.h"

#include "engine/ui/TextMetrics.h"

namespace engine {
namespace ui {

BitmapText* BitmapText::create() {
    return createWithInit<BitmapText>();
}

BitmapText* BitmapText::create(const std::string& text, const std::string& fontFile) {
    BitmapText* t = create();
    if (!t) return nullptr;
    t->setFontFile(fontFile);
    t->setString(text);
    return t;
}

BitmapText::BitmapText() {
    setAdaptToContent(true);
}

void BitmapText::setString(const std::string& text) {
    _text = text;
    refreshContentSize();
}

// Measurement uses the fixed kBitmapFontSize and never the font file, so setFontFile needs no size
// refresh.
bool BitmapText::rendererSize(Size& out) const {
    TextBlock b = measureText(_text, kBitmapFontSize);
    out = Size(b.width, b.height);
    return true;
}

}  // namespace ui
}  // namespace engine
