/*
 * Runs sprite-sheet animations on a sprite and steps the engine by hand to check which frames are
 * shown, when the per-frame hook fires and when a loop ends. The fixture registers a texture of
 * fixed size, so frames can be cut from it by position. Most tests go through one helper that
 * wraps the animation and a loop-counting callback in an endless sequence, with hook positions and
 * loop counts written to locals of the test. Expected values assume that one advanced frame is
 * 1/60 s.
 */
#include "engine/Actions.h"
#include "engine/FrameAnimation.h"
#include "engine/FrameCache.h"
#include "engine/Sprite.h"
#include "engine/tests/UiSceneTest.h"

#include <string>
#include <vector>

namespace {

using engine::Rect;

class FrameAnimationTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // The sheet is four 64-pixel cells wide, which is why no test asks for more than four
        // frames.
        engine::TextureCache::getInstance().setFixtureSize("unit.png", 256, 64);
        texture = engine::TextureCache::getInstance().addImage("unit.png");
        sprite = engine::Sprite::create();
        scene->addChild(sprite);
    }
    // Cell i starts at x = i * 64, so frame 2 is Rect(128, 0, 64, 64). An n of 0 gives an empty
    // list, which the empty-animation test relies on.
    std::vector<engine::SpriteFrame*> frames(int n) {
        std::vector<engine::SpriteFrame*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(engine::SpriteFrame::create(texture, Rect(i * 64.f, 0, 64, 64)));
        return out;
    }
    // Repeat forever: the animation, then a loop-end call, as the unit
    // sprites run it.
    engine::FrameAnimationAction* loop(int n, float delay, std::vector<int>* hooks, int* loops) {
        auto* anim =
            engine::FrameAnimationAction::create(engine::FrameAnimation::create(frames(n), delay));
        anim->setFrameChangedCallback([hooks](int position) { hooks->push_back(position); });
        // The actions keep the raw hooks and loops pointers, so both must stay valid for as long
        // as the sprite is stepped.
        sprite->runAction(engine::ForeverAction::create(engine::SequenceAction::create(
            {anim, engine::CallbackAction::create([loops] { ++*loops; })})));
        return anim;
    }
    engine::Texture* texture = nullptr;
    engine::Sprite* sprite = nullptr;
};

TEST_F(FrameAnimationTest, HookCarriesEachOneBasedPositionOncePerPlayOverLoops) {
    std::vector<int> hooks;
    int loops = 0;
    engine::FrameAnimationAction* anim = loop(3, 2.f / 60.f, &hooks, &loops);
    EXPECT_EQ(anim->framesShown(), 0);
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i) {
        engine::testkit::advanceFrames(1);
        shown.push_back(anim->framesShown());
    }
    // 3 frames of 2 frame times each: one play is 6 frames long, and the
    // last frame stays on display at the loop end until the next play starts.
    EXPECT_EQ(hooks, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    // With a delay of two steps per frame the value moves on at steps 2 and 4, stays at 2 through
    // step 6, and returns to 0 at step 7 when the second play begins.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2, 2, 2, 0, 1, 1, 2, 2, 2}));
    EXPECT_EQ(sprite->textureRect(), Rect(128, 0, 64, 64));
    EXPECT_EQ(loops, 2);
}

TEST_F(FrameAnimationTest, AFrameSkippedByABigStepStillGetsItsHook) {
    std::vector<int> hooks;
    int loops = 0;
    // Four frames of 1/120 s last 1/30 s, so two steps finish exactly one play, and each step has
    // to report two positions.
    loop(4, 1.f / 120.f, &hooks, &loops);  // two frames per 1/60 s step
    engine::testkit::advanceFrames(2);
    EXPECT_EQ(hooks, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(loops, 1);
}

TEST_F(FrameAnimationTest, EmptyAnimationIsOneFrameTimeAndCallsNoHook) {
    std::vector<int> hooks;
    int loops = 0;
    // The 0.1 s delay has no effect without frames: the duration is still one frame time, so five
    // steps end five loops.
    engine::FrameAnimationAction* anim = loop(0, 0.1f, &hooks, &loops);
    EXPECT_FLOAT_EQ(anim->duration(), 1.f / 60.f);
    engine::testkit::advanceFrames(5);
    EXPECT_EQ(loops, 5);
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(anim->framesShown(), 0);
    EXPECT_EQ(sprite->spriteFrame(), nullptr);
}

TEST_F(FrameAnimationTest, ZeroSpeedLoopsAtMostOncePerFrame) {
    std::vector<int> hooks;
    int loops = 0;
    // A zero delay must not spin inside one step: each step completes a single play, giving 1, 2
    // and one loop end.
    loop(2, 0.f, &hooks, &loops);
    engine::testkit::advanceFrames(3);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(hooks, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST_F(FrameAnimationTest, HookMayReplaceTheRunningLoop) {
    std::vector<int> hooks;
    int replaced = 0;
    auto* anim =
        engine::FrameAnimationAction::create(engine::FrameAnimation::create(frames(3), 1.f / 60.f));
    anim->setFrameChangedCallback([&](int position) {
        hooks.push_back(10 + position);
        // The counter lets the swap happen once. It stops the action whose hook is still running,
        // so position 3 is never reported and 13 is missing from the result.
        if (position == 2 && replaced++ == 0) {
            sprite->stopAllActions();
            sprite->runAction(engine::FrameAnimationAction::create(
                engine::FrameAnimation::create(frames(2), 1.f)));
        }
    });
    sprite->runAction(anim);
    engine::testkit::advanceFrames(4);
    EXPECT_EQ(hooks, (std::vector<int>{11, 12}));
    // The replacement lasts 2 s, far beyond the four steps, so it is still the one running action.
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
}

TEST_F(FrameAnimationTest, NotASpriteIsLogged) {
    auto* node = engine::Node::create();
    scene->addChild(node);
    std::vector<int> hooks;
    auto* anim =
        engine::FrameAnimationAction::create(engine::FrameAnimation::create(frames(2), 1.f / 60.f));
    anim->setFrameChangedCallback([&](int p) { hooks.push_back(p); });
    node->runAction(anim);
    // Checked before any frame is advanced, so the message must come from runAction itself. The
    // action still runs and calls its hook for both frames.
    EXPECT_TRUE(engine::LogCapture::contains("frame animation: the target is not a sprite"));
    engine::testkit::advanceFrames(3);
    EXPECT_EQ(hooks, (std::vector<int>{1, 2}));
}

}  // namespace
