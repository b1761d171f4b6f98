/*
 * Checks the game's helpers for random draws, input validation, text and number conversion, sound,
 * picture fitting, icon lookup and touch tips. Clock, generator and sound switches are
 * process-wide sources that tests swap for scripted ones, so the expected results are exact values
 * instead of ranges. Tests that depend on configuration or pictures write small files first and
 * then call the helper that reads them. Since a swapped source outlives the test that set it, the
 * fixtures put it back in their teardown; otherwise later tests would run on a leftover clock,
 * generator or switch.
 */
#include "Classes/Utility/RkUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Utility/RkRandomSource.h"
#include "Classes/Utility/RkTimeSource.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/framework/RkWidgetPromptTip.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "tests/data/RkDataBaseTestDir.h"

namespace {

constexpr time_t kNow = 1700000000;

// A fixed clock and a scripted generator that records its seeds.
class RandomTest : public ::testing::Test {
protected:
    // The reset comes first because RkUtility keeps state between draws: getRandom's modulus grows
    // with each call. Without it the remainders expected below would depend on which tests ran
    // before.
    void SetUp() override {
        RkUtility::resetRandom();
        RkTimeSource::set([] { return kNow; });
        RkRandomSource::set([this](long seed) { seeds.push_back(seed); },
                            [this] {
                                // Scripted draws are taken from the front, and 0 is returned once
                                // they run out, so an unplanned extra draw yields a low value
                                // instead of reading an empty deque.
                                long v = draws.empty() ? 0 : draws.front();
                                if (!draws.empty()) draws.pop_front();
                                return v;
                            });
    }
    // Both generator lambdas capture the fixture, so the source has to let go of them before the
    // fixture is destroyed.
    void TearDown() override {
        RkTimeSource::set(nullptr);
        RkRandomSource::set(nullptr, nullptr);
        RkUtility::resetRandom();
    }
    std::deque<long> draws;
    std::vector<long> seeds;
};

TEST_F(RandomTest, DrawsStayWithinBothBounds) {
    // A draw becomes the lower bound plus the draw modulo the number of values. With bounds 1 and
    // 10000000, the draw 9999999 gives 1 + 9999999, the upper bound itself. With equal bounds the
    // modulus is 1, so 123456789 leaves 0 and the result is 5.
    draws = {0, 9999999, 123456789, 7};
    EXPECT_EQ(RkUtility::random(1, 10000000), 1);
    EXPECT_EQ(RkUtility::random(1, 10000000), 10000000);
    EXPECT_EQ(RkUtility::random(5, 5), 5);
    EXPECT_EQ(RkUtility::random(1, 0), 1);  // bounds swapped: 7 mod 2
    // Drawing never reseeds: only a seed decides what follows it.
    EXPECT_TRUE(seeds.empty());
}

TEST_F(RandomTest, GetRandomCountsUpFromNow) {
    // Three equal draws make the growing modulus visible: kNow + 5 leaves 5 when divided by kNow,
    // 4 by kNow + 1 and 3 by kNow + 2.
    draws = {kNow + 5, kNow + 5, kNow + 5};
    EXPECT_EQ(RkUtility::getRandom(), 5);  // modulo now
    EXPECT_EQ(RkUtility::getRandom(), 4);  // modulo now + 1
    EXPECT_EQ(RkUtility::getRandom(), 3);
}

TEST_F(RandomTest, RealGeneratorCoversTheRange) {
    // Null callbacks bring back the real generator. Two thousand draws from three values leave
    // practically no chance of missing 1 or 3, so a failure points to the range arithmetic and not
    // to bad luck.
    RkRandomSource::set(nullptr, nullptr);
    bool low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
        int v = RkUtility::random(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        low |= v == 1;
        high |= v == 3;
    }
    EXPECT_TRUE(low && high);
    // With the clock at 0 the first modulus would be 0, and an integer remainder by zero is
    // undefined in C++, so getRandom must treat this case apart.
    RkTimeSource::set([] { return time_t(0); });  // no modulus: still a draw
    EXPECT_GE(RkUtility::getRandom(), 0);
}

// The engine's generator behind the game's draws, seeded as the
// application and a battle seed it.
class SeededRandomTest : public ::testing::Test {
protected:
    void TearDown() override {
        RkTimeSource::set(nullptr);
        RkUtility::resetRandom();
    }
    // The clock is set before seeding, so a seed that mixed in the time would show up as different
    // draws when only the clock changes. Both bounds can be drawn, which makes 101 possible
    // values.
    static std::vector<int> drawsAfterSeed(long seed, time_t clock, int count) {
        RkTimeSource::set([clock] { return clock; });
        RkRandomSource::seed(seed);
        std::vector<int> out(static_cast<size_t>(count));
        for (int& v : out) v = RkUtility::random(0, 100);
        return out;
    }
};

TEST_F(SeededRandomTest, SameSeedGivesTheSameDrawsAtAnyTime) {
    constexpr int kDraws = 100000;
    const std::vector<int> first = drawsAfterSeed(4711, kNow, kDraws);
    EXPECT_EQ(drawsAfterSeed(4711, kNow, kDraws), first);
    // A battle replayed later in the day draws the same.
    EXPECT_EQ(drawsAfterSeed(4711, kNow + 3601, kDraws), first);
    // A generator that ignored its seed would pass the two checks above; this one rules that out.
    EXPECT_NE(drawsAfterSeed(4712, kNow, kDraws), first);
}

TEST_F(SeededRandomTest, SeedingRepeatsGetRandomAfterEarlierDraws) {
    RkTimeSource::set([] { return kNow; });
    auto run = [](long seed) {
        // seedRandom has to restart more than the generator. Seeding the generator alone would
        // repeat the raw draws, but getRandom's modulus would begin the second run 1000 higher and
        // the remainders could differ.
        RkUtility::seedRandom(seed);
        std::vector<long> out;
        for (int i = 0; i < 1000; ++i) {
            out.push_back(RkUtility::getRandom());
            out.push_back(RkUtility::random(0, 100));
        }
        return out;
    };
    const std::vector<long> first = run(99);
    // The second battle of a session starts after the first one's draws.
    EXPECT_EQ(run(99), first);
}

// A cycle of period p that starts at s repeats the window of draws at s
// at s + p. Windows of 24 draws of 101 values do not repeat by chance, so
// a repeated window among 1,100,000 draws shows a cycle shorter than
// 10^6 that starts in the first 100,000 draws.
TEST_F(SeededRandomTest, NoShortCycleAtAnyClockValue) {
    constexpr int kDraws = 1100000;
    constexpr int kWindow = 24;
    std::vector<time_t> clocks = {0, 1, 7, 1000, kNow, kNow + 1, 2147483647};
    uint64_t pick = 88172645463325252ULL;
    // Xorshift steps from a fixed start add nine clock values to the seven chosen ones, so the
    // sixteen are varied but the same on each run.
    while (clocks.size() < 16) {
        pick ^= pick << 13;
        pick ^= pick >> 7;
        pick ^= pick << 17;
        clocks.push_back(static_cast<time_t>(pick % 2000000000ULL));
    }
    for (time_t clock : clocks) {
        RkTimeSource::set([clock] { return clock; });
        // Order matters: the clock is set first, then the state left by the previous round is
        // cleared, and only then does the clock supply the seed.
        RkUtility::resetRandom();
        RkRandomSource::seedFromClock();
        std::vector<int> draws(kDraws);
        for (int& v : draws) v = RkUtility::random(0, 100);
        // A rolling polynomial hash of each window (mod 2^64).
        constexpr uint64_t kBase = 1000003ULL;
        // The weight of the oldest draw in a full window: kBase to the power 23, since that draw
        // has been multiplied once for each of the 23 that followed it.
        uint64_t top = 1;
        for (int k = 1; k < kWindow; ++k) top *= kBase;
        std::vector<uint64_t> windows;
        windows.reserve(kDraws - kWindow + 1);
        uint64_t h = 0;
        for (size_t i = 0; i < draws.size(); ++i) {
            // From i = 24 on, the draw 24 places back is taken out before the new one is added, so
            // h covers exactly one window. The subtraction may wrap, which is fine because
            // unsigned arithmetic is modulo 2^64 throughout. The + 1 makes a draw of 0 count too
            // and must be the same in both lines.
            if (i >= kWindow) h -= static_cast<uint64_t>(draws[i - kWindow] + 1) * top;
            h = h * kBase + static_cast<uint64_t>(draws[i] + 1);
            // The first full window ends at index 23, which gives 1,099,977 hashes and matches the
            // reserved size.
            if (i + 1 >= kWindow) windows.push_back(h);
        }
        // Sorting puts equal hashes side by side, so a single pass finds a repeat without
        // comparing each pair of windows.
        std::sort(windows.begin(), windows.end());
        EXPECT_EQ(std::adjacent_find(windows.begin(), windows.end()), windows.end())
            << "a window of draws repeats at clock " << clock;
    }
}

struct GridCase {
    int count, minimum, perRow, expected;
};

TEST(RkUtilityTest, ScrollViewFullCount) {
    // The count is raised to the minimum and rounded up to whole rows: 7 in rows of 3 gives 9, 4
    // with a minimum of 6 gives 6, and 15 in rows of 7 gives 21. A row length of 0 cannot be
    // divided by, so 5 with a minimum of 6 simply gives 6.
    const GridCase cases[] = {{7, 6, 3, 9}, {4, 6, 3, 6}, {8, 14, 7, 14},  {15, 14, 7, 21},
                              {3, 0, 3, 3}, {0, 0, 3, 0}, {13, 12, 3, 15}, {5, 6, 0, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(RkUtility::getScrollViewFullCount(c.count, c.minimum, c.perRow), c.expected)
            << c.count << "," << c.minimum << "," << c.perRow;
    }
}

struct NameCase {
    std::string name;
    bool valid;
};

TEST(RkUtilityTest, UserNameMustMatchWhole) {
    // Six to fifteen letters, digits or underscores pass, and the limits are tested from both
    // sides with 5, 6, 15 and 16 characters. The last name is built with an explicit length so
    // that the zero byte and the text behind it stay in the string; a check that stopped at the
    // zero byte would see a valid "abcdef".
    const NameCase cases[] = {
        {"abcde", false},
        {"abcdef", true},
        {"Ab_12345", true},
        {std::string(15, 'a'), true},
        {std::string(16, 'a'), false},
        {"ab cdefgh", false},
        {"x&type=1abcdef", false},
        {"", false},
        {std::string("abcdef\0&x", 9), false},
    };
    for (const auto& c : cases) EXPECT_EQ(RkUtility::isUserNameValid(c.name), c.valid) << c.name;
}

// A password needs a run of six allowed characters somewhere; length and
// other characters do not matter, since only its hash is sent.
TEST(RkUtilityTest, PasswordNeedsARunOfSixAllowedCharacters) {
    // "abc-def" has six allowed characters but only in runs of three, so it fails, while
    // "Kestrel-42!" passes on its first seven. In the last case the search must go on past the
    // zero byte to find the six letters "defghi". The accented case is split into two literals
    // because "abc" would otherwise be read as more hex digits of the last escape.
    const NameCase cases[] = {
        {"Kestrel-42!", true},
        {"abc-def", false},
        {"pass word1", false},
        {"my secret_1 phrase", true},
        {std::string(40, 'a'), true},
        {"#abcdef", true},
        {"abcde", false},
        {"", false},
        {"\xc3\xa9\xc3\xa9\xc3\xa9"
         "abc",
         false},
        {std::string("abc\0defghi", 10), true},
    };
    for (const auto& c : cases) EXPECT_EQ(RkUtility::isPasswordValid(c.name), c.valid) << c.name;
}

TEST(RkUtilityTest, AmountsStayWithinTheIntRange) {
    EXPECT_EQ(RkUtility::addClamped(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(RkUtility::addClamped(INT_MIN, -1), INT_MIN);
    // The exact sum is -1 and fits, so opposite extremes must not be clamped.
    EXPECT_EQ(RkUtility::addClamped(INT_MAX, INT_MIN), -1);
    EXPECT_EQ(RkUtility::addClamped(2, 3), 5);
    // Negating INT_MIN overflows an int, so the subtraction cannot be written as adding the
    // negated value; the exact result 2147483648 is clamped to INT_MAX.
    EXPECT_EQ(RkUtility::subClamped(0, INT_MIN), INT_MAX);
    EXPECT_EQ(RkUtility::subClamped(INT_MIN, 1), INT_MIN);
    EXPECT_EQ(RkUtility::subClamped(7, 9), -2);
    EXPECT_EQ(RkUtility::clampToInt(4e9), INT_MAX);
    EXPECT_EQ(RkUtility::clampToInt(-4e9), INT_MIN);
    // NaN fails both range comparisons and converting it to int is undefined, so it needs its own
    // answer, 0. Fractions are cut towards zero, which turns -2.7 into -2 and not -3.
    EXPECT_EQ(RkUtility::clampToInt(std::nan("")), 0);
    EXPECT_EQ(RkUtility::clampToInt(-2.7), -2);
}

TEST(RkUtilityTest, SmallTextHelpers) {
    EXPECT_FLOAT_EQ(RkUtility::getPos("12.5,-3", ",").x, 12.5f);
    EXPECT_FLOAT_EQ(RkUtility::getPos("12.5,-3", ",").y, -3.f);
    // Without the separator the text does not count as a position, so x is 0 although a number
    // stands there.
    EXPECT_FLOAT_EQ(RkUtility::getPos("12", ",").x, 0.f);
    EXPECT_EQ(RkUtility::convert<int>("  42abc"), 42);
    EXPECT_EQ(RkUtility::convert<int>("abc"), 0);
    EXPECT_FLOAT_EQ(RkUtility::convert<float>(" 1.5e1x"), 15.f);
    // Points are compared by the whole part of each coordinate. 1.9 and 1.1 both become 1 and
    // match, while 1.9 and 2.0 differ although they lie closer together.
    EXPECT_TRUE(RkUtility::pointEqual({1.9f, -2.2f}, {1.1f, -2.9f}));
    EXPECT_FALSE(RkUtility::pointEqual({1.9f, 2.f}, {2.0f, 2.f}));
    // Only the first occurrence is replaced. An empty search text leaves the input as it is.
    EXPECT_EQ(RkUtility::replace("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(RkUtility::replace("abc", "x", "+"), "abc");
    EXPECT_EQ(RkUtility::replace("abc", "", "+"), "abc");
    EXPECT_TRUE(RkUtility::stringStartWith("tank_heavy", "tank"));
    EXPECT_FALSE(RkUtility::stringStartWith("tan", "tank"));
    EXPECT_TRUE(RkUtility::stringEqual("a", "a"));
    EXPECT_EQ(RkUtility::getSoldierDeptName(3), "Group 3");
}

class RkUtilityTextTest : public RkDataBaseTestDir {
protected:
    // A test's generator may refer to a deque local to that test, which is gone by now, so the
    // source is cleared before anything else can draw from it.
    void TearDown() override {
        RkTimeSource::set(nullptr);
        RkRandomSource::set(nullptr, nullptr);
        RkDataBaseTestDir::TearDown();
    }
    void writeConfig(const std::string& rows) {
        writeAsset("xml/config.xml", "<config><strings>" + rows + "</strings></config>");
    }
};

struct NumeralCase {
    int n;
    const char* text;
};

TEST_F(RkUtilityTextTest, NumeralsFromTheTextTable) {
    writeConfig("<s name=\"NUMBERS\" value=\"one,two,three,four,five,six,seven,eight,nine,ten\"/>");
    // Numbers from 1 to 99 are built from the ten words. 21 becomes "two", "ten", "one"; from 10
    // to 19 the leading "one" is left out, so 11 is "tenone"; and 20 ends after "ten". Outside
    // that range the text is empty.
    const NumeralCase cases[] = {{0, ""},        {1, "one"},        {9, "nine"},
                                 {10, "ten"},    {11, "tenone"},    {19, "tennine"},
                                 {20, "twoten"}, {21, "twotenone"}, {99, "ninetennine"},
                                 {100, ""},      {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(RkUtility::getCNNumber(c.n), c.text) << c.n;
}

TEST_F(RkUtilityTextTest, NumeralsWithoutTenWordsGiveDigits) {
    for (const char* rows : {"", "<s name=\"NUMBERS\" value=\"one,two\"/>"}) {
        // The loaded configuration is dropped on each round so that the lookup reads the rows
        // written next and not those of the round before.
        RkConfigData::destroyRkConfigData();
        writeConfig(rows);
        EXPECT_EQ(RkUtility::getCNNumber(21), "21");
        EXPECT_EQ(RkUtility::getCNNumber(0), "");
    }
}

TEST_F(RkUtilityTextTest, RandomNamesTakeThreeByteCharacters) {
    // Names are cut every three bytes, so "AAABBB" holds two characters and "xxxyyyzzz" three.
    writeConfig(
        "<s name=\"ONE_NAMES\" value=\"AAABBB\"/><s name=\"TWO_NAMES\" value=\"xxxyyyzzz\"/>");
    RkTimeSource::set([] { return kNow; });
    // The second of ONE_NAMES, two more characters, then the second and
    // third of TWO_NAMES.
    std::deque<long> draws = {1, 1, 1, 2};
    RkRandomSource::set([](long) {},
                        [&draws] {
                            long v = draws.empty() ? 0 : draws.front();
                            if (!draws.empty()) draws.pop_front();
                            return v;
                        });
    RkUtility::resetRandom();
    EXPECT_EQ(RkUtility::getRandomName(), "BBByyyzzz");
    // An empty deque shows that all four scripted draws were used; the name alone would not prove
    // it.
    EXPECT_TRUE(draws.empty());
}

struct SoundCase {
    const char* what;
    // The cases below list the flags in the order loaded, music, effects. While the first is false
    // the other two are ignored and both kinds of sound play.
    RkSoundSwitches switches;
    bool musicPlays;
    bool effectPlays;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogCapture::setEchoToStdout(false);
        engine::AudioEngine::getInstance().reset();
    }
    void TearDown() override {
        RkUtility::setSoundSwitchesSource(nullptr);
        RkUtility::stopBackgroundMusic();
        engine::AudioEngine::getInstance().reset();
    }
};

TEST_F(SoundTest, SwitchesGateOnlyOnceThePlayerFileIsLoaded) {
    const SoundCase cases[] = {
        {"file not loaded", {false, false, false}, true, true},
        {"loaded, both on", {true, true, true}, true, true},
        {"loaded, music off", {true, false, true}, false, true},
        {"loaded, effects off", {true, true, false}, true, false},
    };
    for (const auto& c : cases) {
        engine::AudioEngine& audio = engine::AudioEngine::getInstance();
        audio.reset();
        // Each case plays the same track, and a track that counts as already playing is not
        // started again, so the earlier one is stopped first.
        RkUtility::stopBackgroundMusic();
        // The lambda holds its own copy because the source keeps it beyond this round of the loop,
        // until the next case or TearDown replaces it.
        RkSoundSwitches switches = c.switches;
        RkUtility::setSoundSwitchesSource([switches] { return switches; });

        RkUtility::playBackgroundMusic("ui_bg");
        EXPECT_EQ(audio.isMusicPlaying(), c.musicPlays) << c.what;
        int id = RkUtility::playEffect("button");
        EXPECT_EQ(id > 0, c.effectPlays) << c.what;
        if (!c.effectPlays) {
            EXPECT_EQ(id, -1) << c.what;
        }
    }
}

TEST_F(SoundTest, MusicPathsVolumeAndNoRestart) {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    RkUtility::playBackgroundMusic("ui_bg");
    RkUtility::playBackgroundMusic("ui_bg");  // already playing: no restart
    audio.pauseMusic();
    RkUtility::playBackgroundMusic("ui_bg");  // paused in the background: no restart
    audio.resumeMusic();
    EXPECT_EQ(audio.getMusicPath(), "music/ui_bg.mp3");
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.2f);
    // Changing tracks stops and releases the old one before the new one starts, and the volume is
    // set again after each start. The expected log therefore repeats the sequence stop, play,
    // volume.
    RkUtility::playBackgroundMusic("battle");
    RkUtility::stopBackgroundMusic();
    RkUtility::playBackgroundMusic("battle");  // stopped: plays again
    int id = RkUtility::playEffect("gun", true);
    RkUtility::stopEffect(id);
    RkUtility::reloadEffect("gun");

    using Op = engine::AudioEngine::Op;
    std::vector<std::string> log;
    // Turning the recorded calls into text lets one comparison check their order, paths and flags
    // together, and an unwanted restart would appear as an extra entry.
    for (const auto& call : audio.getCalls()) {
        switch (call.op) {
            case Op::PlayMusic:
                log.push_back("play " + call.path + (call.loop ? " loop" : ""));
                break;
            case Op::StopMusic:
                log.push_back(std::string("stop") + (call.release ? " release" : ""));
                break;
            case Op::SetMusicVolume:
                log.push_back("volume");
                break;
            case Op::PauseMusic:
                log.push_back("pause");
                break;
            case Op::ResumeMusic:
                log.push_back("resume");
                break;
            case Op::PlayEffect:
                log.push_back("effect " + call.path + (call.loop ? " loop" : ""));
                break;
            case Op::StopEffect:
                log.push_back("stop effect");
                break;
            case Op::PreloadEffect:
                log.push_back("preload " + call.path);
                break;
        }
    }
    EXPECT_EQ(log, (std::vector<std::string>{"play music/ui_bg.mp3 loop", "volume", "pause",
                                             "resume", "stop release", "play music/battle.mp3 loop",
                                             "volume", "stop release", "play music/battle.mp3 loop",
                                             "volume", "effect music/gun.ogg loop", "stop effect",
                                             "preload music/gun.wav"}));
}

class ImageSizeTest : public RkDataBaseTestDir {
protected:
    // The pool is drained first so that pictures still waiting for release are gone before the
    // base class tears down.
    void TearDown() override {
        engine::AutoreleasePool::getInstance().drain();
        RkDataBaseTestDir::TearDown();
    }
    // Just the PNG signature and header chunk: all the engine reads.
    void writePng(const std::string& name, unsigned width, unsigned height) {
        // The explicit lengths keep the zero bytes, at which a plain C string would end. The
        // header's length field is 13: four bytes each for width and height plus five more.
        std::string bytes("\x89PNG\r\n\x1a\n", 8);
        bytes += std::string("\0\0\0\x0dIHDR", 8);
        for (unsigned v : {width, height}) {
            // PNG stores numbers with the highest byte first, so a width of 200 is written as 0,
            // 0, 0, 200.
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<char>((v >> shift) & 0xff));
        }
        bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
        writeAsset(name, bytes);
    }
};

TEST_F(ImageSizeTest, FitsKeepingProportions) {
    writePng("tall.png", 50, 100);
    writePng("wide.png", 200, 100);
    auto* tall = engine::ui::ImageView::create("tall.png");
    // The smaller of the two scales wins. For 50 by 100 in a box of 80 by 60 they are 1.6 and 0.6,
    // giving 30 by 60; for 200 by 100 they are 0.4 and 0.6, giving 80 by 40.
    RkUtility::setImageSize(tall, 80.f, 60.f);
    EXPECT_FLOAT_EQ(tall->contentSize().width, 30.f);
    EXPECT_FLOAT_EQ(tall->contentSize().height, 60.f);
    EXPECT_FALSE(tall->isAdaptToContent());

    auto* wide = engine::ui::ImageView::create("wide.png");
    RkUtility::setImageSize(wide, 80.f, 60.f);
    EXPECT_FLOAT_EQ(wide->contentSize().width, 80.f);
    EXPECT_FLOAT_EQ(wide->contentSize().height, 40.f);

    auto* none = engine::ui::ImageView::create("missing.png");
    // A picture that could not be loaded has no size to scale from, so the call logs a message and
    // leaves the view at 0. A null view is accepted as well.
    RkUtility::setImageSize(none, 80.f, 60.f);
    EXPECT_TRUE(engine::LogCapture::contains("RkUtility setImageSize without picture size:"));
    EXPECT_FLOAT_EQ(none->contentSize().width, 0.f);
    RkUtility::setImageSize(nullptr, 1.f, 1.f);
}

}  // namespace

namespace {

struct IconCase {
    int type;
    const char* name;
    const char* icon;
};

class IconTest : public RkDataBaseTestDir {
protected:
    void TearDown() override {
        RkArmamentData::destroyRkArmamentData();
        RkDataBaseTestDir::TearDown();
    }
};

TEST_F(IconTest, IconsByResourceType) {
    // Armament data left by an earlier test would hide the file written next, so it is dropped
    // before the write and again in TearDown.
    RkArmamentData::destroyRkArmamentData();
    writeAsset("xml/weapon.xml",
               "<weapon><gunnerys><g name=\"mortar_82\" icon=\"image/gun/mortar.png\"/></gunnerys>"
               "<tanks><t name=\"TANK_HEAVY_1\" icon=\"image/tank/heavy.png\"/></tanks></weapon>");
    // Most types have a fixed picture and ignore the name. Type 8 looks the name up among the
    // gunnerys and type 9 among the tanks, where an unknown or empty name gives an empty path, as
    // do the types without a picture.
    const IconCase cases[] = {
        {1, "", "image/icon/icon_oil.png"},
        {2, "", "image/icon/icon_ammo.png"},
        {3, "", "image/icon/icon_diamond.png"},
        {4, "", ""},
        {5, "", "image/loadingBar/loadingbar_people.png"},
        {6, "", "image/loadingBar/loadingbar_people.png"},
        {7, "", "image/weapon/WEAPON_thompson_MIN.png"},
        {8, "mortar_82", "image/gun/mortar.png"},
        {8, "howitzer", ""},
        {9, "TANK_HEAVY_1", "image/tank/heavy.png"},
        {9, "", ""},
        {13, "", "image/icon/icon_people.png"},
        {14, "", "image/icon/icon_exploit.png"},
        {15, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RkUtility::getIconByType(c.type, c.name), c.icon) << c.type << c.name;
}

}  // namespace

namespace {

class TipTest : public RkDataBaseTestDir {
protected:
    void TearDown() override {
        engine::AutoreleasePool::getInstance().drain();
        RkDataBaseTestDir::TearDown();
    }
};

TEST_F(TipTest, HoldShowsTheTipAndLiftingRemovesIt) {
    writeAsset("xml/config.xml",
               "<config><strings><s name=\"GAME_MONEY_DESC\" value=\"Gold for the "
               "shop\"/></strings></config>");
    using Touch = engine::ui::TouchEventType;
    auto* counter = engine::ui::ImageView::create();
    counter->setName("GAME_MONEY");

    RkWidgetPromptTip* tip = RkUtility::showTips(counter, Touch::Began, nullptr);
    ASSERT_NE(tip, nullptr);
    // Lifting the finger takes the tip off its parent, which may drop the last reference. This
    // extra one keeps the object valid for the parent check and is given back at the end.
    tip->retain();
    EXPECT_EQ(RkUtility::showTips(counter, Touch::Moved, tip), tip);
    EXPECT_EQ(RkUtility::showTips(counter, Touch::Began, tip), tip);  // updated, not made again

    // The tip needs a parent here, or the null parent after the touch ends would prove nothing.
    engine::Node* screen = engine::Node::create();
    screen->addChild(tip);
    EXPECT_EQ(RkUtility::showTips(counter, Touch::Ended, tip), nullptr);
    EXPECT_EQ(tip->parent(), nullptr);
    // A touch can end without a tip ever having been shown, so a null tip must be accepted.
    EXPECT_EQ(RkUtility::showTipsByContent(counter, Touch::Canceled, nullptr, "GAME_MONEY", ""),
              nullptr);
    tip->release();
}

}  // namespace
