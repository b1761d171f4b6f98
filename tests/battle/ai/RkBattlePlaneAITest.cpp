/*
 * Tests the AI of planes and of the medic. Planes are built by hand and listed with the world's
 * fighters, and their AI is either run by stepping frames or asked directly for its next action.
 * The checks cover which members a bomb hurts, when two planes count as having met, and how a
 * medic's posture follows the distance of an enemy.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/battle/ai/RkBatCHNCureAI.h"
#include "Classes/battle/ai/RkBattleCHNFighterAI.h"
#include "Classes/battle/ai/RkBattleFighterAI.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "tests/battle/ai/RkBattleAIFixture.h"

namespace {

class PlaneAITest : public RkBattleAIFixture {
protected:
    // The layout name has to be set before loadJsonWithUI, and the outer node joins the scene only
    // after the plane is loaded and initialised. The attack range of 100 is what the bomb test's
    // distances are chosen around.
    RkBattlePlayer* addPlane(const engine::Vec2& at, int side) {
        RkBattlePlayer* plane = RkBattlePlayer::create();
        plane->side = side;
        plane->setWeaponKind(2000);
        plane->setJsonName("LayerFighter.csb");
        plane->setAttackRange(100);
        plane->getAttributes()->att.set(40);
        plane->hp.set(100);
        plane->setMapPosition(at);
        plane->startPoint = at;
        plane->loadJsonWithUI();
        plane->init(false);
        scene->addChild(plane->getOuterNode());
        world.fighters.push_back(plane);
        return plane;
    }
};

// Two members stand 60 from the point under the plane, inside its range of 100, and one stands 300
// away, outside it. Thirty more frames over the same point must leave the HP as it was.
TEST_F(PlaneAITest, ABomberBombsOncePerPointAndHitsBothSides) {
    RkBattlePlayer* plane = addPlane(engine::Vec2(1000, 1000), kSideEnemy);
    RkBattleFighterAI::create(plane, nullptr, engine::Vec2());
    const engine::Vec2 over = planePosition(plane);
    RkBattlePlayer* own = addMember(over + engine::Vec2(60, 0), kSideOwn, "WEAPON_garand");
    RkBattlePlayer* enemy = addMember(over + engine::Vec2(-60, 0), kSideEnemy, "WEAPON_garand");
    RkBattlePlayer* far = addMember(over + engine::Vec2(300, 0), kSideOwn, "WEAPON_garand");
    engine::testkit::stepFixedFrames(2);
    auto* ai = dynamic_cast<RkBattleFighterAI*>(plane->getBattleAI());
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->bombPoint.get(), over);
    EXPECT_LT(own->hp.get(), 100);
    EXPECT_LT(enemy->hp.get(), 100) << "the bomb falls on both sides";
    EXPECT_EQ(far->hp.get(), 100);
    const int after = own->hp.get();
    engine::testkit::stepFixedFrames(30);
    EXPECT_EQ(own->hp.get(), after) << "one bomb per point";
}

TEST_F(PlaneAITest, AnOwnFighterShootsDownTheEnemyPlaneItMeetsAndLeaves) {
    RkBattlePlayer* enemy = addPlane(engine::Vec2(1000, 1000), kSideEnemy);
    enemy->endPoint = engine::Vec2(1000, 1500);
    RkBattlePlayer* own = addPlane(engine::Vec2(1000, 1500), kSideOwn);
    // The start is set to the plane's position as planePosition gives it, so the way flown by this
    // plane begins at zero.
    own->startPoint = planePosition(own);
    // The test holds the AI itself and calls getAction by hand, so no frames pass and the planes
    // stay exactly where they are put.
    engine::RefPtr<RkBattleCHNFighterAI> ai(RkBattleCHNFighterAI::create(nullptr));
    ai->setOwner(own);
    // The own plane flies towards smaller y, against the enemy, which flies from 1000 to 1500. The
    // steps add up: 100 and then 80 make 180.
    auto flyOwn = [own](float by) {
        engine::Node* outer = own->getOuterNode();
        outer->setPosition(outer->position() + engine::Vec2(0, -by));
    };
    // Each has flown 100 of the 500: they have not met.
    enemy->setMapPosition(engine::Vec2(1000, 1100));
    flyOwn(100);
    EXPECT_EQ(ai->getAction(1.f / 60.f), -1);
    EXPECT_TRUE(world.removedFighters.empty());
    EXPECT_EQ(own->battleState.get(), kSoldierRelaxed);
    // 250 + 180 + 75 reaches the 500 of the enemy's flight.
    enemy->setMapPosition(engine::Vec2(1000, 1250));
    flyOwn(80);
    EXPECT_EQ(ai->getAction(1.f / 60.f), 1);
    EXPECT_EQ(world.removedFighters, (std::vector<RkBattlePlayer*>{enemy}));
    EXPECT_EQ(own->battleState.get(), kSoldierWithdrawn) << "it leaves through the world's step";
    // The owner is cleared before the reference to the AI goes out of scope.
    ai->setOwner(nullptr);
}

// The enemy starts about 1414 away, comes to 200 and goes back. Each stage runs two seconds so
// that the posture change can play out, since the posture is read from the animation now shown and
// not from the one aimed at.
TEST_F(PlaneAITest, AMedicKneelsWhileAnEnemyIsNear) {
    RkBattlePlayer* medic =
        addUnit(engine::Vec2(500, 500), kSideOwn, "WEAPON_medkit", RkUnitAIKind::BatCHNCureAI);
    addSquad({medic});
    RkBattlePlayer* enemy = addMember(engine::Vec2(1500, 1500), kSideEnemy, "WEAPON_garand");
    auto posture = [medic]() {
        return RkUtility::getPosture(medic->getSpritePlayer()->getCurrentType());
    };
    play(120);
    EXPECT_EQ(posture(), kPostureStanding);
    enemy->getOuterNode()->setPosition(engine::Vec2(700, 500));
    play(120);
    EXPECT_EQ(posture(), kPostureCrouching);
    enemy->getOuterNode()->setPosition(engine::Vec2(1500, 1500));
    play(120);
    EXPECT_EQ(posture(), kPostureStanding) << "it stands up again";
}

}  // namespace
