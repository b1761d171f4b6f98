/*
 * Checks the frame lists and path names that animation rows give, and the substitution of numbers
 * into %d patterns. The two table tests write their own xml/animation.xml into a fresh
 * RkDataTestEnv, then read it back through RkAnimationData. The write has to come before the
 * getter, or the rows would not be there to find. The last test needs no table and calls
 * RkNumberTemplate directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/data/RkAnimationData.h"
#include "Classes/data/RkNumberTemplate.h"
#include "engine/Log.h"
#include "tests/data/RkDataTestEnv.h"

namespace {

TEST(AnimationDataTest, FramesRunBySpanAndSequence) {
    RkDataTestEnv env;
    // Sequence 0 counts up from min and sequence 1 counts down from max, both in steps of span.
    // The last two rows reach the limits of int, so that a frame count or step done in 32 bits
    // would overflow.
    env.writeAsset("xml/animation.xml", RkDataTestEnv::file(R"(
<animations>
  <item name="6" camp="10" weapon="1" min="1" max="7" span="2" sequence="0" speed="0.1"/>
  <item name="6" camp="20" weapon="1" min="1" max="7" span="2" sequence="1"/>
  <item name="6" camp="10" weapon="3" min="1" max="7" span="0" sequence="0"/>
  <item name="6" camp="10" weapon="4" min="1" max="7" sequence="1"/>
  <item name="6" camp="10" weapon="5" min="3" max="3" span="5" sequence="0"/>
  <item name="1" camp="10" weapon="402" min="1" max="4" span="-1" sequence="0"/>
  <item name="6" camp="10" weapon="6" min="9" max="2" span="1" sequence="0"/>
  <item name="6" camp="10" weapon="7" min="-2147483648" max="2147483647" span="1" sequence="0"/>
  <item name="6" camp="20" weapon="7" min="0" max="2147483647" span="1000000" sequence="1"/>
</animations>)"));
    RkAnimationData* data = RkAnimationData::getRkAnimationData();
    struct Case {
        int camp;
        int weapon;
        std::vector<int> frames;
    };
    // With span 2 between 1 and 7, counting up gives 1, 3, 5, 7 and counting down gives 7, 5, 3,
    // 1.
    const Case cases[] = {
        {10, 1, {1, 3, 5, 7}}, {20, 1, {7, 5, 3, 1}},
        {10, 3, {}},   // a span of 0 never reaches max: no frames instead of a hang
        {10, 4, {}},   // an absent span reads 0
        {10, 5, {3}},  // one frame
        {10, 6, {}},   // min above max
    };
    for (const Case& c : cases) {
        RkAnimationItem* row = data->getAnimation(6, c.camp, c.weapon);
        ASSERT_NE(row, nullptr) << c.camp << "/" << c.weapon;
        EXPECT_EQ(row->getFrames(), c.frames) << c.camp << "/" << c.weapon;
    }
    // No row is named 7, and a miss gives null rather than an empty row.
    EXPECT_EQ(data->getAnimation(7, 10, 1), nullptr);

    // A wrong bound gives the first frames only, with a log line.
    engine::LogCapture::clear();
    // From -2147483648 to 2147483647 in steps of 1 is 4294967296 frames, one more than 32 unsigned
    // bits can hold. The log line below expects that exact number.
    std::vector<int> wide = data->getAnimation(6, 10, 7)->getFrames();
    ASSERT_EQ(wide.size(), static_cast<size_t>(RkAnimationItem::kMaxFrames));
    // Spelled as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(wide.front(), -2147483647 - 1);
    EXPECT_EQ(wide.back(), -2147483647 - 1 + RkAnimationItem::kMaxFrames - 1);
    EXPECT_TRUE(
        engine::LogCapture::contains("animation 6: 4294967296 frames asked, the first 1000 kept"));
    // Stepping down by 1000000 from 2147483647 to 0 would take 2148 frames, so this row is cut at
    // 1000 too; the last one kept is 1148483647.
    std::vector<int> down = data->getAnimation(6, 20, 7)->getFrames();
    ASSERT_EQ(down.size(), 1000u);
    EXPECT_EQ(down.front(), 2147483647);
    EXPECT_EQ(down[1], 2147483647 - 1000000);
    EXPECT_EQ(down.back(), 2147483647 - 999 * 1000000);
    // Tank rows are found by the weapon number alone, here the row with weapon 402.
    ASSERT_NE(data->getTankAnimation(402), nullptr);
    EXPECT_TRUE(data->getTankAnimation(402)->getFrames().empty());  // a negative span
    EXPECT_FLOAT_EQ(data->getAnimation(6, 10, 1)->speed.get(), 0.1f);
}

TEST(AnimationDataTest, PathPatternsTakeNumbersBySubstitutionOnly) {
    RkDataTestEnv env;
    env.writeAsset("xml/animation.xml", RkDataTestEnv::file(R"(
<animations>
  <item name="1" camp="10" weapon="1" filename="animation/role_%d" png_path="role_%d_%d.png"/>
  <item name="2" camp="10" weapon="1" filename="animation/role_%s" png_path="role_%d.png"/>
</animations>)"));
    RkAnimationData* data = RkAnimationData::getRkAnimationData();
    RkAnimationItem* good = data->getAnimation(1, 10, 1);
    EXPECT_EQ(good->getFileName(3), "animation/role_3");
    EXPECT_EQ(good->getFrameName(3, 12), "role_3_12.png");
    RkAnimationItem* bad = data->getAnimation(2, 10, 1);
    // One unsupported placeholder refuses the whole pattern: the result is empty, not a partly
    // filled path.
    EXPECT_EQ(bad->getFileName(3), "");
    EXPECT_TRUE(
        engine::LogCapture::contains("animation 2: bad filename pattern animation/role_%s"));
    EXPECT_EQ(bad->getFrameName(3, 4), "role_3.png");  // a spare number is ignored
}

TEST(NumberTemplateTest, PlainSubstitutionTable) {
    struct Case {
        const char* pattern;
        std::vector<int> numbers;
        const char* out;
        bool ok;
    };
    const Case cases[] = {
        {"fighter_%d.png", {4}, "fighter_4.png", true},
        {"fighter.png", {4}, "fighter.png", true},
        {"a%db%d", {1, 2}, "a1b2", true},
        {"100%%_%d", {-3}, "100%_-3", true},
        {"x_%d_%d", {1}, "", false},  // more placeholders than numbers
        {"x_%s", {1}, "", false},
        {"x_%n", {1}, "", false},
        {"x_%", {1}, "", false},
        {"x_%5d", {1}, "", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a fill that never writes the flag fails
        // the case.
        bool ok = !c.ok;
        std::string out;
        // The length of a braced list is fixed in the source, so each count of numbers needs its
        // own call. A row must hold one or two numbers, as the other branch reads two.
        if (c.numbers.size() == 1) {
            out = RkNumberTemplate::fill(c.pattern, {c.numbers[0]}, &ok);
        } else {
            out = RkNumberTemplate::fill(c.pattern, {c.numbers[0], c.numbers[1]}, &ok);
        }
        EXPECT_EQ(out, c.out) << c.pattern;
        EXPECT_EQ(ok, c.ok) << c.pattern;
    }
}

}  // namespace
