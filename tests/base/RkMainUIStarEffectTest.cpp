/*
 * Runs the falling star effect through its static play() and stop() and checks what it drops, how
 * long it lasts and how it leaves the scene. getCurrStarEffect() gives the one running effect, and
 * the cases compare it with the effects found among the scene's children. play() needs a scene,
 * which reachHome() provides.
 */
#include <string>
#include <vector>

#include "Classes/base/RkMainUIStarEffect.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "tests/base/RkHomeTest.h"

namespace {

class RkMainUIStarEffectTest : public RkHomeTest {
protected:
    void TearDown() override {
        // The current effect is static and would outlive the case; two of the cases end with one
        // running. It is stopped before the base class tears down.
        RkMainUIStarEffect::stop();
        RkHomeTest::TearDown();
    }
    static std::vector<RkMainUIStarEffect*> effectsOnScene() {
        std::vector<RkMainUIStarEffect*> found;
        for (engine::Node* child : RkGameSceneBase::getNextScene()->children()) {
            if (auto* effect = dynamic_cast<RkMainUIStarEffect*>(child)) found.push_back(effect);
        }
        return found;
    }
    static std::vector<engine::Sprite*> stars(RkMainUIStarEffect* effect) {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : effect->children()) {
            if (auto* star = dynamic_cast<engine::Sprite*>(child)) found.push_back(star);
        }
        return found;
    }
};

TEST_F(RkMainUIStarEffectTest, OneEffectDropsAStarAFrameForThreeSeconds) {
    reachHome();
    RkMainUIStarEffect::play();
    RkMainUIStarEffect* effect = RkMainUIStarEffect::getCurrStarEffect();
    ASSERT_NE(effect, nullptr);
    // A second start while one runs must keep the same effect and add none to the scene.
    RkMainUIStarEffect::play();
    EXPECT_EQ(RkMainUIStarEffect::getCurrStarEffect(), effect);
    ASSERT_EQ(effectsOnScene(), std::vector<RkMainUIStarEffect*>{effect});
    const engine::Size& win = engine::Director::getInstance().winSize();
    EXPECT_EQ(effect->localZ(), 1500);
    EXPECT_FLOAT_EQ(effect->position().y, win.height);
    // The effect sits at the top edge, so falling the window height plus 30 takes a star 30 below
    // the bottom.
    EXPECT_FLOAT_EQ(effect->getFallDistance(), win.height + 30);

    game->advanceFrames(30);
    std::vector<engine::Sprite*> made = stars(effect);
    EXPECT_EQ(made.size(), 30u);
    for (engine::Sprite* star : made) {
        const std::string path = star->texturePath();
        EXPECT_TRUE(path == "image/star/1.png" || path == "image/star/2.png") << path;
        EXPECT_GE(star->position().x, 0.f);
        EXPECT_LE(star->position().x, win.width);
        EXPECT_GE(star->opacity(), 80);
    }

    // The first star falls below the bottom edge in 1 s, blinking as it goes.
    engine::Sprite* first = made.front();
    const float x = first->position().x;
    bool blinked = false;
    // With the 30 frames before, this makes 75 frames or 1.25 s, enough for the first star to
    // finish its fall.
    for (int frame = 0; frame < 45; ++frame) {
        game->advanceFrames(1);
        blinked = blinked || !first->isVisible();
    }
    EXPECT_TRUE(blinked);
    EXPECT_FLOAT_EQ(first->position().x, x);
    // Measured from the effect at the top edge, hence negative.
    EXPECT_FLOAT_EQ(first->position().y, -(win.height + 30));

    // Of the 3 s, 1.25 have passed; 1.65 more reach 2.9 s, and the next 0.2 go past the end to 3.1
    // s.
    game->advanceSeconds(3.0 - 75.0 / 60 - 0.1);
    EXPECT_EQ(RkMainUIStarEffect::getCurrStarEffect(), effect) << "still falling at 2.9 s";
    game->advanceSeconds(0.2);
    EXPECT_EQ(RkMainUIStarEffect::getCurrStarEffect(), nullptr);
    EXPECT_TRUE(effectsOnScene().empty());
    game->assertIdle();

    // Once over, the next start makes a new effect.
    RkMainUIStarEffect::play();
    EXPECT_NE(RkMainUIStarEffect::getCurrStarEffect(), nullptr);
}

TEST_F(RkMainUIStarEffectTest, StopRemovesTheEffectAndClearsItsPointer) {
    reachHome();
    RkMainUIStarEffect::play();
    game->advanceFrames(10);
    RkMainUIStarEffect::stop();
    EXPECT_EQ(RkMainUIStarEffect::getCurrStarEffect(), nullptr);
    // The pointer is checked at once, the scene's children only after a frame.
    game->advanceFrames(1);
    EXPECT_TRUE(effectsOnScene().empty());
    RkMainUIStarEffect::stop();  // none running: nothing happens
    game->assertIdle();
}

TEST_F(RkMainUIStarEffectTest, WithoutASceneNothingStartsAndALaterStartWorks) {
    // Clears earlier messages, so the one found below must come from this start.
    engine::LogCapture::clear();
    RkMainUIStarEffect::play();
    EXPECT_EQ(RkMainUIStarEffect::getCurrStarEffect(), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("star effect: no scene to show it on"));
    // The failed start must leave nothing behind that blocks a later one.
    reachHome();
    RkMainUIStarEffect::play();
    EXPECT_NE(RkMainUIStarEffect::getCurrStarEffect(), nullptr);
    EXPECT_EQ(effectsOnScene().size(), 1u);
}

}  // namespace
