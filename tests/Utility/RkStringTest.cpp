/*
 * Checks RkString's splitting, formatting and copying. Splitting comes in two forms that differ
 * only for one-character texts, so the table gives both results side by side.
 */
#include "Classes/Utility/RkString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
    const char* text;
    const char* separator;
    Pieces pieces;
    Pieces keepingShort;
};

// Empty pieces at the start or in the middle are kept, but a separator at the end adds none:
// "a,,b," gives a, an empty piece and b.
const SplitCase kSplitCases[] = {
    {"a,,b,", ",", {"a", "", "b"}, {"a", "", "b"}},
    {"a,b", ",", {"a", "b"}, {"a", "b"}},
    {"ab", ",", {"ab"}, {"ab"}},
    {"a", ",", {}, {"a"}},  // one character: none, unless kept
    {"5", ",", {}, {"5"}},
    {"", ",", {}, {}},
    {",a", ",", {"", "a"}, {"", "a"}},
    {",", ",", {}, {""}},
    {"1::2::", "::", {"1", "2"}, {"1", "2"}},
    {"x::", "::", {"x"}, {"x"}},
};

TEST(RkStringTest, SplitsAtEverySeparator) {
    for (const auto& c : kSplitCases) {
        EXPECT_EQ(RkString::getStrings(c.text, c.separator), c.pieces) << '"' << c.text << '"';
        EXPECT_EQ(RkString::getStringsKeepingShort(c.text, c.separator), c.keepingShort)
            << '"' << c.text << '"';
    }
}

TEST(RkStringTest, FormatsAndHoldsText) {
    EXPECT_EQ(RkString::FormatString("%s-%03d", "id", 7), "id-007");
    EXPECT_EQ(RkString::FormatString("%s", ""), "");
    // Far longer than a usual fixed format buffer, so a cut-off result would show.
    std::string longText(5000, 'z');
    EXPECT_EQ(RkString::FormatString("%s!", longText.c_str()), longText + "!");

    RkString text("money");
    RkString copy = text;
    copy.clear();
    EXPECT_STREQ(text.c_str(), "money");
    EXPECT_TRUE(copy.empty());
    // A copy begins with a reference count of its own instead of taking over the original's.
    EXPECT_EQ(copy.getReferenceCount(), 1u);
}

}  // namespace
