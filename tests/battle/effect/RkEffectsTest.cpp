/*
 * Steps battle effects (bullets, grenades, explosions, rockets and mines) frame by frame and
 * checks where they are, whom they hurt and how they end. Each effect is created, given its side,
 * attack and reach, and started; the engine's fixed frames then move it while the fake world
 * records what was played and ended. The world's hit callback, installed in SetUp, stands in for
 * the battle's hit rule and notes each hit in order. Tests that look at an effect after its end
 * hold a reference to it, because the battle takes finished effects off the map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/battle/effect/RkEffectsBullet.h"
#include "Classes/battle/effect/RkEffectsExplode.h"
#include "Classes/battle/effect/RkEffectsGrenade.h"
#include "Classes/battle/effect/RkEffectsMines.h"
#include "engine/AudioEngine.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

namespace {

class EffectsTest : public RkBattleUnitFixture {
protected:
    void SetUp() override {
        RkBattleUnitFixture::SetUp();
        // The battle's hit rule: the first member in list order the effect
        // can hit takes the shot; each hit costs one penetration and
        // squares the damage factor.
        world.onHitSoldier = [this](RkEffectsBase* effect) {
            // Walks a copy, so the loop doesn't depend on what a hit does to the world's own list
            // of players.
            const std::vector<RkBattlePlayer*> members = world.players;
            for (RkBattlePlayer* member : members) {
                if (!effect->canexplode(member)) continue;
                effect->onHit(member);
                // Recorded before the squaring below, so the lists hold the factor each member was
                // really hit with: 0.5 for the first, 0.25 for the second.
                hitFactors.push_back(effect->damageFactor);
                hitMembers.push_back(member);
                member->getShot(effect);
                --effect->penetration;
                // Squaring comes after the shot, so a hit weakens only the ones behind it: 0.5,
                // then 0.25, then 0.0625.
                effect->damageFactor *= effect->damageFactor;
                return;
            }
        };
    }

    // Loads the bullet and puts it in the scene before setting the flight and calling play, which
    // starts it from the values set here. The damage factor is fixed at 0.5 so the squaring is
    // easy to follow. The pointer returned is a plain one; callers wrap it in a RefPtr at once,
    // since they read the bullet after its flight has ended.
    RkEffectsBullet* fire(const engine::Vec2& from, const engine::Vec2& to, int penetration) {
        RkEffectsBullet* bullet = RkEffectsBullet::create();
        bullet->loadJsonWithUI();
        scene->addChild(bullet);
        bullet->setPosition(from);
        bullet->startPoint = from;
        bullet->targetPoint = to;
        bullet->side = kSideOwn;
        bullet->attack = 10;
        bullet->penetration = penetration;
        bullet->damageFactor = 0.5f;
        bullet->play();
        return bullet;
    }

    // Counts how often the effect appears in the world's played list, so a second registration by
    // load or play would show as 2 and not be hidden by a mere lookup.
    int registrations(RkEffectsBase* effect) const {
        return static_cast<int>(
            std::count(world.playedEffects.begin(), world.playedEffects.end(), effect));
    }
    int endings(RkEffectsBase* effect) const {
        return static_cast<int>(
            std::count(world.endedEffects.begin(), world.endedEffects.end(), effect));
    }

    // The two lists grow together, one entry per hit, in the order the hits were made.
    std::vector<float> hitFactors;
    std::vector<RkBattlePlayer*> hitMembers;
};

TEST_F(EffectsTest, ABulletFliesAThousandUnitsASecondAndIsRegisteredOnce) {
    engine::RefPtr<RkEffectsBullet> bullet(fire(engine::Vec2(0, 0), engine::Vec2(500, 0), 1));
    EXPECT_EQ(registrations(bullet.get()), 1) << "loaded and played, registered once";
    // At 60 frames a second and 1000 units a second, 500 units take 30 frames. After 29 the bullet
    // is still flying at about 483.3.
    engine::testkit::stepFixedFrames(29);
    EXPECT_FALSE(bullet->finished);
    EXPECT_NEAR(bullet->position().x, 500.f * 29 / 30, 1.f);
    // Goes one frame past the thirtieth, so rounding of the frame time can't leave the bullet just
    // short of its end.
    engine::testkit::stepFixedFrames(2);
    EXPECT_TRUE(bullet->finished);
    EXPECT_EQ(endings(bullet.get()), 1);
    EXPECT_TRUE(hitMembers.empty());
}

TEST_F(EffectsTest, APenetratingBulletHitsEachMemberOnceAndNeverItsOwnSide) {
    // Stands nearest to the muzzle and right on the line of fire, so a bullet that ignored sides
    // would hit this member before the others.
    RkBattlePlayer* friendly = addMember(engine::Vec2(100, 0), kSideOwn, "WEAPON_garand");
    // Each stands where the bullet is in reach on two frames running.
    RkBattlePlayer* first = addMember(engine::Vec2(208, 0), kSideEnemy, "WEAPON_garand");
    RkBattlePlayer* second = addMember(engine::Vec2(308, 0), kSideEnemy, "WEAPON_garand");
    // Also on the line, but the penetration of 2 is used up by the members at 208 and 308, so the
    // bullet must end before it gets here.
    RkBattlePlayer* third = addMember(engine::Vec2(400, 0), kSideEnemy, "WEAPON_garand");
    engine::RefPtr<RkEffectsBullet> bullet(fire(engine::Vec2(0, 0), engine::Vec2(600, 0), 2));
    // 600 units would take 36 frames, so 40 cover the whole flight even if nothing stopped it.
    engine::testkit::stepFixedFrames(40);
    EXPECT_EQ(hitMembers, (std::vector<RkBattlePlayer*>{first, second}));
    EXPECT_EQ(hitFactors, (std::vector<float>{0.5f, 0.25f})) << "the second hit squared";
    EXPECT_EQ(friendly->hp.get(), 100);
    EXPECT_EQ(third->hp.get(), 100) << "ended at its last hit";
    EXPECT_EQ(endings(bullet.get()), 1);

    // Only the members are cleared; hitFactors goes on growing and is not looked at again in this
    // test.
    hitMembers.clear();
    // With a penetration of 1 the same line of fire must stop at the first enemy, which shows that
    // the two hits above came from the penetration count.
    engine::RefPtr<RkEffectsBullet> single(fire(engine::Vec2(0, 0), engine::Vec2(600, 0), 1));
    engine::testkit::stepFixedFrames(40);
    EXPECT_EQ(hitMembers, std::vector<RkBattlePlayer*>{first});
}

TEST_F(EffectsTest, AGrenadeHurtsTheInnerCircleOfTheOtherSideOnly) {
    // The grenade lands at (100,100) with a blast radius of 50. This member is 49 away and so
    // inside the inner circle.
    RkBattlePlayer* inner = addMember(engine::Vec2(149, 100), kSideEnemy, "WEAPON_garand");
    inner->setDirection(6);  // facing the grenade: no shot from behind
    // Exactly 50 away: the edge itself no longer belongs to the inner circle, so this member loses
    // no hp and is listed in the outer ring.
    RkBattlePlayer* ring = addMember(engine::Vec2(150, 100), kSideEnemy, "WEAPON_garand");
    // 100 away, beyond the outer ring as well.
    RkBattlePlayer* outside = addMember(engine::Vec2(200, 100), kSideEnemy, "WEAPON_garand");
    // Only 10 from the landing point, so it is its side alone that spares it.
    RkBattlePlayer* own = addMember(engine::Vec2(100, 110), kSideOwn, "WEAPON_garand");
    RkEffectsGrenade* grenade = RkEffectsGrenade::create();
    engine::RefPtr<RkEffectsGrenade> keep(grenade);
    scene->addChild(grenade);
    grenade->setPosition(engine::Vec2(50, 50));
    // An offset from the starting point, not a target: (50,50) plus (50,50) gives the landing
    // point (100,100).
    grenade->throwOffset = engine::Vec2(50, 50);
    grenade->side = kSideOwn;
    grenade->attack = 20;
    grenade->blastRadius = 50;
    grenade->play();
    engine::testkit::stepFixedFrames(20);
    EXPECT_NE(grenade->position(), engine::Vec2(100, 100)) << "still in the air";
    EXPECT_EQ(inner->hp.get(), 100);
    engine::testkit::stepFixedFrames(12);
    EXPECT_EQ(grenade->position(), engine::Vec2(100, 100));
    // The full attack of 20 comes off 100, which fits the harm factor of 1 checked below.
    EXPECT_EQ(inner->hp.get(), 80);
    EXPECT_EQ(ring->hp.get(), 100);
    EXPECT_EQ(outside->hp.get(), 100);
    EXPECT_EQ(own->hp.get(), 100);
    EXPECT_EQ(grenade->getOuterRing(), std::vector<RkBattlePlayer*>{ring});
    EXPECT_FLOAT_EQ(grenade->harmFactor, 1.f);
    EXPECT_EQ(endings(grenade), 1);
    // Its explosion is the kind-3 layout, registered as an effect of its own.
    EXPECT_EQ(effectLayouts.back(), "LayerEffectExplode3.csb");
}

TEST_F(EffectsTest, KindOneExplosionsTakeATenthStepScale) {
    // Repeated because the scale can differ from one explosion to the next; each one must be a
    // whole number of tenths between 1.0 and 2.0.
    for (int i = 0; i < 12; ++i) {
        RkEffectsBase* source = RkTestShot::make(0, engine::Vec2());
        source->explosionKind = 1;
        source->playExplode();
        EXPECT_EQ(effectLayouts.back(), "LayerEffectExplode1.csb");
        // The explosion is the effect registered last, so it is the back of the played list. The
        // assertion after the cast keeps a wrong type from being dereferenced.
        auto* explosion = dynamic_cast<RkEffectsExplode*>(world.playedEffects.back());
        ASSERT_NE(explosion, nullptr);
        const float tenths = explosion->scaleX() * 10.f;
        // Compared with a tolerance, as a tenth such as 1.3 has no exact float form and times ten
        // may come out slightly off 13.
        EXPECT_NEAR(tenths, std::round(tenths), 1e-4f);
        EXPECT_GE(tenths, 10.f);
        EXPECT_LE(tenths, 20.f);
    }
}

TEST_F(EffectsTest, ARocketsLoopingSoundStopsHoweverItGoes) {
    auto& audio = engine::AudioEngine::getInstance();
    for (bool landed : {true, false}) {
        SCOPED_TRACE(landed ? "landed" : "taken away in flight");
        RkEffectsHJTBullet* rocket = RkEffectsHJTBullet::create();
        // This reference keeps the rocket alive through the last check of each round, so the sound
        // has to stop because the rocket landed or left the scene, not because it was destroyed.
        engine::RefPtr<RkEffectsHJTBullet> keep(rocket);
        rocket->loadJsonWithUI();
        scene->addChild(rocket);
        rocket->targetPoint = engine::Vec2(300, 0);
        rocket->side = kSideOwn;
        rocket->play();
        // Exactly one also means that the round before left no loop running.
        EXPECT_EQ(audio.getActiveLoopingEffects().size(), 1u);
        if (landed) {
            engine::testkit::stepFixedFrames(40);
            EXPECT_TRUE(rocket->finished);
            EXPECT_EQ(rocket->parent(), nullptr) << "the battle took it off the map";
        } else {
            engine::testkit::stepFixedFrames(5);
            // Takes the rocket away without a landing, so the stop can't rely on the code that
            // runs at the end of the flight.
            rocket->removeFromParent();
        }
        engine::testkit::stepFixedFrames(1);
        EXPECT_TRUE(audio.getActiveLoopingEffects().empty());
    }
}

TEST_F(EffectsTest, AMineWaitsForASquadThatCannotClearIt) {
    RkBattlePlayer* sapper = addMember(engine::Vec2(510, 500), kSideEnemy, "WEAPON_garand");
    RkBattlePlayer* nearby = addMember(engine::Vec2(540, 500), kSideEnemy, "WEAPON_garand");
    RkBattleSoldier* sappers = addSquad({sapper, nearby}, kSideEnemy);
    // The skill belongs to the squad and so covers both of its members, not just the one named
    // sapper.
    sappers->skillTypes.push_back(RkEffectsMines::kDeminingSkill);
    // Five units from the mine and on its side: it must neither set the mine off nor be hurt by
    // the blast.
    RkBattlePlayer* own = addMember(engine::Vec2(500, 505), kSideOwn, "WEAPON_garand");
    RkEffectsMines* mine = RkEffectsMines::create("image/otherObjects/mines.png");
    engine::RefPtr<RkEffectsMines> keep(mine);
    mine->setPosition(engine::Vec2(500, 500));
    mine->side = kSideOwn;
    mine->attack = 100;
    mine->blastRadius = 100;
    mine->triggerRange = 360;
    mine->loadJsonWithUI();
    // Loading alone registers a mine; the test calls neither play nor addChild for it.
    EXPECT_EQ(registrations(mine), 1);
    engine::testkit::stepFixedFrames(30);
    EXPECT_FALSE(mine->finished) << "only sappers in reach";
    EXPECT_EQ(sapper->hp.get(), 100);

    RkBattlePlayer* walker = addMember(engine::Vec2(560, 500), kSideEnemy, "WEAPON_garand");
    // A squad of its own, without the skill. At 60 units the walker is in reach, and a single
    // frame is enough to set the mine off.
    addSquad({walker}, kSideEnemy);
    engine::testkit::stepFixedFrames(1);
    EXPECT_TRUE(mine->finished);
    // The skill keeps a squad from triggering the mine but doesn't shield it from the blast, so
    // both sappers are hurt too.
    for (RkBattlePlayer* hit : {sapper, nearby, walker}) EXPECT_LT(hit->hp.get(), 100);
    EXPECT_EQ(own->hp.get(), 100);
    const int after = walker->hp.get();
    // Enemies are still within the blast radius for these 30 frames, so a finished mine that kept
    // working would lower the hp again.
    engine::testkit::stepFixedFrames(30);
    EXPECT_EQ(walker->hp.get(), after) << "hit once";
}

TEST_F(EffectsTest, AnEffectOutlivesItsShooter) {
    RkBattlePlayer* shooter = addMember(engine::Vec2(0, 0), kSideOwn, "WEAPON_garand");
    engine::RefPtr<RkEffectsBullet> bullet(fire(engine::Vec2(0, 0), engine::Vec2(500, 0), 1));
    bullet->setOwner(shooter);
    EXPECT_EQ(bullet->getOwner(), shooter);
    shooter->getOuterNode()->removeFromParent();
    // The world's list holds plain pointers, so the shooter is dropped from it as well; after this
    // the test doesn't use the shooter again.
    world.players.clear();
    engine::testkit::stepFixedFrames(2);
    // The bullet must notice that its owner has gone and answer null, not a stale pointer, and
    // must still fly on to its end.
    EXPECT_EQ(bullet->getOwner(), nullptr);
    engine::testkit::stepFixedFrames(40);
    EXPECT_TRUE(bullet->finished);
}

}  // namespace
