/*
 * Plays small animations through a sprite player and checks the frames shown, the queues, the
 * posture changes, the firing events and the handling of missing assets. The fixture registers
 * frames under readable names, so most checks compare names or event lists after stepping a known
 * number of engine frames. A table speed of 0.1 s makes one animation frame last six engine
 * frames, and most step counts below are built on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "tests/battle/sprite/RkSpriteFixture.h"

namespace {

using Names = std::vector<std::string>;

// Every row is for camp 10 and weapon 1, the pair given to the player at the end of SetUp.
class SpritePlayerTest : public RkSpriteFixture {
protected:
    void SetUp() override {
        RkSpriteFixture::SetUp();
        // Some rows exist for one edge case: 6 runs backwards, 10 has span 2, 14 has span 0, and
        // 11 has a row but no registered frames. Of the rest, 12 fires from frame 3 to frame 6.
        writeTable(row(23, 10, 1, "idle", 1, 8) + row(2, 10, 1, "down", 1, 4) +
                   row(13, 10, 1, "fire", 1, 4) + row(32, 10, 1, "after", 1, 4) +
                   row(24, 10, 1, "crouch", 1, 4) + row(16, 10, 1, "die", 1, 3) +
                   row(12, 10, 1, "shot", 1, 8, 1, 0, 3, 6) + row(9, 10, 1, "still", 1, 1) +
                   row(6, 10, 1, "rev", 1, 4, 1, 1) + row(10, 10, 1, "odd", 1, 7, 2) +
                   row(11, 10, 1, "gone", 1, 4) + row(14, 10, 1, "flat", 1, 4, 0) +
                   row(21, 10, 1, "part", 1, 4, 1, 0, 1, 3));
        // Only these two can be turned to another direction. The others have frames for direction
        // 1 alone, which the test of a missing direction relies on.
        for (int direction = 1; direction <= 8; ++direction) {
            addFrames("idle", direction, 1, 8);
            addFrames("shot", direction, 1, 8);
        }
        for (const char* prefix : {"down", "fire", "after", "crouch", "die", "rev", "flat"})
            addFrames(prefix, 1, 1, 4);
        addFrames("still", 1, 1, 1);
        addFrames("odd", 1, 1, 7);
        // Only frames 3 and 4 of "part" exist.
        addFrames("part", 1, 3, 4);
        sprite = makeSprite(RkSpritePlayer::create(), 10, 1);
    }

    RkSpritePlayer* sprite = nullptr;
};

TEST_F(SpritePlayerTest, TurnMidLoopResumesAtTheFrameOnDisplayAndTheNextLoopIsWhole) {
    sprite->run(23, 1);
    ASSERT_TRUE(stepUntilShown("idle_1_5"));
    sprite->run(2);
    // The new loop takes over at the next frame.
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(shown(), "idle_2_5");
    EXPECT_EQ(sprite->getDirection(), 2);
    // 72 engine frames show twelve names: the four left of the broken loop, 5 to 8, and then a
    // full loop of eight from frame 1.
    Names seen = record(6 * 12);
    Names expected = {"idle_2_5", "idle_2_6", "idle_2_7", "idle_2_8", "idle_2_1", "idle_2_2",
                      "idle_2_3", "idle_2_4", "idle_2_5", "idle_2_6", "idle_2_7", "idle_2_8"};
    EXPECT_EQ(seen, expected);
    // The offset served the first loop after the turn only. Were it kept, each later loop would
    // begin at frame 5 too.
    EXPECT_EQ(sprite->getFrameOffset(), 0);
}

TEST_F(SpritePlayerTest, FrameOrderFollowsSequenceAndSpan) {
    sprite->run(6, 1);
    engine::testkit::advanceFrames(1);
    // Four names at six engine frames each fill the 24 frames exactly, so the next loop does not
    // show up in the list.
    EXPECT_EQ(record(24), (Names{"rev_1_4", "rev_1_3", "rev_1_2", "rev_1_1"}));
    sprite->run(10, 1);
    engine::testkit::advanceFrames(1);
    // Span 2 over 1 to 7 picks 1, 3, 5 and 7.
    EXPECT_EQ(record(24), (Names{"odd_1_1", "odd_1_3", "odd_1_5", "odd_1_7"}));
}

TEST_F(SpritePlayerTest, SingleFrameLastsSixFrameTimes) {
    sprite->run(9, 1);
    // Six frame times of 0.1 s are 36 engine frames, so the loop end must fall after 30 and no
    // later than 40. A second one would need 72.
    engine::testkit::advanceFrames(30);
    EXPECT_TRUE(events->loopEnds.empty());
    engine::testkit::advanceFrames(10);
    EXPECT_EQ(events->loopEnds.size(), 1u);
}

TEST_F(SpritePlayerTest, PostureChangeComesFirstAndEachLoopEndIsRaised) {
    sprite->run(23, 1);
    sprite->setTargetPosture(2);
    sprite->addAnimation(false, {13, 32});
    // Each pass waits for one more loop end. A loop of four frames takes 24 engine frames, so the
    // limit of 120 is ample and keeps a stuck player from hanging the test.
    for (int loop = 0; loop < 3; ++loop) {
        const size_t before = events->loopEnds.size();
        for (int i = 0; i < 120 && events->loopEnds.size() == before; ++i)
            engine::testkit::advanceFrames(1);
    }
    // Type 2 is the change to posture 2. It goes ahead of the types queued after it, and the idle
    // begun by run appears in neither list.
    EXPECT_EQ(events->started, (std::vector<int>{2, 13, 32}));
    EXPECT_EQ(events->loopEnds, (std::vector<int>{2, 13, 32}));
    EXPECT_EQ(sprite->getCurrentPosture(), 2);
    EXPECT_EQ(sprite->getDirection(), 1);
    EXPECT_EQ(sprite->getCurrentType(), 32);
}

TEST_F(SpritePlayerTest, PostureChangeWithNothingQueuedEndsInTheIdleOrMoveOfThePosture) {
    sprite->run(23, 1);
    sprite->setTargetPosture(2);
    stepUntilShown("down_1_1");
    // While the change still plays, type 24 is already waiting behind it, so the player does not
    // fall back to the idle of the old posture.
    EXPECT_EQ(sprite->getCurrentQueue(), std::vector<int>{24});
}

TEST_F(SpritePlayerTest, BusyQueueDropsAListUnlessItBeginsWithADeath) {
    sprite->run(23, 1);
    // True addresses the current queue and false the pending one. No frame passes in this test, so
    // nothing is taken off either queue between the calls.
    sprite->addAnimation(true, {13});
    sprite->addAnimation(true, {32});
    // The list {32} was dropped because 13 was still waiting.
    EXPECT_EQ(sprite->getCurrentQueue(), std::vector<int>{13});
    sprite->addAnimation(true, {16, 24});
    EXPECT_EQ(sprite->getCurrentQueue(), (std::vector<int>{13, 16, 24}));
    // Empty lists change neither queue.
    sprite->addAnimation(true, {});
    sprite->addAnimation(false, {24});
    sprite->addAnimation(false, {});
    EXPECT_EQ(sprite->getPendingQueue(), std::vector<int>{24});
    // A single type is added to the pending queue even when that queue is busy, unlike a list.
    sprite->addAnimation(32);
    EXPECT_EQ(sprite->getPendingQueue(), (std::vector<int>{24, 32}));
}

TEST_F(SpritePlayerTest, DeathLocksTheQueuesAndKeepsLooping) {
    sprite->run(23, 1);
    sprite->addAnimation(false, {13});
    // Both queues must be empty here, or 13 could play before the death.
    sprite->clear();
    sprite->appendCurrent(16);
    ASSERT_TRUE(stepUntilShown("die_1_1"));
    EXPECT_TRUE(sprite->isLocked());
    EXPECT_TRUE(sprite->getPendingQueue().empty());
    // Each of these calls would change a queue or a posture on an unlocked player. Even another
    // death is refused.
    sprite->addAnimation(false, {23});
    sprite->addAnimation(true, {16});
    sprite->addAnimation(13);
    sprite->appendCurrent(24);
    sprite->setTargetPosture(3);
    sprite->setCurrentPosture(3);
    EXPECT_TRUE(sprite->getCurrentQueue().empty());
    EXPECT_TRUE(sprite->getPendingQueue().empty());
    EXPECT_EQ(sprite->getTargetPosture(), 1);
    // The row for 16 ends at frame 3, so one loop is 18 engine frames. Asking for two ends out of
    // three leaves room for where the first loop began.
    engine::testkit::advanceFrames(18 * 3);
    EXPECT_EQ(sprite->getCurrentType(), 16);
    EXPECT_GE(events->deathEnds, 2);
}

TEST_F(SpritePlayerTest, FiringIsRaisedOnlyAtItsTwoFrames) {
    sprite->run(12, 1);
    // Eleven engine frames end one short of frame 3, the fire-start frame.
    engine::testkit::advanceFrames(6 * 2 - 1);
    EXPECT_TRUE(events->firing.empty());
    EXPECT_FALSE(sprite->isFiring());
    ASSERT_TRUE(stepUntilShown("shot_1_3"));
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(events->firing, std::vector<bool>{true});
    ASSERT_TRUE(stepUntilShown("shot_1_7"));
    EXPECT_EQ(events->firing, (std::vector<bool>{true, false}));
    ASSERT_TRUE(stepUntilShown("shot_1_3"));
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(events->firing, (std::vector<bool>{true, false, true}));

    // A negative fire-start frame attaches no hook.
    events->firing.clear();
    sprite->run(23, 1);
    EXPECT_EQ(events->firing, std::vector<bool>{false});  // the replaced shot ends
    events->firing.clear();
    // 96 engine frames are two whole idle loops, so a hook on any idle frame would have been
    // reached.
    engine::testkit::advanceFrames(6 * 16);
    EXPECT_TRUE(events->firing.empty());
}

TEST_F(SpritePlayerTest, TurnAfterTheFireStartFrameFiresNoSecondBurstAndStillEnds) {
    sprite->run(12, 1);
    ASSERT_TRUE(stepUntilShown("shot_1_4"));
    EXPECT_EQ(events->firing, std::vector<bool>{true});
    // The rebuilt list begins at frame 4: frame 6 of the loop is its third.
    sprite->run(3);
    // If positions were counted in the shortened list, its third frame would raise a new start
    // instead of the end.
    ASSERT_TRUE(stepUntilShown("shot_3_7"));
    EXPECT_EQ(events->firing, (std::vector<bool>{true, false}));
    EXPECT_FALSE(sprite->isFiring());

    // A turn right on the fire-start frame does not raise it twice either.
    events->firing.clear();
    ASSERT_TRUE(stepUntilShown("shot_3_3"));
    engine::testkit::advanceFrames(1);
    // The list built here begins with frame 3 itself, so the fire-start frame is played again in
    // the new direction.
    sprite->run(4);
    engine::testkit::advanceFrames(2);
    EXPECT_EQ(events->firing, std::vector<bool>{true});
}

TEST_F(SpritePlayerTest, ReplacingAShotBetweenItsFramesEndsTheFiring) {
    sprite->run(12, 1);
    ASSERT_TRUE(stepUntilShown("shot_1_4"));
    ASSERT_TRUE(sprite->isFiring());
    sprite->run(23, 1);
    // The end is raised inside run, before another frame passes. Otherwise the firing state would
    // stay on, since frame 6 is never reached.
    EXPECT_FALSE(sprite->isFiring());
    EXPECT_EQ(events->firing, (std::vector<bool>{true, false}));
}

TEST_F(SpritePlayerTest, FiringPositionsCountTheFramesFound) {
    // Frames 1 and 2 are missing, so frame 3 is position 1 and fires.
    sprite->run(21, 1);
    engine::testkit::advanceFrames(2);
    EXPECT_EQ(events->firing, std::vector<bool>{true});
}

TEST_F(SpritePlayerTest, MissingFramesSpanAndRowsNeitherHangNorBreak) {
    // Every frame missing: an empty animation, one loop per frame.
    sprite->run(11, 1);
    engine::testkit::advanceFrames(10);
    // The range allows for the frame on which the animation begins.
    EXPECT_GE(events->loopEnds.size(), 9u);
    EXPECT_LE(events->loopEnds.size(), 10u);
    // A span of 0 gives no frames either.
    events->loopEnds.clear();
    sprite->run(14, 1);
    engine::testkit::advanceFrames(10);
    EXPECT_GE(events->loopEnds.size(), 9u);

    // No row: the running animation goes on.
    sprite->run(23, 1);
    ASSERT_TRUE(stepUntilShown("idle_1_2"));
    // Clearing the log first ties the message to the run below.
    engine::LogCapture::clear();
    sprite->run(99, 1);
    EXPECT_TRUE(engine::LogCapture::contains("no animation 99 for camp 10 weapon 1"));
    EXPECT_TRUE(stepUntilShown("idle_1_4"));
}

TEST_F(SpritePlayerTest, TurnWhenFramesOfTheNewDirectionAreMissingRebuildsOnce) {
    // Direction 5 of "down" has no frames at all: the list is built again
    // from the start once, and then plays empty.
    sprite->run(2, 1);
    ASSERT_TRUE(stepUntilShown("down_1_3"));
    sprite->run(5);
    // The offset taken from frame 3 must not survive, as there is no frame in direction 5 to
    // resume at.
    EXPECT_EQ(sprite->getFrameOffset(), 0);
    engine::testkit::advanceFrames(5);
    EXPECT_GE(events->loopEnds.size(), 4u);
}

// Runs without the fixture, whose sprites have a filled table. Here the table has a root and no
// rows, so there is neither a running animation to keep nor one to start.
TEST(SpritePlayerAloneTest, MissingFirstRowShowsNothing) {
    engine::testkit::resetEngine();
    RkTestAssetRoot assets("sprite-empty");
    assets.writeAsset("xml/animation.xml", RkTestAssetRoot::file("<animations/>"));
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    engine::Sprite* display = engine::Sprite::create();
    scene->addChild(display);
    RkSpritePlayer* sprite = RkSpritePlayer::create();
    scene->addChild(sprite);
    sprite->setDisplaySprite(display);
    sprite->run(23, 1);
    EXPECT_EQ(display->getActionByTag(RkSpritePlayer::kLoopTag), nullptr);
    EXPECT_EQ(display->spriteFrame(), nullptr);
    engine::testkit::resetEngine();
}

}  // namespace
