/*
 * Checks how a tank turns hull and turret round a ring of 36 directions, and how its shots repeat
 * on a timer instead of on animation frames. Hull and turret each have their own display sprite,
 * and both move one direction per step of 0.05 s. Most tests call startAt to settle the tank, then
 * give one order and count steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/sprite/RkSpriteTank.h"
#include "engine/Sprite.h"
#include "tests/battle/sprite/RkSpriteFixture.h"

namespace {

class SpriteTankTest : public RkSpriteFixture {
protected:
    void SetUp() override {
        RkSpriteFixture::SetUp();
        // Only type 1 has a row; types 12 and 6 are used below without one.
        writeTable(row(1, 10, 401, "tank", 0, 0));
        // The first number of a name separates the parts, 1 for the turret and 2 for the hull. The
        // second is the direction, 0 to 35.
        addFrames("tank", 1, 0, 35);
        addFrames("tank", 2, 0, 35);
        tank = makeSprite(RkSpriteTank::create(), 10, 401);
        turret = engine::Sprite::create();
        scene->addChild(turret);
        tank->setTurretSprite(turret);
    }

    // Steps of 0.05 s (3 frames) each.
    void steps(int n) { engine::testkit::advanceFrames(3 * n); }

    // Starts type 1 facing `hull` and lets the loops begin.
    void startAt(int hull, int turretDirection) {
        tank->run(1, hull);
        tank->run(hull);
        tank->setTurretTarget(turretDirection);
        // Forty steps are more than any turn needs, since the short way round is at most 18.
        steps(40);
        ASSERT_EQ(tank->getTurretDirection(), turretDirection);
        events->started.clear();
    }

    RkSpriteTank* tank = nullptr;
    engine::Sprite* turret = nullptr;
};

TEST_F(SpriteTankTest, HullTurnsTheShortWayOneStepAtATimeCarryingTheTurret) {
    startAt(30, 32);
    // Going up from 30 to 4 takes 10 steps and going down takes 26.
    tank->run(4);  // 10 steps ahead across 0
    steps(1);
    EXPECT_EQ(tank->getHullDirection(), 31);
    EXPECT_EQ(tank->getTurretDirection(), 33);
    steps(4);
    EXPECT_EQ(tank->getHullDirection(), 35);
    steps(1);
    EXPECT_EQ(tank->getHullDirection(), 0);
    EXPECT_EQ(tank->getTurretDirection(), 2);
    EXPECT_TRUE(events->started.empty());
    steps(4);
    EXPECT_EQ(tank->getHullDirection(), 4);
    EXPECT_EQ(tank->getTurretDirection(), 6);
    // The turret's target moved with the hull, from 32 by 10 to 42, which is 6 on the ring. Had it
    // stayed at 32, the turret would now turn back.
    EXPECT_EQ(tank->getTurretTarget(), 6);
    EXPECT_EQ(events->started, std::vector<int>{1});
    steps(3);
    EXPECT_EQ(tank->getHullDirection(), 4);
    EXPECT_EQ(shown(), "tank_2_4");
    EXPECT_EQ(shown(turret), "tank_1_6");
}

TEST_F(SpriteTankTest, HalfATurnGoesUpWhenTheTargetIsTheLargerNumber) {
    startAt(0, 0);
    tank->run(18);
    steps(1);
    // Both ways are 18 steps long here, so only the tie rule decides.
    EXPECT_EQ(tank->getHullDirection(), 1);
    startAt(18, 18);
    tank->run(0);
    steps(1);
    EXPECT_EQ(tank->getHullDirection(), 17);
}

TEST_F(SpriteTankTest, TurretTurnsAloneTowardItsTarget) {
    startAt(9, 9);
    tank->setTurretTarget(5);
    steps(1);
    EXPECT_EQ(tank->getTurretDirection(), 8);
    EXPECT_EQ(tank->getHullDirection(), 9);
}

TEST_F(SpriteTankTest, ShotTimerEndsTheShotAtZeroOnFixedSteps) {
    startAt(0, 0);
    tank->addAnimation(false, {12});
    steps(1);
    ASSERT_EQ(tank->getCurrentType(), 12);
    steps(1);
    ASSERT_TRUE(tank->isShooting());
    EXPECT_TRUE(tank->isFiring());
    // 0.2 less two steps of 0.1 lands on zero exactly.
    tank->updateShot(0.1f);
    EXPECT_TRUE(tank->isShooting());
    tank->updateShot(0.1f);
    EXPECT_FALSE(tank->isShooting());
    EXPECT_FALSE(tank->isFiring());
    steps(1);
    EXPECT_TRUE(tank->isShooting());
}

TEST_F(SpriteTankTest, AttackingTankFiresAgainAndAgainOnItsOwnClock) {
    startAt(0, 0);
    tank->addAnimation(false, {12});
    events->firing.clear();
    engine::testkit::advanceFrames(60);
    // The list also holds the ends, so only the true entries are counted. Sixty frames are one
    // second, room for five shots of 0.2 s and the start of a sixth.
    int shots = 0;
    for (bool firing : events->firing) shots += firing ? 1 : 0;
    EXPECT_GE(shots, 3);
    EXPECT_LE(shots, 6);
}

TEST_F(SpriteTankTest, QueuedTypeStartsOnceTheHullIsAtItsTarget) {
    startAt(0, 0);
    tank->run(3);
    tank->addAnimation(true, {6, 1});
    // After two steps the hull is at 2, one short of its target, so the queue still waits.
    steps(2);
    EXPECT_EQ(tank->getCurrentType(), 1);
    steps(1);
    EXPECT_EQ(tank->getCurrentType(), 6);
    EXPECT_EQ(events->started, (std::vector<int>{6, 6}));
    steps(1);
    EXPECT_EQ(tank->getCurrentType(), 1);
}

}  // namespace
