/*
 * Plays timelines loaded from layout files on a node tree that comes from a different file. The
 * fixture writes both files, loads the tree, puts it into the running scene and runs the timeline
 * on it as an action; advancing the director's frames then moves the playback. Tests watch the
 * current frame, the properties of the node "top" and a counter raised by the last-frame callback.
 * That callback is also made to replace itself, start another clip or remove the tree it runs on.
 */
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/tests/UiSceneTest.h"
#include "engine/ui/Layout.h"

#include <string>
#include <vector>

namespace {

const char* kHome = R"(<layout>
 <node kind="panel" name="Home" size="1139,640">
  <node kind="node" name="top" pos="0,600"/>
  <node kind="node" name="bottom"/>
 </node>
</layout>)";

// At 60 fps one director step is one timeline frame. "open_2" lasts 30 frames and "still" starts
// and ends on the same frame. The track for "nowhere" has no match in the home layout and must be
// ignored.
const char* kTop = R"(<layout fps="60">
 <timeline duration="420">
  <clip name="open_2" start="0" end="30"/><clip name="back_open" start="120" end="150"/>
  <clip name="still" start="5" end="5"/>
  <track node="top" prop="opacity"><key f="0" v="0"/><key f="30" v="255"/></track>
  <track node="nowhere" prop="pos"><key f="0" v="1,1"/><key f="30" v="9,9"/></track>
  <track node="top" prop="visible"><key f="0" v="0"/><key f="10" v="1"/></track>
 </timeline>
</layout>)";

class TimelineTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // The files must exist before the loads below. A name such as "LayerHome.csb" is answered
        // by layouts/LayerHome.xml.
        write("layouts/LayerHome.xml", kHome);
        write("layouts/LayerHomeTop.xml", kTop);
        root = engine::LayoutLoader::load("LayerHome.csb");
        scene->addChild(root);
        timeline = engine::Timeline::create("LayerHomeTop.csb");
        // The timeline finds its targets by name below the node it runs on, which is why the home
        // root runs it.
        root->runAction(timeline);
    }
    engine::Node* top() const { return root->childByName("top"); }
    engine::ui::Layout* root = nullptr;
    engine::Timeline* timeline = nullptr;
};

TEST_F(TimelineTest, ClipRunsOnAnotherFilesTreeByNameAndEndsOnItsLastFrame) {
    int ends = 0;
    timeline->setLastFrameCallback([&] { ++ends; });
    timeline->play("open_2", false);
    // play() applies the first frame at once, before any step, so "top" is already hidden and
    // transparent.
    EXPECT_EQ(timeline->currentFrame(), 0);
    EXPECT_EQ(top()->opacity(), 0);
    EXPECT_FALSE(top()->isVisible());
    engine::testkit::advanceFrames(15);  // one frame per 1/60 s step
    EXPECT_EQ(timeline->currentFrame(), 15);
    EXPECT_TRUE(top()->isVisible());
    // Halfway between the keys the value is 255 * 15 / 30 = 127.5, which rounds up to 128.
    EXPECT_EQ(top()->opacity(), 128);
    // This reaches frame 29, one short of the end, so the callback must not have run yet.
    engine::testkit::advanceFrames(14);
    EXPECT_EQ(ends, 0);
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timeline->currentFrame(), 30);
    EXPECT_EQ(top()->opacity(), 255);
    EXPECT_FALSE(timeline->isPlaying());
    engine::testkit::advanceFrames(10);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timeline->currentFrame(), 30);
    EXPECT_EQ(top()->position(), engine::Vec2(0, 600));  // "nowhere" matched nothing
}

TEST_F(TimelineTest, KeysAtTheEndsOfTheFrameRangeInterpolateWithoutOverflow) {
    // The keys lie 4294967295 frames apart, more than a 32-bit int can hold. Frame 0 is almost
    // exactly halfway between them, so the opacity is 254 / 2 = 127.
    write("layouts/LayerWide.xml", R"(<layout><timeline>
  <track node="top" prop="opacity"><key f="-2147483648" v="0"/><key f="2147483647" v="254"/></track>
 </timeline></layout>)");
    engine::Timeline* wide = engine::Timeline::create("LayerWide.csb");
    root->runAction(wide);
    wide->gotoFrameAndPause(0);
    EXPECT_EQ(top()->opacity(), 127);
}

TEST_F(TimelineTest, FrameAfterARangeIsItsEndFrame) {
    struct RangeCase {
        int start, end, frames, expected;
    };
    // The first case runs for more steps than the range has and must stay on 301. The third stops
    // midway, at 150 + 30. The last has its end before its start and stays on the start frame.
    const RangeCase cases[] = {
        {300, 301, 5, 301}, {190, 191, 1, 191}, {150, 210, 30, 180}, {40, 20, 3, 40}};
    for (const auto& c : cases) {
        timeline->playRange(c.start, c.end, false);
        engine::testkit::advanceFrames(c.frames);
        EXPECT_EQ(timeline->currentFrame(), c.expected) << c.start << "-" << c.end;
    }
    timeline->gotoFrameAndPause(150);
    engine::testkit::advanceFrames(3);
    EXPECT_EQ(timeline->currentFrame(), 150);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, MissingClipLogsAndPlaysNothing) {
    int ends = 0;
    timeline->setLastFrameCallback([&] { ++ends; });
    EXPECT_FALSE(timeline->hasClip("view_4_1"));
    timeline->play("view_4_1", false);
    // A missing clip is reported, but it must not fire the callback, now or later.
    EXPECT_TRUE(engine::LogCapture::contains("timeline: no clip \"view_4_1\""));
    EXPECT_FALSE(timeline->isPlaying());
    engine::testkit::advanceFrames(60);
    EXPECT_EQ(ends, 0);
}

