/*
 * Feeds property-list text to the parser and checks the value tree it fills in. The first test
 * walks nested dictionaries and arrays with typed lookups, and the second checks that damaged
 * input is refused, logged under the given name and leaves the result empty.
 */
#include "engine/FramePlist.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePlist, ReadsNestedDictionaries) {
    engine::PlistValue v;
    ASSERT_TRUE(engine::parsePlist(R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{2,4},{30,40}}</string>
        <key>rotated</key><true/><key>n</key><integer>7</integer></dict></dict>
        <key>list</key><array><real>1.5</real><false/></array></dict></plist>)",
                                   "t", v));
    const engine::PlistValue* a = v.find("frames")->find("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->boolAt("rotated"));
    EXPECT_FLOAT_EQ(a->numberAt("n"), 7.f);
    // An absent key yields the caller's fallback, here -1, instead of an error.
    EXPECT_FLOAT_EQ(a->numberAt("missing", -1.f), -1.f);
    EXPECT_EQ(engine::parsePlistNumbers(a->stringAt("frame")), (std::vector<float>{2, 4, 30, 40}));
    ASSERT_EQ(v.find("list")->array.size(), 2u);
    EXPECT_FALSE(v.find("list")->array[1].boolean);
}

TEST(FramePlist, DamagedListsAreLogged) {
    // In order: no text, a cut-off document, an array as root, an unknown element, and a value
    // without a key.
    const char* bad[] = {"", "<plist><dict><key>a</key>", "<plist><array/></plist>",
                         "<plist><dict><key>a</key><blob/></dict></plist>",
                         "<plist><dict><string/></dict></plist>"};
    for (const char* xml : bad) {
        engine::LogCapture::clear();
        engine::PlistValue v;
        EXPECT_FALSE(engine::parsePlist(xml, "atlas.plist", v)) << xml;
        EXPECT_TRUE(engine::LogCapture::contains("\"atlas.plist\"")) << xml;
        EXPECT_TRUE(v.dict.empty());
    }
}

}  // namespace
