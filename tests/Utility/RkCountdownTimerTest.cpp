/*
 * Checks the countdown's split of seconds into hours, minutes and seconds, and then the running
 * timer: the text it shows, its end event, restart and stop. The running tests use no real clock;
 * they step the director by sixtieths of a second, so the same frames give the same result each
 * time.
 */
#include "Classes/Utility/RkCountdownTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"

namespace {

struct RemainCase {
    float seconds;
    int hours, minutes, secs;
    const char* text;
};

// Part seconds round up before the split: 59.2 becomes 60 and shows one minute, 3599.5 becomes
// 3600 and shows one hour. Hours do not wrap into days, so 360000 seconds show as 100.
TEST(RkCountdownTimerRemain, RoundsUpToWholeSeconds) {
    const RemainCase cases[] = {
        {59.2f, 0, 1, 0, "00:01:00"},      {0.f, 0, 0, 0, "00:00:00"},
        {0.01f, 0, 0, 1, "00:00:01"},      {3599.5f, 1, 0, 0, "01:00:00"},
        {86399.f, 23, 59, 59, "23:59:59"}, {360000.f, 100, 0, 0, "100:00:00"},
        {-5.5f, 0, 0, 0, "00:00:00"},  // a time already past shows as up
    };
    for (const auto& c : cases) {
        RkRemainTime t = RkCountdownTimer::getRemainTime(c.seconds);
        EXPECT_EQ(t.hours, c.hours) << c.seconds;
        EXPECT_EQ(t.minutes, c.minutes) << c.seconds;
        EXPECT_EQ(t.seconds, c.secs) << c.seconds;
        EXPECT_EQ(RkCountdownTimer::getRemainTimeString(c.seconds), c.text);
    }
}

struct EndCounter : engine::Ref {
    int ends = 0;
    RkCountdownTimer* releaseOnEnd = nullptr;
    // The end event carries no object. The release comes last because it may destroy the timer
    // that is raising the event.
    void onEnd(engine::Ref* event) {
        EXPECT_EQ(event, nullptr);
        ++ends;
        if (releaseOnEnd) releaseOnEnd->release();
    }
};

class CountdownTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::getInstance().reset(); }
    // The director is reset before the pool is drained, so that nothing scheduled there outlives
    // its test.
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::AutoreleasePool::getInstance().drain();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().step(1.f / 60.f);
    }
};

TEST_F(CountdownTest, ShowsEachSecondAndEndsOnce) {
    RkCountdownTimer* timer = RkCountdownTimer::create(2.0f);
    timer->retain();
    auto* label = engine::ui::BitmapText::create();
    auto* text = engine::ui::Text::create();
    timer->setTextNode(label);
    timer->setTextNode(text);
    EndCounter counter;
    timer->getEndEvent().addEvent(&counter, &EndCounter::onEnd);

    timer->start();
    EXPECT_TRUE(timer->isRunning());
    // Starts with the text shown right after start(), then takes only changes, so a repeated or
    // skipped second would show in the list.
    std::vector<std::string> shown{label->getString()};
    // 200 frames are over three seconds, well past the end, so a second end event would be
    // counted.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        if (label->getString() != shown.back()) shown.push_back(label->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:02", "00:00:01", "00:00:00"}));
    EXPECT_EQ(text->getString(), "00:00:00");
    EXPECT_EQ(counter.ends, 1);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_LE(timer->seconds.value, 0.f);
    timer->release();
}

TEST_F(CountdownTest, RestartAndStop) {
    RkCountdownTimer* timer = RkCountdownTimer::create(1.0f);
    timer->retain();
    EndCounter counter;
    timer->getEndEvent().addEvent(&counter, &EndCounter::onEnd);
    timer->start();
    frames(30);
    timer->setSeconds(1.0f);
    timer->start();  // stops the running one first: a single tick
    // The 30 frames before the restart must leave no trace: 50 frames of the new second leave
    // about 0.167. A first tick still running would take time off twice and reach the end here.
    frames(50);
    EXPECT_EQ(counter.ends, 0);
    EXPECT_NEAR(timer->seconds.value, 1.0f - 50.f / 60.f, 1e-3);
    timer->stop();
    // Another 60 frames would pass the end if stop() left the tick running.
    frames(60);
    EXPECT_EQ(counter.ends, 0);
    timer->release();
}

// The handler gives back the reference retained here, so the test must not release or read the
// timer afterwards. The 0.05 seconds last about three frames; the rest of the ten run after the
// release.
TEST_F(CountdownTest, EndHandlerMayReleaseTheTimer) {
    RkCountdownTimer* timer = RkCountdownTimer::create(0.05f);
    timer->retain();
    auto* label = engine::ui::BitmapText::create();
    timer->setTextNode(label);
    EndCounter counter;
    counter.releaseOnEnd = timer;
    timer->getEndEvent().addEvent(&counter, &EndCounter::onEnd);
    timer->start();
    frames(10);
    EXPECT_EQ(counter.ends, 1);
}

}  // namespace
