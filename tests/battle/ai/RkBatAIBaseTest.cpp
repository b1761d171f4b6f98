/*
 * Tests the common unit AI piece by piece: when it decides, how long it cools down, when it flees,
 * how it patrols, how a burst spreads and what a fort may aim at. Some tests call a hand-made AI
 * directly, so that nothing else moves its timers; others give members a real AI and let the
 * frames run. Results are read from the members, their squad and the effects the world has
 * recorded. Random draws are checked by their bounds over many rounds, not by single values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/battle/ai/RkBatAIBase.h"
#include "Classes/battle/ai/RkBattleFortAI.h"
#include "Classes/battle/ai/RkBattleRoleAI.h"
#include "Classes/battle/effect/RkEffectsBullet.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "tests/battle/ai/RkBattleAIFixture.h"

namespace {

class BatAIBaseTest : public RkBattleAIFixture {
protected:
    // An AI driven by hand, bound to a member that does not tick it.
    engine::RefPtr<RkBatAIBase> handAI(RkBattlePlayer* member, int row) {
        engine::RefPtr<RkBatAIBase> ai(engine::createWithInit<RkBatAIBase>());
        ai->setAITemplate(aiRow(row));
        ai->setOwner(member);
        return ai;
    }

    // Bullets come back in the order they were played. The pointers are bare, so a caller that
    // steps frames must hold references of its own.
    std::vector<RkEffectsBullet*> bullets() const {
        std::vector<RkEffectsBullet*> found;
        for (RkEffectsBase* effect : world.playedEffects) {
            if (auto* bullet = dynamic_cast<RkEffectsBullet*>(effect)) found.push_back(bullet);
        }
        return found;
    }
};

TEST_F(BatAIBaseTest, DecisionsComeEveryDeferLessUpToAThirdAndNeverWithoutARow) {
    RkBattlePlayer* member = addMember(engine::Vec2(500, 500), kSideOwn, "WEAPON_garand");
    engine::RefPtr<RkBatAIBase> ai = handAI(member, kSlowRow);
    engine::RefPtr<RkBatAIBase> blind = handAI(member, kSlowRow);
    // The same AI without its row: it has no interval to count against, so it must answer 0 on
    // every frame.
    blind->setAITemplate(nullptr);
    const float dt = 1.f / 60.f;
    std::vector<float> gaps;
    float since = 0.f;
    bool first = true;
    // 3600 steps of 1/60 make one minute. With gaps of at most about a second that gives well over
    // the 50 samples asked for below.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        since += dt;
        if (ai->getAction(dt) == 1) {
            // The time before the first decision runs from the start of the test and not from
            // another decision, so it is no gap.
            if (!first) gaps.push_back(since);
            first = false;
            since = 0.f;
        }
        EXPECT_EQ(blind->getAction(dt), 0);
    }
    ASSERT_GT(gaps.size(), 50u);
    const auto [shortest, longest] = std::minmax_element(gaps.begin(), gaps.end());
    // Decisions fall on whole frames, so the bounds are widened by a frame or so: 0.693 to 1.025
    // seconds for a "defer" of 1.
    EXPECT_GE(*shortest, 0.71f - dt);
    EXPECT_LE(*longest, 1.f + dt * 1.5f);
    // Whole-number division would make every gap a full "defer".
    EXPECT_LT(*shortest, 0.9f);
}

TEST_F(BatAIBaseTest, CooldownAndAlertTimeFollowTheirDraws) {
    RkBattlePlayer* member = addMember(engine::Vec2(500, 500), kSideOwn, "WEAPON_garand");
    engine::RefPtr<RkBatAIBase> ai = handAI(member, kInfantryRow);
    const float speed = member->getWeapon()->att_speed.get();
    for (int i = 0; i < 200; ++i) {
        ai->attackCooldown.set(0.f);
        ASSERT_TRUE(ai->getAttAction());
        // Turns the cooldown back into its draw: it is the weapon's att_speed plus r tenths of a
        // second, with r from 3 to 15. At a speed of 1 the cooldown lies between 1.3 and 2.5.
        const float r = ai->attackCooldown.get() * 10.f - speed * 10.f;
        EXPECT_GE(r, 3.f - 1e-3f);
        EXPECT_LE(r, 15.f + 1e-3f);
        // The call above has just started a cooldown, so a second one at once must be refused.
        EXPECT_FALSE(ai->getAttAction()) << "still cooling down";
        ai->resetAlertTime();
        const float alert = ai->alertTime.get();
        // The alert time is drawn in whole seconds, and small whole numbers are exact as floats,
        // so plain equality holds.
        EXPECT_TRUE(alert == 2.f || alert == 3.f || alert == 4.f || alert == 5.f) << alert;
    }
    ai->setAITemplate(nullptr);
    ai->attackCooldown.set(0.f);
    EXPECT_FALSE(ai->getAttAction()) << "no row, no burst";
}

TEST_F(BatAIBaseTest, FearLeavesOnlyOutsideTheInnerMap) {
    struct Case {
        engine::Vec2 at;
        int side;
        bool afraid;
        bool leaves;
    };
    // The level is 2000 wide with a border of 100, so the inner map runs from 100 to 1900 with
    // both ends inside: 100 stays, 99 leaves. Enemies leave by position alone, while an own member
    // must be afraid as well.
    const Case cases[] = {
        {{100, 500}, kSideEnemy, false, false},  {{99, 500}, kSideEnemy, false, true},
        {{500, 100}, kSideEnemy, false, false},  {{500, 99}, kSideEnemy, false, true},
        {{1900, 500}, kSideEnemy, false, false}, {{1901, 500}, kSideEnemy, false, true},
        {{500, 1901}, kSideEnemy, false, true},  {{99, 500}, kSideOwn, false, false},
        {{99, 500}, kSideOwn, true, true},
    };
    for (const Case& c : cases) {
        RkBattlePlayer* member = addMember(c.at, c.side, "WEAPON_garand");
        engine::RefPtr<RkBatAIBase> ai = handAI(member, kInfantryRow);
        ai->showFear.set(c.afraid);
        EXPECT_EQ(ai->fearEvacuation(), c.leaves) << c.at.x << "," << c.at.y;
        EXPECT_EQ(member->battleState.get() == kSoldierWithdrawn, c.leaves);
        // Leaving uses up the fear flag. For a case that stays this line holds whatever the flag
        // says.
        EXPECT_FALSE(ai->showFear.get() && c.leaves);
    }
}

TEST_F(BatAIBaseTest, APatrolWalksItsRouteBackAndForth) {
    RkBattleSoldier* squad = addUnitSquad(1, engine::Vec2(300, 300), kSideEnemy, "WEAPON_garand",
                                          RkUnitAIKind::BattleUSARoleAI);
    RkBattlePlayer* member = squad->getLeader();
    const std::vector<engine::Vec2> route = {{300, 300}, {500, 300}, {700, 300}};
    member->route = route;
    // Without the pause between legs, all five fit into the frame limit below.
    member->getBattleAI()->moveDelay = 0;
    std::vector<engine::Vec2> legs;
    for (int frame = 0; frame < 60 * 90 && legs.size() < 5; ++frame) {
        play(1);
        // A zero point means that the squad has no goal at the moment. Repeats are skipped, so
        // each leg is noted once however many frames it takes.
        if (squad->targetPoint != engine::Vec2() &&
            (legs.empty() || legs.back() != squad->targetPoint)) {
            legs.push_back(squad->targetPoint);
        }
    }
    // From route[0] the walk goes to the far end, turns there without naming that point twice,
    // comes back to the start and sets out again.
    const std::vector<engine::Vec2> expected = {route[1], route[2], route[1], route[0], route[1]};
    EXPECT_EQ(legs, expected);
}

TEST_F(BatAIBaseTest, AFleeingPatrolLeavesAtTheEndOfItsRoute) {
    RkBattleSoldier* squad = addUnitSquad(2, engine::Vec2(300, 300), kSideEnemy, "WEAPON_garand",
                                          RkUnitAIKind::BattleUSARoleAI);
    for (RkBattlePlayer* member : squad->getPlayers()) {
        member->route = {{300, 300}, {500, 300}};
        member->getBattleAI()->moveDelay = 0;
        member->getBattleAI()->fleeFlag.set(true);
    }
    play(60 * 40);
    EXPECT_TRUE(squad->getPlayers().empty()) << "the whole squad fled";
    EXPECT_TRUE(world.players.empty());
    // Another 300 frames with the squad gone: anything still ticking a removed member would show
    // up here.
    play(60 * 5);
}

TEST_F(BatAIBaseTest, ABurstSweepsAcrossTheLineOfFire) {
    struct Case {
        const char* weapon;
        const char* layout;
        int shots;  // 0 keeps the row's count
        int firingMode;
        std::vector<float> offsets;  // in leaving order
        bool shooterKept;
    };
    // Offsets are distances from the aim across the line of fire, 40 apart. Five shots lie evenly
    // around 0; eight cannot, so three fall on one side and four on the other, from -120 to 160.
    // Firing mode 1 puts every shot on the line.
    const Case cases[] = {
        {"WEAPON_garand", "LayerBattlePlayer.csb", 5, 0, {-80, -40, 0, 40, 80}, true},
        {"WEAPON_garand", "LayerBattlePlayer.csb", 5, 1, {0, 0, 0, 0, 0}, true},
        // Weapon kind 2 keeps its shots closer together.
        {"WEAPON_springfield", "LayerBattlePlayer.csb", 3, 0, {-20, 0, 20}, true},
        // Forts fire 8, whatever the row says, and keep no shooter.
        {"WEAPON_DP-28", "LayerFortress.csb", 0, 0, {-120, -80, -40, 0, 40, 80, 120, 160}, false},
    };
    const engine::Vec2 aim(700, 500);
    for (const Case& c : cases) {
        // Bullets of the case before would otherwise be counted again.
        world.playedEffects.clear();
        RkBattlePlayer* member =
            addMember(engine::Vec2(500, 500), kSideOwn, c.weapon, 100, c.layout);
        RkArmamentBase* weapon = member->getWeapon();
        ASSERT_NE(weapon, nullptr) << c.weapon;
        // The weapon's own values are kept here and put back right after the attack, so one case's
        // numbers do not leak into the next.
        const int shots = weapon->ammos_num.get();
        const int mode = weapon->firing_mode.get();
        if (c.shots > 0) weapon->ammos_num.set(c.shots);
        weapon->firing_mode.set(c.firingMode);
        member->getAttributes()->hit.set(0);
        member->getSpritePlayer()->run(kAnimationFireStanding, 2);
        engine::RefPtr<RkBatAIBase> ai = handAI(member, kInfantryRow);
        ai->attack(aim);
        weapon->ammos_num.set(shots);
        weapon->firing_mode.set(mode);

        const std::vector<RkEffectsBullet*> fired = bullets();
        ASSERT_EQ(fired.size(), c.offsets.size()) << c.weapon;
        // Bullets may end while the loop below still steps frames. These references keep the bare
        // pointers valid until the checks are done.
        std::vector<engine::RefPtr<RkEffectsBullet>> keep(fired.begin(), fired.end());
        // The member's tick lets them go from the front of its queue.
        std::vector<RkEffectsBullet*> order;
        for (int frame = 0; frame < 100 && order.size() < fired.size(); ++frame) {
            engine::testkit::stepFixedFrames(1);
            for (RkEffectsBullet* bullet : fired) {
                // A waiting bullet is invisible and appears when it is let go, so the frame it
                // first shows gives its place in the order.
                if (bullet->isVisible() &&
                    std::find(order.begin(), order.end(), bullet) == order.end()) {
                    order.push_back(bullet);
                }
            }
        }
        ASSERT_EQ(order.size(), fired.size()) << c.weapon;
        for (size_t i = 0; i < order.size(); ++i) {
            const engine::Vec2 line = aim - order[i]->startPoint;
            const engine::Vec2 off = order[i]->targetPoint - aim;
            // The cross product over the line's length is the signed distance from the line. For a
            // line of (200, 0) and an offset of (0, 40) it is 200 * 40 / 200 = 40. The line starts
            // at the bullet's own start point.
            const float across = (line.x * off.y - line.y * off.x) / line.length();
            EXPECT_NEAR(across, c.offsets[i], 1.f) << c.weapon << " shot " << i;
            EXPECT_EQ(order[i]->getOwner() == member, c.shooterKept) << c.weapon;
        }
    }
}

TEST_F(BatAIBaseTest, AWeaponWithoutAmmunitionCycleLetsABulletGoEachTick) {
    // The sample pistol's row has "ammos_frame_count" 0.
    RkBattlePlayer* member = addMember(engine::Vec2(500, 500), kSideOwn, "WEAPON_walther");
    ASSERT_EQ(member->getWeapon()->ammos_frame_count.get(), 0);
    member->getSpritePlayer()->run(kAnimationFireStanding, 2);
    engine::RefPtr<RkBatAIBase> ai = handAI(member, kInfantryRow);
    ai->attack(engine::Vec2(600, 500));
    const int shots = member->getPendingBulletCount();
    // With a single shot, one bullet a tick could not be told from all at once.
    ASSERT_GT(shots, 1);
    for (int tick = 1; tick <= shots; ++tick) {
        engine::testkit::stepFixedFrames(1);
        // A burst of three leaves 2, 1 and 0 waiting: a cycle of 0 frames neither holds the queue
        // back nor empties it in one go.
        EXPECT_EQ(member->getPendingBulletCount(), shots - tick);
    }
}

TEST_F(BatAIBaseTest, AFortTakesOnlyEnemiesInsideItsArc) {
    struct Case {
        int facing;
        float angle;  // of the enemy, seen from the fort
        bool taken;
    };
    // Facing 1 covers -45..45 degrees, facing 3 135..225; the bounds are
    // outside.
    const Case cases[] = {
        {1, 0.f, true},    {1, 44.f, true},   {1, -44.f, true}, {1, 46.f, false},
        {1, 180.f, false}, {3, 180.f, true},  {3, 137.f, true}, {3, 224.f, true},
        {3, 134.f, false}, {3, 226.f, false}, {3, 0.f, false},
    };
    for (const Case& c : cases) {
        world.players.clear();
        RkBattlePlayer* fort = addMember(engine::Vec2(1000, 1000), kSideEnemy, "WEAPON_DP-28", 100,
                                         "LayerFortress.csb");
        fort->setDirection(c.facing);
        fort->setAttackRange(200);
        addSquad({fort}, kSideEnemy);
        RkBattleFortAI::create(fort);
        const float radians = c.angle / 57.29578f;
        // The enemy always stands 150 away, inside the range of 200, so only the angle decides. At
        // 46 degrees it is at about (1104, 1108), one degree past the arc of facing 1.
        RkBattlePlayer* enemy =
            addMember(engine::Vec2(1000 + 150 * std::cos(radians), 1000 + 150 * std::sin(radians)),
                      kSideOwn, "WEAPON_garand");
        engine::testkit::stepFixedFrames(2);
        EXPECT_EQ(fort->getTarget() == enemy, c.taken) << c.facing << " at " << c.angle;
        EXPECT_EQ(fort->aiState.get() == kMemberBattle, c.taken);
        // Takes the AI off this fort before the next case clears the player list and builds
        // another.
        fort->setBattleAI(nullptr);
    }
}

}  // namespace
