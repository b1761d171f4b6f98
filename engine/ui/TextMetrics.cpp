/*
 * Computes text sizes by arithmetic on UTF-8 code points, with no font data. measureText splits at
 * '\n', passes each piece through wrapLine when a wrap width is set, then takes the widest line
 * and the line count as the block's size.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>

namespace engine {
namespace ui {

size_t utf8Length(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;  // continuation bytes belong to the previous code point
    }
    return n;
}

float textAdvance(const std::string& text, float fontSize) {
    return 0.5f * fontSize * static_cast<float>(utf8Length(text));
}

float lineHeight(float fontSize) {
    return 1.25f * fontSize;
}

namespace {

void wrapLine(const std::string& line, float fontSize, float wrapWidth,
              std::vector<std::string>& out) {
    std::string current;
    size_t pos = 0;
    // With <= a trailing space still yields a last empty word, so "ab " keeps its space and
    // measures three code points.
    while (pos <= line.size()) {
        size_t space = line.find(' ', pos);
        std::string word =
            line.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
        std::string candidate = current.empty() ? word : current + " " + word;
        // At font size 20 a code point advances 10: with width 50, "aa bb" measures exactly 50 and
        // stays, while adding " cc" gives 80 and starts a new line.
        if (!current.empty() && textAdvance(candidate, fontSize) > wrapWidth) {
            out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        if (space == std::string::npos) break;
        pos = space + 1;
    }
    out.push_back(current);
}

}  // namespace

TextBlock measureText(const std::string& text, float fontSize, float wrapWidth) {
    TextBlock block;
    // Empty text has no lines and no height, whereas "\n" yields two empty lines, 50 high at size
    // 20.
    if (text.empty()) return block;
    size_t pos = 0;
    for (;;) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (wrapWidth > 0.f) {
            wrapLine(line, fontSize, wrapWidth, block.lines);
        } else {
            block.lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    for (const auto& l : block.lines) block.width = std::max(block.width, textAdvance(l, fontSize));
    block.height = lineHeight(fontSize) * static_cast<float>(block.lines.size());
    return block;
}

}  // namespace ui
}  // namespace engine
