#pragma once

#include <string>
#include <vector>

namespace engine {
namespace ui {

// Headless text has no glyphs, so its size follows fixed rules: every UTF-8
// code point advances half the font size, a line is 1.25 font sizes high,
// and bitmap fonts measure as size 20.
constexpr float kBitmapFontSize = 20.f;

struct TextBlock {
    float width = 0.f;
    float height = 0.f;
    std::vector<std::string> lines;
};

size_t utf8Length(const std::string& text);
float textAdvance(const std::string& text, float fontSize);
float lineHeight(float fontSize);

// Lines split at '\n'; with a wrap width above 0 they also break at spaces
// so that no line is wider than the width unless one word alone is.
TextBlock measureText(const std::string& text, float fontSize, float wrapWidth = 0.f);

}  // namespace ui
}  // namespace engine
