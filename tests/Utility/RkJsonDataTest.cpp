/*
 * Compares the text that RkJsonData writes, character for character, with expected strings, and
 * checks which texts convertJson accepts. The writer cases sit in a table of small builder
 * functions, so one loop covers them and a failure names its case. They pin down an unusual output
 * order and the cut-off for nested data, which whoever reads the text may depend on. The parsing
 * tests deal with broken input and with the nesting limit.
 */
#include "Classes/Utility/RkJsonData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A flat row holding one string and one integer. The string is added first, yet the expected texts
// show the count first, because integers are written before strings.
RkJsonData tankRow(int count, const std::string& name) {
    RkJsonData row;
    row.add("name", name);
    row.add("count", count);
    return row;
}

// build is a function, so the data is made when the loop reaches the case, and what names the case
// in a failure message.
struct WriterCase {
    const char* what;
    std::function<RkJsonData()> build;
    const char* expected;
};

const WriterCase kWriterCases[] = {
    {"empty object", [] { return RkJsonData(); }, "{}"},
    {"empty array", [] { return RkJsonData(RkJsonData::Array); }, "[]"},
    {"unknown type", [] { return RkJsonData(2); }, ""},
    {"replaced key",
     [] {
         // The second add under the same key and of the same kind replaces the first value.
         RkJsonData d;
         d.add("a", 1);
         d.add("a", 2);
         return d;
     },
     "{\"a\":2}"},
    {"int and string under one key, int first",
     [] {
         // Integers and strings are kept apart, so one key can hold both and then appears twice in
         // the output.
         RkJsonData d;
         d.add("k", "text");
         d.add("k", 5);
         return d;
     },
     "{\"k\":5,\"k\":\"text\"}"},
    {"byte order of keys",
     [] {
         // Within a kind, keys are sorted by byte value, where capitals precede small letters: B
         // before a among the integers, A before b among the strings.
         RkJsonData d;
         d.add("a", 1);
         d.add("B", 2);
         d.add("b", "x");
         d.add("A", "y");
         return d;
     },
     "{\"B\":2,\"a\":1,\"A\":\"y\",\"b\":\"x\"}"},
    {"child of type 0 writes an empty array",
     [] {
         RkJsonData d;
         RkJsonData child;
         // The default type is not Array, so as a child it is written as [] and its row is lost. A
         // list has to be built with RkJsonData::Array to keep its rows.
         child.name = "list";
         child.add(tankRow(1, "t"));
         d.add(child);
         return d;
     },
     "{\"list\":[]}"},
    {"grandchildren are dropped",
     [] {
         RkJsonData d;
         RkJsonData child(RkJsonData::Array);
         child.name = "rows";
         RkJsonData row = tankRow(2, "m");
         RkJsonData deeper(RkJsonData::Array);
         deeper.name = "deep";
         deeper.add(tankRow(3, "x"));
         // This puts a named array inside a row that is itself inside a child. Output stops at the
         // integers and strings of such a row, so "deep" never appears.
         row.add(deeper);
         child.add(row);
         d.add(child);
         return d;
     },
     "{\"rows\":[{\"count\":2,\"name\":\"m\"}]}"},
    {"escaping",
     [] {
         RkJsonData d;
         d.add("s", "say \"hi\" \\ now");
         return d;
     },
     "{\"s\":\"say \\\"hi\\\" \\\\ now\"}"},
    {"battle entry",
     [] {
         RkJsonData d;
         d.add("supers", "1001");
         d.add("battle_group", "g1");
         d.add("battle_name", "b1");
         d.add("soldiers", "");
         d.add("battle_type", "1");
         RkJsonData tanks(RkJsonData::Array);
         tanks.name = "tanks";
         tanks.add(tankRow(1, "TANK_HEAVY"));
         d.add(tanks);
         return d;
     },
     "{\"battle_group\":\"g1\",\"battle_name\":\"b1\",\"battle_type\":\"1\",\"soldiers\":\"\","
     "\"supers\":\"1001\","
     "\"tanks\":[{\"count\":1,\"name\":\"TANK_HEAVY\"}]}"},
    {"top array of flat objects",
     [] {
         RkJsonData d(RkJsonData::Array);
         d.add(tankRow(1, "a"));
         d.add(tankRow(2, "b"));
         return d;
     },
     "[{\"count\":1,\"name\":\"a\"},{\"count\":2,\"name\":\"b\"}]"},
};

TEST(RkJsonDataTest, WritesExactText) {
    for (const auto& c : kWriterCases) EXPECT_EQ(c.build().toString(), c.expected) << c.what;
}

// Changing the copy must leave the original's text alone, so a copy may not share its stored
// values.
TEST(RkJsonDataTest, CopiesAreIndependent) {
    RkJsonData a;
    a.add("x", 1);
    RkJsonData b = a;
    b.add("x", 2);
    EXPECT_EQ(a.toString(), "{\"x\":1}");
    EXPECT_EQ(b.toString(), "{\"x\":2}");
}

// Text that ends too early and empty text both return false, so callers have to test the result
// before reading the document.
TEST(RkJsonDataTest, ConvertJsonReportsParseErrors) {
    rapidjson::Document document;
    ASSERT_TRUE(RkJsonData::convertJson(document, "{\"value\":[1,2]}"));
    EXPECT_EQ(document["value"].Size(), 2u);
    EXPECT_FALSE(RkJsonData::convertJson(document, "{\"value\":"));
    EXPECT_FALSE(RkJsonData::convertJson(document, ""));
}

TEST(RkJsonDataTest, ConvertJsonRefusesTextNestedBeyondTheLimit) {
    // Wraps a 0 in the given number of layers: nested(2, "[", "]") gives [[0]].
    auto nested = [](int depth, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += "0";
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // Objects and arrays count towards the same limit. Each repeat of the mixed pattern opens two
    // levels, so limit / 2 repeats still fit and one more goes past it. Brackets inside a string
    // do not count, not even after an escaped quote, which leaves the string open.
    const int limit = RkJsonData::kMaxDepth;
    struct Case {
        std::string text;
        bool parses;
    } cases[] = {
        {nested(limit, "[", "]"), true},
        {nested(limit, "{\"a\":", "}"), true},
        {nested(limit + 1, "[", "]"), false},
        {nested(limit / 2, "{\"a\":[", "]}"), true},
        {nested(limit / 2 + 1, "{\"a\":[", "]}"), false},
        // Unclosed, as a hostile reply sends it: far too deep for a
        // recursive parse on the main thread's stack.
        {std::string(300000, '['), false},
        {"{\"value\":\"" + std::string(300000, '[') + "\"}", true},
        {"[\"\\\"[[[[\"]", true},
    };
    for (const Case& c : cases) {
        rapidjson::Document document;
        // The message shows only the first 80 characters because some texts run to 300000.
        EXPECT_EQ(RkJsonData::convertJson(document, c.text), c.parses) << c.text.substr(0, 80);
    }
}

}  // namespace