TEST_F(TimelineTest, PlayOnceThenEndsAtTheLastFrameOrAtOnceWithoutTheClip) {
    int ends = 0;
    engine::Timeline::playOnceThen(timeline, "open_2", [&] { ++ends; });
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_FALSE(timeline->isLooping());
    engine::testkit::advanceFrames(29);
    EXPECT_EQ(ends, 0);
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(ends, 1);

    // Cleared so that the check below covers this call alone: playOnceThen() skips a missing clip
    // silently, where play() logs it.
    engine::LogCapture::clear();
    engine::Timeline::playOnceThen(timeline, "view_4_1", [&] { ++ends; });
    // With no clip to wait for, the follow-up runs inside the call, so a caller waiting on it is
    // not left hanging. A null timeline below does the same.
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FALSE(engine::LogCapture::contains("timeline: no clip"));
    engine::Timeline::playOnceThen(nullptr, "open_2", [&] { ++ends; });
    EXPECT_EQ(ends, 3);
    // Enough frames for another full clip, to show that no follow-up runs twice.
    engine::testkit::advanceFrames(60);
    EXPECT_EQ(ends, 3);
}

TEST_F(TimelineTest, CallbackReplacesItselfAndStartsTheNextClip) {
    std::vector<std::string> trace;
    timeline->setLastFrameCallback([&] {
        trace.push_back("open end at " + std::to_string(timeline->currentFrame()));
        // The running closure still uses its captures after this replaces it, so the timeline has
        // to keep a callback alive until it returns.
        timeline->setLastFrameCallback([&] {
            trace.push_back("back end at " + std::to_string(timeline->currentFrame()));
            timeline->clearLastFrameCallback();
        });
        timeline->play("back_open", false);
    });
    timeline->play("open_2", false);
    engine::testkit::advanceFrames(30);
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_TRUE(timeline->isPlaying());
    // The second clip starts within the step that ended the first, so after 30 steps the frame is
    // 120 and not 30.
    EXPECT_EQ(timeline->currentFrame(), 120);
    engine::testkit::advanceFrames(30);
    EXPECT_FALSE(timeline->hasLastFrameCallback());
    // With the callback cleared, playing the first clip again must add nothing to the trace.
    timeline->play("open_2", false);
    engine::testkit::advanceFrames(40);
    EXPECT_EQ(trace, (std::vector<std::string>{"open end at 30", "back end at 150"}));
}

TEST_F(TimelineTest, LoopingFiresAtEveryLoopEndAndAZeroLengthClipOncePerFrame) {
    int ends = 0;
    timeline->setLastFrameCallback([&] { ++ends; });
    timeline->play("open_2", true);
    engine::testkit::advanceFrames(90);
    // 90 steps over a 30-frame clip give three ends. A loop's last frame wraps at once to its
    // first, so the current frame reads 0.
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->currentFrame(), 0);
    timeline->play("still", true);
    // Start and end coincide, so each of the four steps is a loop end: 3 + 4 = 7.
    engine::testkit::advanceFrames(4);
    EXPECT_EQ(ends, 7);
    timeline->pause();
    engine::testkit::advanceFrames(4);
    EXPECT_EQ(ends, 7);
}

TEST_F(TimelineTest, CallbackMayRemoveTheNodeItRunsOn) {
    // Removal can free the tree and the timeline in the middle of its own step, so from here on
    // the test looks at the scene and no longer at root or timeline.
    timeline->setLastFrameCallback([&] { root->removeFromParent(); });
    timeline->play("open_2", false);
    engine::testkit::advanceFrames(30);
    EXPECT_EQ(scene->childCount(), 0u);
    // Further frames show that nothing still tries to step the removed tree.
    engine::testkit::advanceFrames(2);
}

TEST_F(TimelineTest, DurationsAndFpsComeFromTheFile) {
    EXPECT_FLOAT_EQ(timeline->fps(), 60.f);
    // 30 frames at 60 fps are half a second; a clip that does not exist has length 0.
    EXPECT_FLOAT_EQ(timeline->clipDuration("open_2"), 0.5f);
    EXPECT_FLOAT_EQ(timeline->clipDuration("none"), 0.f);
    write(
        "layouts/LayerSlow.xml",
        R"(<layout fps="30"><timeline><clip name="play" start="0" end="30"/></timeline></layout>)");
    engine::Timeline* slow = engine::Timeline::create("LayerSlow.csb");
    EXPECT_FLOAT_EQ(slow->clipDuration("play"), 1.f);
    int ends = 0;
    slow->setLastFrameCallback([&] { ++ends; });
    root->runAction(slow);
    slow->play("play", false);
    // At 30 fps a timeline frame takes two director steps, so the 30-frame clip ends on step 60.
    engine::testkit::advanceFrames(59);
    EXPECT_EQ(ends, 0);
    engine::testkit::advanceFrames(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimelineTest, MissingFileGivesATimelineWithoutClips) {
    engine::Timeline* none = engine::Timeline::create("LayerGone.csb");
    EXPECT_TRUE(engine::LogCapture::contains("layout: cannot find \"LayerGone.csb\""));
    EXPECT_FALSE(none->hasClip("open"));
    // A missing file still gives a timeline that can be called, just one that plays nothing.
    none->play("open", false);
    EXPECT_FALSE(none->isPlaying());
}

}  // namespace
