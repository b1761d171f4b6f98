/*
 * Exercises the AudioEngine singleton through what it remembers: the music state, a log of the
 * calls made, the looping effects still active and the ids it hands out. Each test starts from a
 * reset engine and two small files on disk, issues calls and reads the records back. Because the
 * object is shared by the whole program, the reset before and after each test keeps ids and calls
 * from leaking into the next one.
 */
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "engine/tests/UiFixtureDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::AudioEngine;
using Op = AudioEngine::Op;

class AudioEngineTest : public UiFixtureDir {
protected:
    void SetUp() override {
        UiFixtureDir::SetUp();
        // The content is only a placeholder; the tests depend on whether a path can be found, not
        // on playable sound.
        write("music/ui_bg.mp3", "x");
        write("music/101.ogg", "x");
        audio().reset();
    }
    void TearDown() override {
        audio().reset();
        UiFixtureDir::TearDown();
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }
};

// Walks the music through its states, including calls that must change nothing: pausing before any
// play stays None, resuming while playing stays Playing, and resuming after a stop stays Stopped.
TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseResumeStop) {
    struct Step {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(AudioEngine&);
        AudioEngine::MusicState state;
        bool playing;
    };
    const Step steps[] = {
        {[](AudioEngine& a) { a.pauseMusic(); }, AudioEngine::MusicState::None, false},
        {[](AudioEngine& a) { a.playMusic("music/ui_bg.mp3", true); },
         AudioEngine::MusicState::Playing, true},
        {[](AudioEngine& a) { a.resumeMusic(); }, AudioEngine::MusicState::Playing, true},
        {[](AudioEngine& a) { a.pauseMusic(); }, AudioEngine::MusicState::Paused, false},
        {[](AudioEngine& a) { a.resumeMusic(); }, AudioEngine::MusicState::Playing, true},
        {[](AudioEngine& a) { a.stopMusic(true); }, AudioEngine::MusicState::Stopped, false},
        {[](AudioEngine& a) { a.resumeMusic(); }, AudioEngine::MusicState::Stopped, false},
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        steps[i].apply(audio());
        EXPECT_EQ(audio().getMusicState(), steps[i].state) << "step " << i;
        EXPECT_EQ(audio().isMusicPlaying(), steps[i].playing) << "step " << i;
    }
    // Stopping does not clear the path; the last music played can still be read.
    EXPECT_EQ(audio().getMusicPath(), "music/ui_bg.mp3");
    // All seven steps are logged, even those that left the state as it was.
    EXPECT_EQ(audio().getCalls().size(), 7u);
    EXPECT_FALSE(engine::LogCapture::contains("audio file not found"));
}

TEST_F(AudioEngineTest, CallLogKeepsOrderAndEveryArgument) {
    audio().setMusicVolume(0.2f);
    audio().playMusic("music/ui_bg.mp3", true);
    audio().preloadEffect("music/101.ogg");
    // The arguments after the path are loop, pitch, pan and gain. Their values all differ, so a
    // mix-up between them would show in the log.
    unsigned int id = audio().playEffect("music/101.ogg", true, 1.5f, -0.5f, 0.25f);
    audio().stopEffect(id);
    audio().stopMusic(false);

    const auto& calls = audio().getCalls();
    // A failed ASSERT ends the test here, before the indexing below could read past the end.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, Op::SetMusicVolume);
    EXPECT_FLOAT_EQ(calls[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0.2f);
    EXPECT_EQ(calls[1].op, Op::PlayMusic);
    EXPECT_EQ(calls[1].path, "music/ui_bg.mp3");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].op, Op::PreloadEffect);
    EXPECT_EQ(calls[2].path, "music/101.ogg");
    EXPECT_EQ(calls[3].op, Op::PlayEffect);
    EXPECT_EQ(calls[3].path, "music/101.ogg");
    EXPECT_TRUE(calls[3].loop);
    EXPECT_FLOAT_EQ(calls[3].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[3].pan, -0.5f);
    EXPECT_FLOAT_EQ(calls[3].gain, 0.25f);
    // The log holds the same id the caller received, which is what lets the later stop be matched
    // to this play.
    EXPECT_EQ(calls[3].id, id);
    EXPECT_EQ(calls[4].op, Op::StopEffect);
    EXPECT_EQ(calls[4].id, id);
    EXPECT_EQ(calls[5].op, Op::StopMusic);
    EXPECT_FALSE(calls[5].release);
}

// Each play takes the next id whether it loops or not, so b uses up 2 although only a and c are
// listed as active. Stopping frees no id: after 1, 2 and 3 the next play gets 4.
TEST_F(AudioEngineTest, EffectIdsIncreaseFromOneAndOnlyLoopsStayActive) {
    unsigned int a = audio().playEffect("music/101.ogg", true, 1.0f, 0.0f, 1.0f);
    unsigned int b = audio().playEffect("music/101.ogg", false, 1.0f, 0.0f, 1.0f);
    unsigned int c = audio().playEffect("music/101.ogg", true, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    ASSERT_EQ(audio().getActiveLoopingEffects().size(), 2u);

    audio().stopEffect(a);
    audio().stopEffect(99);  // unknown ids are recorded and change nothing
    ASSERT_EQ(audio().getActiveLoopingEffects().size(), 1u);
    EXPECT_EQ(audio().getActiveLoopingEffects()[0].id, c);
    EXPECT_EQ(audio().getActiveLoopingEffects()[0].path, "music/101.ogg");

    audio().stopEffect(c);
    EXPECT_TRUE(audio().getActiveLoopingEffects().empty());
    EXPECT_EQ(audio().playEffect("music/101.ogg", false, 1.0f, 0.0f, 1.0f), 4u);
}

// A missing file is reported in the log but otherwise treated like a found one: the effect gets
// the next id and is listed as looping, and the music state becomes Playing.
TEST_F(AudioEngineTest, MissingFileStillGetsIdAndLogLine) {
    audio().playEffect("music/101.ogg", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(audio().playEffect("music/nothing.ogg", true, 1.0f, 0.0f, 1.0f), 2u);
    EXPECT_TRUE(engine::LogCapture::contains("audio file not found: music/nothing.ogg"));
    ASSERT_EQ(audio().getActiveLoopingEffects().size(), 1u);

    audio().playMusic("music/gone.mp3", true);
    EXPECT_TRUE(engine::LogCapture::contains("audio file not found: music/gone.mp3"));
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().preloadEffect("sound/gone.wav");
    EXPECT_TRUE(engine::LogCapture::contains("audio file not found: sound/gone.wav"));
}

// Reset clears calls, music state, path and active loops, and also the id counter, so the next
// effect is number 1 again.
TEST_F(AudioEngineTest, ResetStartsOver) {
    audio().playMusic("music/ui_bg.mp3", true);
    audio().playEffect("music/101.ogg", true, 1.0f, 0.0f, 1.0f);
    audio().reset();
    EXPECT_TRUE(audio().getCalls().empty());
    EXPECT_EQ(audio().getMusicState(), AudioEngine::MusicState::None);
    EXPECT_TRUE(audio().getMusicPath().empty());
    EXPECT_TRUE(audio().getActiveLoopingEffects().empty());
    EXPECT_EQ(audio().playEffect("music/101.ogg", false, 1.0f, 0.0f, 1.0f), 1u);
}

}  // namespace
