/*
 * Runs animations on a live scene and checks that they reach their end. The fixture gives each
 * test a reset engine, a new scene and the sample assets. For rows, playOnce() puts the frames on
 * a sprite, steps the clock past the play's length and returns the positions the hook reported,
 * which the test compares with the row's own frame list. For clips, a layout and its timeline go
 * into the scene together and a callback tells whether the last frame came. Time moves by
 * advanceFrames() alone, reckoned at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Classes/data/RkAnimationData.h"
#include "engine/Director.h"
#include "engine/FrameAnimation.h"
#include "engine/FrameCache.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "engine/Timeline.h"
#include "engine/ui/Layout.h"
#include "tests/data/RkSampleAtlas.h"
#include "tests/data/RkSampleLayouts.h"
#include "tests/support/RkTestAssetRoot.h"

// Every animation row the sample battles can show, played once from the
// shipped atlases as a unit sprite plays it: each frame goes on display and the
// frame hook sees it, so a row that fires reaches its "send_start" frame.
// And every clip the battle plays on its layouts runs to its last frame.
namespace {

class SampleAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testkit::resetEngine();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        engine::testkit::resetEngine();
        // These caches are singletons that outlive the fixture, so frames and textures left in
        // them could reach a later test.
        engine::FrameCache::getInstance().removeAll();
        engine::TextureCache::getInstance().removeAllTextures();
    }

    // The 1-based positions the hook reported during one play.
    std::vector<int> playOnce(const RkAnimationItem* row, int direction) {
        std::vector<engine::SpriteFrame*> frames = RkSampleAtlas::framesOf(row, direction);
        std::vector<int> hooks;
        // An empty result is reported by the caller, which expects at least one position.
        if (frames.empty()) return hooks;
        auto* animation = engine::FrameAnimation::create(frames, row->speed.get());
        auto* action = engine::FrameAnimationAction::create(animation);
        // The callback writes to a local by reference, so the sprite has to leave the scene before
        // this function returns.
        action->setFrameChangedCallback([&hooks](int position) { hooks.push_back(position); });
        engine::Sprite* sprite = engine::Sprite::create();
        scene->addChild(sprite);
        sprite->runAction(action);
        // Rounded up with one frame to spare: 0.51 seconds is 30.6 frames, which gives 31 + 1 =
        // 32.
        engine::testkit::advanceFrames(static_cast<int>(std::ceil(animation->duration() * 60)) + 1);
        scene->removeChild(sprite);
        return hooks;
    }

    // Every row that plays frames: infantry of both sides, forts, planes and
    // map objects (tanks turn and fire by their own clock, not by frames).
    std::vector<RkAnimationItem*> frameRows() {
        std::vector<RkAnimationItem*> rows;
        for (RkAnimationItem* row :
             RkAnimationData::getRkAnimationData()->getAnimations().getRows()) {
            if (!RkSampleAtlas::isTankRow(row)) rows.push_back(row);
        }
        return rows;
    }

    // As a member it is built before SetUp() and destroyed after TearDown(), so the assets are
    // there throughout a test.
    RkTestAssetRoot sample{"rk-sample-animation-", RK_RES_DIR};
    engine::Scene* scene = nullptr;
};

TEST_F(SampleAnimationTest, EveryRowThatPlaysFramesShowsEachFrameToTheHook) {
    const std::vector<RkAnimationItem*> rows = frameRows();
    // A floor on the row count, so that a table read only in part cannot pass.
    ASSERT_GT(rows.size(), 600u);
    int firing = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RkAnimationItem* row = rows[i];
        // Plays each row in one direction and cycles through all eight: row 0 gets direction 1,
        // row 7 gets 8 and row 8 gets 1 again.
        const int direction = static_cast<int>(i % 8) + 1;
        const std::string who =
            "animation " + std::to_string(row->name.get()) + "/" + std::to_string(row->camp.get()) +
            "/" + std::to_string(row->weapon.get()) + " direction " + std::to_string(direction);
        const std::vector<int> hooks = playOnce(row, direction);
        // Counts the frames the row lists, not those found. framesOf() leaves out frames the cache
        // lacks, so 5 listed and 4 found gives 1 to 4 against 1 to 5 and fails.
        std::vector<int> every(row->getFrames().size());
        for (size_t n = 0; n < every.size(); ++n) every[n] = static_cast<int>(n) + 1;
        EXPECT_FALSE(hooks.empty()) << who;
        EXPECT_EQ(hooks, every) << who;
        // A negative send_start means the row does not fire. Positions start at 1, so a value of 0
        // counts as firing and fails below.
        if (row->send_start.get() >= 0) {
            ++firing;
            std::set<int> seen(hooks.begin(), hooks.end());
            EXPECT_TRUE(seen.count(row->send_start.get())) << who << " never fires";
            EXPECT_TRUE(seen.count(row->send_end.get())) << who << " never stops firing";
        }
    }
    EXPECT_GT(firing, 0);
}

TEST_F(SampleAnimationTest, EveryClipOfTheBattleLayoutsRunsToItsLastFrame) {
    int clips = 0;
    for (const RkSampleLayouts::Layout& layout : RkSampleLayouts::kBattleLayouts) {
        if (layout.clips.empty()) continue;
        engine::ui::Layout* root = engine::LayoutLoader::load(layout.file);
        scene->addChild(root);
        engine::Timeline* timeline = engine::Timeline::create(layout.file);
        root->runAction(timeline);
        for (const char* clip : layout.clips) {
            ++clips;
            bool ended = false;
            engine::LogCapture::clear();
            // The flag lives for one pass of the loop, so the callback is replaced for each clip
            // before the clock moves again.
            timeline->setLastFrameCallback([&ended] { ended = true; });
            timeline->play(clip, false);
            engine::testkit::advanceFrames(
                static_cast<int>(std::ceil(timeline->clipDuration(clip) * 60)) + 2);
            EXPECT_TRUE(ended) << layout.file << " " << clip;
            // A clip without length could end at once and prove nothing.
            EXPECT_GT(timeline->clipDuration(clip), 0.f) << layout.file << " " << clip;
            EXPECT_FALSE(engine::LogCapture::contains("timeline:")) << engine::LogCapture::text();
        }
        scene->removeChild(root);
    }
    EXPECT_GT(clips, 10);
}

}  // namespace
