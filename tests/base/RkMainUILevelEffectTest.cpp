#include <gtest/gtest.h>

#include <string>

#include "Classes/base/RkMainUILevelEffect.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "tests/framework/RkFrameworkTestScreens.h"

namespace {

// Each tier's icon has a width of its own, so an icon of the wrong tier or
// a slot spaced by the wrong picture shows in the positions.
int iconWidth(int tier) {
    return 100 * (tier + 1);
}

class RkMainUILevelEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int tier = 0; tier <= 3; ++tier) {
            engine::TextureCache::getInstance().setFixtureSize(
                "image/icon/icon_build_up" + std::to_string(tier) + ".png", iconWidth(tier), 80);
        }
        scene = rktest::runPlainScene();
        effect = RkMainUILevelEffect::create();
        effect->loadJsonWithUI();
        scene->addChild(effect);
        game.advanceFrames(1);
    }

    // Icon k of a row of the tier, at rest in its slot.
    void expectAtRest(const engine::Sprite* icon, int tier, int k, const std::string& what) {
        SCOPED_TRACE(what + " icon " + std::to_string(k));
        EXPECT_EQ(icon->texturePath(), "image/icon/icon_build_up" + std::to_string(tier) + ".png");
        EXPECT_FLOAT_EQ(icon->position().x, k * iconWidth(tier) * 0.08f + 5.f);
        EXPECT_FLOAT_EQ(icon->position().y, 0.f);
        EXPECT_FLOAT_EQ(icon->scale(), 0.08f);
        EXPECT_EQ(icon->parent(), effect);
    }

    RkGameHarness game{false};
    RkGameSceneBase* scene = nullptr;
    RkMainUILevelEffect* effect = nullptr;
};

TEST_F(RkMainUILevelEffectTest, ShowLevelDrawsTheLevelWithinItsTier) {
    struct Case {
        int level;
        int tier;
        int icons;
    };
    // Level 0 draws five icons of tier 0, as the last level of a tier does.
    const Case cases[] = {{0, 0, 5}, {1, 1, 1}, {5, 1, 5}, {6, 2, 1}, {10, 2, 5}, {7, 2, 2}};
    // One effect redraws for every case, so each row also replaces the last.
    for (const Case& c : cases) {
        const std::string what = "level " + std::to_string(c.level);
        effect->showLevel(c.level);
        game.advanceFrames(1);
        EXPECT_EQ(effect->level.get(), c.level) << what;
        ASSERT_EQ(static_cast<int>(effect->getIcons().size()), c.icons) << what;
        int sprites = 0;
        for (engine::Node* child : effect->children())
            sprites += dynamic_cast<engine::Sprite*>(child) != nullptr;
        EXPECT_EQ(sprites, c.icons) << what;
        for (int k = 0; k < c.icons; ++k) expectAtRest(effect->getIcons()[k], c.tier, k, what);
    }
}

TEST_F(RkMainUILevelEffectTest, UpgradeDrawsTheRowBeforeTheNewIconAndSpringsItIntoItsSlot) {
    struct Case {
        int from;
        int tier;  // of the level reached
        int before;
    };
    const Case cases[] = {{3, 1, 3}, {4, 1, 4}, {5, 2, 0}, {10, 3, 0}};
    for (const Case& c : cases) {
        const std::string what = "upgrade from " + std::to_string(c.from);
        effect->showLevel(c.from);
        game.advanceFrames(1);
        effect->upgrade();
        EXPECT_EQ(effect->level.get(), c.from + 1) << what;
        ASSERT_EQ(static_cast<int>(effect->getIcons().size()), c.before + 1) << what;
        for (int k = 0; k < c.before; ++k) expectAtRest(effect->getIcons()[k], c.tier, k, what);

        engine::Sprite* rising = effect->getIcons().back();
        EXPECT_EQ(rising->texturePath(),
                  "image/icon/icon_build_up" + std::to_string(c.tier) + ".png")
            << what;
        EXPECT_EQ(rising->position(), engine::Vec2(0.f, 0.f)) << what;
        EXPECT_FLOAT_EQ(rising->scale(), 0.3f) << what;
        game.advanceFrames(1);
        EXPECT_GT(rising->scale(), 0.2f) << what << ": still large as it sets off";
        game.advanceSeconds(0.5);
        expectAtRest(rising, c.tier, c.before, what);
    }
}

TEST_F(RkMainUILevelEffectTest, AStepDuringTheLastLeavesOneRisingIcon) {
    effect->showLevel(3);
    effect->upgrade();
    game.advanceSeconds(0.2);
    effect->upgrade();
    game.advanceSeconds(0.6);
    EXPECT_EQ(effect->level.get(), 5);
    ASSERT_EQ(effect->getIcons().size(), 5u);
    EXPECT_EQ(effect->children().size(), 6u);  // the icons and the empty layout root
    for (int k = 0; k < 5; ++k) expectAtRest(effect->getIcons()[k], 1, k, "two steps to 5");
}

}  // namespace
