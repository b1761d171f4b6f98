/*
 * Checks the shipped animation table and atlases against what the animators can request. The first
 * test collects pairs of weapon kind and side, has the factory build the animator for each, looks
 * up its animation types and tests each type in eight directions. Tanks are drawn from two parts
 * and have a test of their own. The data singletons and frame caches are global, so they are
 * emptied around each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/sprite/RkBattleCHNCivilianAction.h"
#include "Classes/battle/sprite/RkBattleCHNRocketTubeAction.h"
#include "Classes/battle/sprite/RkBattleFortAction.h"
#include "Classes/battle/sprite/RkBattleMachineGunAction.h"
#include "Classes/battle/sprite/RkBattleOtherObjectAction.h"
#include "Classes/battle/sprite/RkBattleRoleAction.h"
#include "Classes/battle/sprite/RkBattleTankAction.h"
#include "Classes/data/RkAnimationData.h"
#include "Classes/data/RkArmamentData.h"
#include "engine/FrameCache.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "tests/data/RkSampleAtlas.h"

// Every animation an animator of the shipped weapons can ask for, with the
// posture changes and the moves and idles the sprite puts in after them,
// has a row in the shipped table whose frames are all in the shipped atlases
// in every direction.
namespace {

// The lists are kept by hand: an animator that starts to use another type needs it added here, or
// the test will not look for it. The casts let derived classes share a list, while typeid asks for
// the exact class. An unknown animator gets an empty set, which the caller reports as a failure.
std::set<int> typesOf(const RkBattleActionBase& action) {
    const std::type_info& kind = typeid(action);
    if (dynamic_cast<const RkBattleRoleAction*>(&action))
        return {1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14,
                16, 17, 21, 22, 23, 24, 25, 26, 29, 30, 31, 32};
    if (kind == typeid(RkBattleMachineGunAction)) return {6, 13, 17, 23, 24};
    if (kind == typeid(RkBattleCHNRocketTubeAction)) return {6, 12, 16, 23};
    if (dynamic_cast<const RkBattleCHNCivilianAction*>(&action)) return {2, 4, 6, 10, 16, 23, 24};
    if (kind == typeid(RkBattleFortAction)) return {1, 12};
    if (kind == typeid(RkBattleOtherObjectAction)) return {1};
    return {};
}

class SampleAnimatorRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testkit::resetEngine();
        engine::FrameCache::getInstance().removeAll();
        RkAnimationData::destroyRkAnimationData();
    }
    void TearDown() override {
        engine::testkit::resetEngine();
        engine::FrameCache::getInstance().removeAll();
        engine::TextureCache::getInstance().removeAllTextures();
        RkAnimationData::destroyRkAnimationData();
        RkArmamentData::destroyRkArmamentData();
    }

    // A failed ASSERT leaves only this helper, so the remaining types are still checked.
    void expectRowPlays(int type, int camp, int weapon) {
        const RkAnimationItem* row =
            RkAnimationData::getRkAnimationData()->getAnimation(type, camp, weapon);
        ASSERT_NE(row, nullptr) << "type " << type << " camp " << camp << " weapon " << weapon;
        for (int direction = 1; direction <= 8; ++direction) {
            std::vector<std::string> names = RkSampleAtlas::frameNamesOf(row, direction);
            // Without this check a row with no names would pass, since zero frames would equal
            // zero names.
            EXPECT_FALSE(names.empty()) << type << "/" << camp << "/" << weapon;
            EXPECT_EQ(RkSampleAtlas::framesOf(row, direction).size(), names.size())
                << "type " << type << " camp " << camp << " weapon " << weapon << " direction "
                << direction;
        }
    }
};

TEST_F(SampleAnimatorRowsTest, EveryRowTheAnimatorsAskForIsInTheAtlases) {
    // Several weapons can share a kind, and the set makes sure each pair is tested once.
    std::set<std::pair<int, int>> units;  // (weapon kind, side)
    for (RkWeaponTemplate* weapon : RkArmamentData::getRkArmamentData()->getWeapons().getRows()) {
        const int kind = weapon->type.get();
        // Planes have no list in typesOf, and tanks are covered by the next test.
        if (kind == 2000 || (kind >= 400 && kind <= 500)) continue;
        units.insert({kind, kSideOwn});
        units.insert({kind, kSideEnemy});
    }
    // The neutral units are added by hand, since the loop above adds just the two fighting sides.
    units.insert({1, kSideNeutral});
    units.insert({60, kSideNeutral});
    // Guards against a table that failed to load, with which the loop below would pass almost
    // untested.
    ASSERT_GT(units.size(), 10u);
    for (const auto& unit : units) {
        std::unique_ptr<RkBattleActionBase> action =
            RkBattleActionBase::create(unit.first, unit.second);
        ASSERT_NE(action, nullptr) << unit.first << "/" << unit.second;
        std::set<int> types = typesOf(*action);
        EXPECT_FALSE(types.empty()) << unit.first << "/" << unit.second;
        for (int type : types) expectRowPlays(type, unit.second, unit.first);
    }
}

// One call returns the whole set: 36 directions times 2 parts make 72 frames.
TEST_F(SampleAnimatorRowsTest, EveryTankShowsBothPartsInAllThirtySixDirections) {
    for (RkTankTemplate* tank : RkArmamentData::getRkArmamentData()->getTanks().getRows()) {
        const int kind = tank->type.get();
        const RkAnimationItem* row = RkAnimationData::getRkAnimationData()->getTankAnimation(kind);
        ASSERT_NE(row, nullptr) << kind;
        EXPECT_EQ(RkSampleAtlas::framesOf(row, 1).size(), 72u) << kind;
    }
}

}  // namespace
