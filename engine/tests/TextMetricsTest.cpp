/*
 * Checks how text is measured without a real font: a code point advances by half the font size and
 * a line is 1.25 times the font size high. The table covers line breaks and wrapping, and the
 * second test covers counting in UTF-8.
 */
#include "engine/ui/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

struct MetricsCase {
    const char* text;
    float fontSize;
    float wrap;
    float width;
    float height;
    size_t lines;
};

TEST(TextMetrics, AdvanceLineAndWrap) {
    // A wrap of 0 means no wrapping. For "ab\ncdef" at size 10 the wider line gives 4 * 5 = 20,
    // and two lines of 12.5 give 25.
    const MetricsCase cases[] = {
        {"", 20, 0, 0, 0, 0},
        {"back", 20, 0, 40, 25, 1},
        {"\xe5\x85\xb5\xe5\x8a\x9b", 48, 0, 48, 60, 1},  // two CJK code points
        {"ab\ncdef", 10, 0, 20, 25, 2},
        {"aa bb cc", 10, 25, 25, 25, 2},     // "aa bb" is exactly 25 wide
        {"aa bb cc", 10, 24, 10, 37.5f, 3},  // each word alone
        {"longword x", 10, 20, 40, 25, 2},   // one word wider than the width stays whole
        {"aa bb", 10, 100, 25, 12.5f, 1},
    };
    for (const auto& c : cases) {
        engine::ui::TextBlock b = engine::ui::measureText(c.text, c.fontSize, c.wrap);
        EXPECT_FLOAT_EQ(b.width, c.width) << c.text << " wrap " << c.wrap;
        EXPECT_FLOAT_EQ(b.height, c.height) << c.text << " wrap " << c.wrap;
        EXPECT_EQ(b.lines.size(), c.lines) << c.text << " wrap " << c.wrap;
    }
}

TEST(TextMetrics, CountsCodePointsNotBytes) {
    // Six bytes, in sequences of one, two and three, make three code points.
    EXPECT_EQ(engine::ui::utf8Length("a\xc3\xa9\xe5\x85\xb5"), 3u);
    EXPECT_FLOAT_EQ(engine::ui::textAdvance("abc", engine::ui::kBitmapFontSize), 30.f);
}

}  // namespace
