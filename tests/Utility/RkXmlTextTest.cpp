/*
 * Feeds text to a filter that keeps valid UTF-8 characters allowed in XML and puts U+FFFD in place
 * of the rest, comparing whole strings so that the number of replacements counts too.
 */
#include "Classes/Utility/RkXmlText.h"

#include <gtest/gtest.h>

namespace {

const std::string kBad = "\xEF\xBF\xBD";

TEST(RkXmlTextTest, OnlyCharactersXmlAllowsAreKept) {
    // Each rejected byte gets its own replacement: the three-byte surrogate yields three marks,
    // not one. The control-character case gives its length, 5, so that the zero byte is included.
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"plain markup", "<user nickname=\"Ace &amp; Co\"/>\n",
         "<user nickname=\"Ace &amp; Co\"/>\n"},
        {"tab, line feed, carriage return", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
         "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"Latin-1 byte", "Jos\xE9", "Jos" + kBad},
        {"lone continuation bytes", "\x80\xBF", kBad + kBad},
        {"sequence cut short", "a\xE4\xB8", "a" + kBad + kBad},
        {"overlong slash", "\xC0\xAF", kBad + kBad},
        {"surrogate", "\xED\xA0\x80", kBad + kBad + kBad},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
        {"U+FFFE", "\xEF\xBF\xBE", kBad + kBad + kBad},
        {"control characters", std::string("a\x01\x1F\0b", 5), "a" + kBad + kBad + kBad + "b"},
        {"the replacement itself", kBad, kBad},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RkXmlText::wellFormed(c.in), c.out) << c.what;
    }
}

}  // namespace
