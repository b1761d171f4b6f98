#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Os.h"
#include "engine/Testing.h"
#include "server/GameClockMirror.h"

namespace {

TEST(GameClockMirrorTest, ServerSideCopyFollowsTheGameClockFrameByFrame) {
    engine::testkit::resetEngine(1700000000);
    std::function<std::time_t()> clock;
    {
        GameClockMirror mirror;
        clock = mirror.reader();
        EXPECT_EQ(clock(), 1700000000);
        // Only the main thread's refresh moves the copy.
        engine::os::setNow(1800000000);
        EXPECT_EQ(clock(), 1700000000);
        engine::testkit::advanceFrames(1);
        EXPECT_EQ(clock(), 1800000000);
        engine::testkit::advanceSeconds(5.0);
        EXPECT_EQ(clock(), 1800000005);
    }
    // A reader outlives the mirror, frozen at its last copy.
    engine::testkit::advanceSeconds(5.0);
    EXPECT_EQ(clock(), 1800000005);
    engine::testkit::resetEngine();
}

}  // namespace
