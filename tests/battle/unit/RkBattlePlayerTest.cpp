/*
 * Puts battle members from the unit fixture through shots, deaths, bursts, sightings and waiting
 * times, and checks the numbers that result. Shots are test objects with a chosen harm and origin,
 * passed straight to the member, so nothing has to fly or hit. Where time matters, the engine is
 * stepped in fixed frames, 60 to the second. The fixture's world and HUD record effects and stars,
 * which shows what a member reports to the outside.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattleWidgetLoadingBar.h"
#include "Classes/data/RkAIData.h"
#include "engine/ui/LoadingBar.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

namespace {

// Counts how often a member asks to leave. It lives on the test's stack, so each test releases it
// from the event before returning.
struct Retreats : engine::Ref {
    int count = 0;
    void onRetreat(engine::Ref*) { ++count; }
};

class BattlePlayerTest : public RkBattleUnitFixture {};

// One shot: which way the member faces, its weapon kind, where the shot comes from and the factor
// expected.
struct FacingCase {
    int direction;
    int weaponKind;
    engine::Vec2 shotFrom;
    float factor;
};

// The factor depends on the angle between the facing and the line to the shooter. Up to 90 degrees
// it is 1, beyond that 1.5.
TEST_F(BattlePlayerTest, ShotsFromBehindCountHalfAgainMore) {
    RkBattlePlayer* member = addMember(engine::Vec2(500, 500), kSideOwn, "WEAPON_thompson");
    // Direction 2 faces east (0 degrees); vehicles face direction x 10.
    const FacingCase cases[] = {
        {2, 1, engine::Vec2(600, 500), 1.0f},    // from ahead
        {2, 1, engine::Vec2(500, 600), 1.0f},    // 90 degrees to the side
        {2, 1, engine::Vec2(400, 500), 1.5f},    // straight behind
        {4, 1, engine::Vec2(500, 400), 1.5f},    // facing north, shot from the south
        {2, 1, engine::Vec2(600, 498), 1.0f},    // 359 degrees wraps round to ahead
        {9, 401, engine::Vec2(500, 600), 1.0f},  // turret 90 degrees, shot from the north
        {9, 401, engine::Vec2(500, 400), 1.5f},
    };
    // One member serves all the cases, so each sets both values again; the weapon kind decides how
    // a direction is read as an angle.
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " kind " + std::to_string(c.weaponKind));
        member->setDirection(c.direction);
        member->setWeaponKind(c.weaponKind);
        EXPECT_FLOAT_EQ(member->getShotFactor(c.shotFrom), c.factor);
    }
    // 91 whole degrees off is already behind.
    member->setWeaponKind(401);
    member->setDirection(0);
    // The extra half degree keeps a small float error from pulling the angle down to 90, which
    // still counts as the side.
    const engine::Vec2 at91 = RkUtility::getAlertPoint(engine::Vec2(500, 500), 100.f, 91.5f);
    EXPECT_FLOAT_EQ(member->getShotFactor(at91), 1.5f);
}

struct DamageCase {
    const char* name;
    int defence;
    bool tank;
    bool antiVehicle;
    int hpAfter;
};

// Each shot has a harm of 20 against 100 HP, and the loss is 20 x (100 - defence) / 100. Defence
// 50 takes 10 and leaves 90. Defence 150 gives a loss of -10, so the HP rises to 110, above where
// it began.
TEST_F(BattlePlayerTest, DefenceDecidesWhatAShotTakes) {
    const DamageCase cases[] = {
        {"defence 100 takes nothing", 100, false, false, 100},
        {"defence 150 heals by half the harm", 150, false, false, 110},
        {"defence 50 loses half the harm", 50, false, false, 90},
        {"defence 0 loses the whole harm", 0, false, false, 80},
        {"a tank shrugs off rifle fire", 0, true, false, 100},
        {"an anti-vehicle shot hurts a tank", 0, true, true, 80},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        RkBattlePlayer* member =
            addMember(engine::Vec2(300, 300), kSideOwn, c.tank ? "TANK_sherman" : "WEAPON_garand",
                      100, c.tank ? "LayerBattleTank.csb" : "LayerBattlePlayer.csb");
        member->getAttributes()->def.set(c.defence);
        // Either direction faces east, toward the shot. From behind, the harm would be 30 and the
        // table would not hold.
        member->setDirection(member->isVehicle() ? 0 : 2);
        engine::RefPtr<RkTestShot> shot(RkTestShot::make(20, engine::Vec2(400, 300)));
        shot->antiVehicle = c.antiVehicle;
        member->getShot(shot.get());
        EXPECT_EQ(member->hp.get(), c.hpAfter);
        // This holds for every case, even when the shot takes nothing.
        EXPECT_EQ(member->getFightState(), kFightUnderFire);
    }
}

TEST_F(BattlePlayerTest, AMemberWithoutAIWeaponSquadOrHudStandsTicksAndTakesShots) {
    // The member must cope with having no HUD to report to.
    RkBattleHudLink::setCurrLink(nullptr);
    RkBattlePlayer* member = addMember(engine::Vec2(200, 260), kSideOwn, "WEAPON_unknown", 30);
    EXPECT_EQ(member->getWeapon(), nullptr);
    EXPECT_EQ(member->getBattleAI(), nullptr);
    Retreats retreats;
    member->retreatEvent.addEvent(&retreats, &Retreats::onRetreat);
    engine::testkit::stepFixedFrames(120);
    // A smaller y gives a higher order, so members lower on the map are drawn in front. Here it is
    // 9740.
    EXPECT_EQ(member->getOuterNode()->localZ(), 10000 - 260);
    EXPECT_EQ(member->getPosition(), engine::Vec2(200, 260));

    engine::RefPtr<RkTestShot> shot(RkTestShot::make(20, engine::Vec2(260, 260)));
    member->getShot(shot.get());
    EXPECT_EQ(member->hp.get(), 10);
    EXPECT_EQ(retreats.count, 0);
    // Without a weapon kind nothing plays on it, so no death animation
    // would ever end: it asks to leave at once.
    member->getShot(shot.get());
    // The second shot takes the last 10 HP.
    EXPECT_TRUE(member->isDying());
    EXPECT_EQ(retreats.count, 1);
    member->retreatEvent.releaseEvent(&retreats);
}

TEST_F(BattlePlayerTest, AKillingShotPlaysTheDeathThenTheMemberLeaves) {
    RkBattleHudLink::setCurrLink(nullptr);
    RkBattlePlayer* member = addMember(engine::Vec2(200, 260), kSideOwn, "WEAPON_garand", 30);
    Retreats retreats;
    member->retreatEvent.addEvent(&retreats, &Retreats::onRetreat);
    // Half a second for the soldier's own animation to get going before the shot interrupts it.
    engine::testkit::stepFixedFrames(30);
    engine::RefPtr<RkTestShot> shot(RkTestShot::make(40, engine::Vec2(260, 260)));
    member->getShot(shot.get());
    // Not an exact value, because the facing was not set: the shot takes 40 from ahead or 60 from
    // behind.
    EXPECT_LE(member->hp.get(), 0);
    EXPECT_TRUE(member->isDying());
    // The sample soldier crouches first, then plays its death.
    engine::testkit::stepFixedFrames(90);
    EXPECT_TRUE(member->getSpritePlayer()->isLocked()) << "the death animation runs";
    // A shot while the death plays takes nothing further.
    member->getShot(shot.get());
    // The request waits for the end of the death animation, so none has been made yet.
    EXPECT_EQ(retreats.count, 0);
    // With no further shot the death ends and the member asks to leave,
    // once however often the death loops before the world takes it.
    engine::testkit::stepFixedFrames(600);
    EXPECT_EQ(retreats.count, 1);
    member->retreatEvent.releaseEvent(&retreats);
}

TEST_F(BattlePlayerTest, ABurstLeavesOneBulletPerAmmunitionCycle) {
    RkBattlePlayer* member = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_thompson");
    // These references keep the shots alive after the member has let go of them, since their play
    // counts are read later.
    std::vector<engine::RefPtr<RkTestShot>> burst;
    for (int i = 0; i < 5; ++i) {
        burst.emplace_back(RkTestShot::make(1, engine::Vec2()));
        member->addPendingBullet(burst.back().get());
    }
    std::vector<int> leftOn;
    for (int tick = 0; tick < 20; ++tick) {
        engine::testkit::stepFixedFrames(1);
        for (int i = 0; i < 5; ++i) {
            // A bullet is noted only when it is next in line, so each appears once, on the tick it
            // left. Bullet 1 is noted when the list holds one entry, and its count of 1 on later
            // ticks adds nothing.
            if (burst[i]->plays == 1 && static_cast<int>(leftOn.size()) == i)
                leftOn.push_back(tick);
        }
    }
    // The sample weapon's "ammos_frame_count" is 4.
    EXPECT_EQ(leftOn, (std::vector<int>{0, 4, 8, 12, 16}));
    EXPECT_EQ(member->getPendingBulletCount(), 0);
    EXPECT_EQ(world.playedEffects.size(), 5u);
}

TEST_F(BattlePlayerTest, RetreatIsOpenToOneFoeAndToTwoOnlyAtFullHP) {
    RkBattlePlayer* member = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_thompson");
    RkBattlePlayer* first = addMember(engine::Vec2(300, 100), kSideEnemy, "WEAPON_garand");
    RkBattlePlayer* second = addMember(engine::Vec2(300, 200), kSideEnemy, "WEAPON_garand");
    // Choosing a target also enters the chooser among that target's foes.
    first->setSoldierFight(member);
    EXPECT_EQ(member->getFoes(), std::vector<RkBattlePlayer*>{first});
    // Half HP with one foe: the HP does not matter yet.
    member->hp.set(50);
    EXPECT_TRUE(member->canRetreat());
    second->setSoldierFight(member);
    // The repeated call must not list the same foe twice, or one attacker could block the retreat.
    second->setSoldierFight(member);
    EXPECT_EQ(member->getFoes().size(), 2u);
    EXPECT_FALSE(member->canRetreat());
    member->hp.set(100);
    EXPECT_TRUE(member->canRetreat());
    // Each side clears its own record: the member drops a foe, and the other drops its target.
    member->forgetPlayer(first);
    first->forgetPlayer(member);
    EXPECT_EQ(member->getFoes(), std::vector<RkBattlePlayer*>{second});
    EXPECT_EQ(first->getTarget(), nullptr);
}

TEST_F(BattlePlayerTest, SeeingAndHearingAnEnemy) {
    RkBattlePlayer* member = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_thompson");
    RkBattlePlayer* friendly = addMember(engine::Vec2(120, 100), kSideOwn, "WEAPON_thompson");
    RkBattlePlayer* enemy = addMember(engine::Vec2(250, 100), kSideEnemy, "WEAPON_garand");
    EXPECT_FALSE(member->scanLook(enemy)) << "no AI row: sees nothing";
    RkAITemplate row;
    tinyxml2::XMLDocument rowDocument;
    rowDocument.Parse(R"(<item range="200" hearing_range="400"/>)");
    row.parseByXML(rowDocument.RootElement());
    row.init();
    member->setAIRow(&row);
    // Only 20 away and well within range, but on the same side.
    EXPECT_FALSE(member->scanLook(friendly));
    // The enemy is 150 away, inside the range of 200.
    EXPECT_TRUE(member->scanLook(enemy));
    EXPECT_EQ(member->getTarget(), enemy);
    EXPECT_EQ(member->getSoldierState(), kSoldierInBattle);
    EXPECT_EQ(enemy->getFoes(), std::vector<RkBattlePlayer*>{member});

    friendly->setAIRow(&row);
    // The sound is 350 away, beyond sight but inside the hearing range of 400. Half of that added
    // to y 100 gives the move point at 275.
    friendly->heardGunshots(engine::Vec2(120, 450));
    EXPECT_EQ(friendly->getSoldierState(), kSoldierAlert);
    EXPECT_EQ(friendly->getDirection(), 4) << "turned north to the sound";
    EXPECT_EQ(friendly->getMovePoint(), engine::Vec2(120, 275)) << "goes half way";
    RkBattlePlayer* far = addMember(engine::Vec2(900, 900), kSideOwn, "WEAPON_thompson");
    far->setAIRow(&row);
    // About 900 away, so the same sound goes unheard and the state does not change.
    far->heardGunshots(engine::Vec2(120, 450));
    EXPECT_EQ(far->getSoldierState(), kSoldierRelaxed);
}

TEST_F(BattlePlayerTest, TheCountDownBarRidesHiddenOnTheOuterNode) {
    RkBattlePlayer* member = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_thompson");
    // The list is filled before the wait begins, and it is handed on when the time runs out.
    member->getWaitingAnimations() = {kAnimationStandToCrouch};
    member->waitingTime(2.f);
    auto* bar = dynamic_cast<RkBattleWidgetLoadingBar*>(
        member->getOuterNode()->childByTag(RkBattlePlayer::kWaitingBarTag));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(member->isWaiting());
    // Two seconds and five frames to spare, so the check does not depend on the exact frame of the
    // end.
    engine::testkit::stepFixedFrames(60 * 2 + 5);
    EXPECT_FALSE(member->isWaiting());
    EXPECT_TRUE(member->getWaitingAnimations().empty());
    EXPECT_EQ(member->getOuterNode()->childByTag(RkBattlePlayer::kWaitingBarTag), nullptr);
}

TEST_F(BattlePlayerTest, OwnHitsCountForTheShootersSquadAndShowOnItsPanelEntry) {
    RkBattlePlayer* shooter = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_garand");
    RkBattlePlayer* escort = addMember(engine::Vec2(100, 300), kSideOwn, "WEAPON_garand");
    RkBattlePlayer* enemy = addMember(engine::Vec2(300, 100), kSideEnemy, "WEAPON_garand");
    RkBattleSoldier* squad = addSquad({shooter});
    RkBattleSoldier* escorts = addSquad({escort});
    addSquad({enemy}, kSideEnemy);
    // Only the first squad gets a panel entry. The escorts' hit must still count, but without
    // stars.
    hud.playedItems = {squad};
    // The shooter goes first, so the escort's later shot would win if the latest attacker became
    // the target. The distances are 200 and about 283.
    for (RkBattlePlayer* from : {shooter, escort}) {
        engine::RefPtr<RkTestShot> shot(RkTestShot::make(10, from->getPosition(), kSideOwn));
        shot->setOwner(from);
        enemy->getShot(shot.get());
    }
    EXPECT_EQ(squad->hitCount, 1);
    EXPECT_EQ(escorts->hitCount, 1);
    EXPECT_EQ(shooter->getAttributes()->hitCount.get(), 1);
    ASSERT_EQ(hud.stars.size(), 1u) << "only a squad with a panel entry shows stars";
    EXPECT_EQ(hud.stars[0].first, squad);
    EXPECT_EQ(enemy->getTarget(), shooter) << "it fights the nearer shooter";
    EXPECT_EQ(shooter->getFoes(), std::vector<RkBattlePlayer*>{enemy});
}

TEST_F(BattlePlayerTest, TheThirdArrivalAtOneStepPointStopsTheWalk) {
    RkBattlePlayer* member = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_garand");
    const engine::Vec2 step(110, 100);
    // An arrival is recorded first and the next one is asked about, so one record means a second
    // arrival and two records a third.
    member->resetLastPoint(step);
    EXPECT_FALSE(member->repeatMove(step)) << "second arrival";
    member->resetLastPoint(step);
    EXPECT_TRUE(member->repeatMove(step)) << "third arrival";
    // These 25 points differ from each other and from the step. With room for 20, they push out
    // both earlier records.
    for (int i = 0; i < 25; ++i) member->resetLastPoint(engine::Vec2(200.f + i, 0));
    EXPECT_EQ(member->getLastPoints().size(), 20u);
    EXPECT_FALSE(member->repeatMove(step)) << "forgotten after 20 steps";
}

TEST_F(BattlePlayerTest, AnUnknownWeaponLeavesKindAndRangeAsTheyWere) {
    RkBattlePlayer* member = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_garand");
    const int kind = member->getWeaponKind();
    const int range = member->getAttackRange();
    // Without this, a range of 0 before and after would pass the checks below.
    EXPECT_GT(range, 0);
    // A known prefix with an unknown name, a bare prefix and no known prefix at all.
    for (const char* name : {"WEAPON_gar", "GUNNERY_none", "TANK_", "SOMETHING"}) {
        member->setAttAngle(name);
        EXPECT_EQ(member->getWeaponKind(), kind) << name;
        EXPECT_EQ(member->getAttackRange(), range) << name;
    }
    // A valid name still works after the failed ones.
    member->setAttAngle("TANK_sherman");
    EXPECT_TRUE(member->isVehicle());
}

}  // namespace
