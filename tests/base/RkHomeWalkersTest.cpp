/*
 * Checks the figures that walk about on the home map: their speed, their way along a path of
 * points, and the stop to cheer. SetUp supplies the animation rows and registerFrames the picture
 * frames, which each test puts in the cache before the layer it examines is made. That layer is
 * either the home screen's own, through layer(), or one with a chosen path, through ownLayer().
 * The tests then let game time run and compare position, target index, move action and animation
 * type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUI.h"
#include "Classes/base/RkMainUIRoleManager.h"
#include "Classes/base/RkMainUIRoleMove.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/data/RkAnimationData.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Action.h"
#include "engine/FrameCache.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/base/RkHomeTest.h"

namespace {

// The home screen with the walk (6) and victory (33) rows of the own side's
// rifle, eight frames of 0.1 s each in every direction.
class RkHomeWalkersTest : public RkHomeTest {
protected:
    void SetUp() override {
        RkHomeTest::SetUp();
        std::string rows;
        for (int type : {6, 33}) {
            const std::string t = std::to_string(type);
            // Only the type is filled in here. The two %d left in png_path stand for direction and
            // frame, so the names must match those of registerFrames, such as walker_6_1_8. Eight
            // frames of 0.1 s make one loop of 0.8 s, which the victory test counts on.
            rows += "<item name=\"" + t +
                    "\" camp=\"10\" weapon=\"1\" filename=\"walker_%d\" png_path=\"walker_" + t +
                    "_%d_%d\" min=\"1\" max=\"8\" sequence=\"0\" span=\"1\" speed=\"0.1\" "
                    "send_start=\"-1\" send_end=\"-1\"/>\n";
        }
        game->writeAsset("xml/animation.xml",
                         "<data version=\"1\"><animations>" + rows + "</animations></data>");
        // Dropped so that the next use reads the rows just written.
        RkAnimationData::destroyRkAnimationData();
    }
    // The base ends the game first, while the table and frames are still there; only then are they
    // dropped. The frame cache is shared, so frames left in it would reach tests that register
    // none.
    void TearDown() override {
        RkHomeTest::TearDown();
        RkAnimationData::destroyRkAnimationData();
        engine::FrameCache::getInstance().removeAll();
    }

    // Makes 2 x 8 x 8 = 128 frames. They have no texture, only a size, since the tests look at
    // names, timing and position and not at pixels.
    void registerFrames() {
        for (int type : {6, 33}) {
            for (int d = 1; d <= 8; ++d) {
                for (int f = 1; f <= 8; ++f) {
                    engine::FrameCache::getInstance().addSpriteFrame(
                        engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 64, 64)),
                        "walker_" + std::to_string(type) + "_" + std::to_string(d) + "_" +
                            std::to_string(f));
                }
            }
        }
    }

    // Null when there is no layer or it is of another class, so callers check it before use. Home
    // has to be reached first.
    RkMainUIRoleManager* layer() const {
        return dynamic_cast<RkMainUIRoleManager*>(home()->getRoleManager());
    }

    // A layer of its own on the map, as the building pages make theirs.
    RkMainUIRoleManager* ownLayer(const std::vector<engine::Vec2>& path,
                                  const std::vector<std::pair<engine::Vec2, int>>& walkers) {
        // The map is looked up in the running home screen, so this too needs reachHome first.
        engine::Node* map = game->findNode("svMap");
        return static_cast<RkMainUIRoleManager*>(
            RkMainUIOpeners::buildWalkerLayer(map, path, walkers));
    }
};

TEST_F(RkHomeWalkersTest, FourWalkersWalkTheSharedPathFromTheirStartPoints) {
    registerFrames();
    // Cleared before the home screen is built, so a message found afterwards can only come from
    // this run.
    engine::LogCapture::clear();
    reachHome();
    EXPECT_FALSE(engine::LogCapture::contains("home: no walker layer for the map"));
    RkMainUIRoleManager* walkers = layer();
    ASSERT_NE(walkers, nullptr);
    auto* map = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svMap"));
    ASSERT_NE(map, nullptr);
    // The layer hangs in the inner container, which is what scrolls, so the walkers move along
    // with the map.
    EXPECT_EQ(walkers->parent(), map->innerContainer());
    ASSERT_EQ(walkers->getRoles().size(), 4u);
    // Each start is a point together with the index of the path point to walk to first.
    const auto& starts = RkMainUI::walkers();
    const auto& path = RkMainUI::walkPath();
    for (size_t i = 0; i < 4; ++i) {
        RkMainUIRoleMove* role = walkers->getRoles()[i];
        EXPECT_EQ(role->startPoint.get(), starts[i].first);
        EXPECT_EQ(role->getTargetIndex(), starts[i].second);
        EXPECT_EQ(role->getSpritePlayer()->getCurrentType(), RkMainUIRoleMove::kWalk);
        EXPECT_FALSE(role->findInChildByName("icon_fear")->isVisible());
        EXPECT_FALSE(role->findInChildByName("icon_def")->isVisible());
        EXPECT_FALSE(role->findInChildByName("loadingBarHp")->isVisible());
        EXPECT_EQ(
            dynamic_cast<engine::ui::Text*>(role->findInChildByName("labRoleName"))->getString(),
            "");
    }
    // Positions are taken now and not from startPoint, because the walkers have been moving since
    // the screen came up.
    std::vector<engine::Vec2> before;
    std::vector<int> indices;
    for (RkMainUIRoleMove* role : walkers->getRoles()) {
        before.push_back(role->position());
        indices.push_back(role->getTargetIndex());
    }
    // 10 map units per 0.3 s, straight at the target point.
    game->advanceSeconds(0.3);
    int walked = 0;
    for (size_t i = 0; i < 4; ++i) {
        RkMainUIRoleMove* role = walkers->getRoles()[i];
        // A walker that reached its point meanwhile has turned a corner, so the straight distance
        // no longer equals the way it went. It is left out here.
        if (role->getTargetIndex() != indices[i]) continue;
        ++walked;
        const engine::Vec2 target = path[static_cast<size_t>(indices[i])];
        EXPECT_NEAR(before[i].distance(role->position()), 10.f, 0.5f) << i;
        // The check above would also pass for a step sideways. This one asks that the distance to
        // the target shrinks by the same 10 units, which holds only for a walk straight at it.
        EXPECT_NEAR(before[i].distance(target) - role->position().distance(target), 10.f, 0.5f)
            << i;
        EXPECT_EQ(role->getSpritePlayer()->getDirection(),
                  RkUtility::getDirection(role->position(), target))
            << i;
    }
    // Keeps the loop from passing because everyone was skipped: at most one of the four may have
    // turned in this short time.
    EXPECT_GE(walked, 3);
    EXPECT_LE(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkHomeWalkersTest, WalkersAdvanceTheirIndexAndWrapAfterTheLastPoint) {
    reachHome();
    registerFrames();
    // From (100, 130) to point 2 takes 0.9 s; then it wraps to point 0.
    RkMainUIRoleManager* own = ownLayer({{100, 100}, {130, 100}, {130, 130}}, {{{100, 130}, 2}});
    // The walker starts at (100, 130), so its first leg to (130, 130) is 30 units, or three times
    // 0.3 s.
    RkMainUIRoleMove* role = own->getRoles().front();
    EXPECT_EQ(role->getTargetIndex(), 2);
    game->advanceSeconds(1.0);
    EXPECT_EQ(role->getTargetIndex(), 0);
    // The next leg, from (130, 130) to (100, 100), takes 1.27 s.
    game->advanceSeconds(1.0);
    EXPECT_EQ(role->getTargetIndex(), 0);
    // The diagonal leg is about 42.4 units long. It began at 0.9 s and ends near 2.17 s, so at 2.0
    // s the index is still 0 and at 2.5 s it is 1.
    game->advanceSeconds(0.5);
    EXPECT_EQ(role->getTargetIndex(), 1);
    // About 0.33 s into the leg to (130, 100) the walker is some 11 units past the corner, hence
    // the bound of 15.
    EXPECT_LT(role->position().distance({100, 100}), 15.f);
}

TEST_F(RkHomeWalkersTest, WalkerOnItsTargetAdvancesAtOnceAndEmptyOrLongIndicesAreSafe) {
    reachHome();
    registerFrames();
    // The first walker stands on its own target, a leg of length zero. The second asks for index 7
    // on a path of two points and has to be brought into range, which gives 1.
    RkMainUIRoleManager* own = ownLayer({{200, 200}, {260, 200}}, {{{200, 200}, 0}, {{0, 0}, 7}});
    RkMainUIRoleMove* onTarget = own->getRoles()[0];
    RkMainUIRoleMove* wrapped = own->getRoles()[1];
    EXPECT_EQ(wrapped->getTargetIndex(), 1);
    game->advanceFrames(2);
    EXPECT_EQ(onTarget->getTargetIndex(), 1);

    // With no points there is no index to bring into range and nowhere to go, so the walker must
    // stand still without a move action.
    RkMainUIRoleManager* none = ownLayer({}, {{{50, 50}, 3}});
    RkMainUIRoleMove* standing = none->getRoles().front();
    game->advanceSeconds(0.5);
    EXPECT_EQ(standing->position(), engine::Vec2(50, 50));
    EXPECT_EQ(standing->getMoveAction(), nullptr);
    // The end of the cheer normally starts the walk again; with an empty path that must not move
    // the walker either. One second is longer than the 0.8 s loop.
    standing->victory();
    game->advanceSeconds(1.0);
    EXPECT_EQ(standing->position(), engine::Vec2(50, 50));

    // A path whose points all coincide moves on once per frame, not in a
    // loop within one.
    RkMainUIRoleManager* still = ownLayer({{300, 300}, {300, 300}}, {{{300, 300}, 0}});
    RkMainUIRoleMove* circling = still->getRoles().front();
    // The index is read and not taken as 0, since making the layer may already have moved it on.
    // With two points, a second step in the same frame would bring it back to this value and fail
    // the check.
    const int index = circling->getTargetIndex();
    game->advanceFrames(1);
    EXPECT_NE(circling->getTargetIndex(), index);
}

TEST_F(RkHomeWalkersTest, VictoryStopsEveryWalkerToCheerAndThenTheyWalkOn) {
    registerFrames();
    reachHome();
    RkMainUIRoleManager* walkers = layer();
    ASSERT_NE(walkers, nullptr);
    game->advanceSeconds(0.5);
    // The checks that follow run with no frame in between, so the stop, the change of animation
    // and the turn to direction 8 must all happen within the call.
    walkers->victory();
    std::vector<engine::Vec2> stopped;
    for (RkMainUIRoleMove* role : walkers->getRoles()) {
        EXPECT_EQ(role->getMoveAction(), nullptr);
        EXPECT_EQ(role->getSpritePlayer()->getCurrentType(), RkMainUIRoleMove::kVictory);
        EXPECT_EQ(role->getSpritePlayer()->getDirection(), 8);
        stopped.push_back(role->position());
    }
    // At 0.5 s the 0.8 s cheer is still playing, so no walker may have moved.
    game->advanceSeconds(0.5);
    for (size_t i = 0; i < stopped.size(); ++i)
        EXPECT_EQ(walkers->getRoles()[i]->position(), stopped[i]) << i;
    // The cheer is one loop of 0.8 s; then the walk comes up again.
    game->advanceSeconds(1.0);
    // By now 1.5 s have passed since the call, which leaves about 0.7 s of walking, or some 23
    // units, enough to tell each position from where it stopped.
    for (size_t i = 0; i < stopped.size(); ++i) {
        RkMainUIRoleMove* role = walkers->getRoles()[i];
        EXPECT_EQ(role->getSpritePlayer()->getCurrentType(), RkMainUIRoleMove::kWalk) << i;
        EXPECT_NE(role->getMoveAction(), nullptr) << i;
        EXPECT_NE(role->position(), stopped[i]) << i;
    }
    EXPECT_LE(RkUILayout::getLockTouchNum(), 0);
}

}  // namespace
