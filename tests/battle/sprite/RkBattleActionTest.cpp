/*
 * Drives the animators, which turn orders such as move, attack, wait or die into animation numbers
 * on a sprite and calls on a test member. The sprite keeps two lists, a current queue and a
 * pending queue, and most checks ask which of them an order fills, replaces or leaves alone. The
 * member records speed, destination, paths and alerts. The same sprite and member are handed to
 * each animator a test makes, so what one leaves behind is there for the next unless the test
 * clears it. The fighter cases also follow a plane's flight and the world rows it uses up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/Utility/RkRandomSource.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/sprite/RkBattleCHNCivilianAction.h"
#include "Classes/battle/sprite/RkBattleCHNJournalistAction.h"
#include "Classes/battle/sprite/RkBattleCHNMedicalAction.h"
#include "Classes/battle/sprite/RkBattleCHNRocketTubeAction.h"
#include "Classes/battle/sprite/RkBattleFighterAction.h"
#include "Classes/battle/sprite/RkBattleFortAction.h"
#include "Classes/battle/sprite/RkBattleMachineGunAction.h"
#include "Classes/battle/sprite/RkBattleOtherObjectAction.h"
#include "Classes/battle/sprite/RkBattleRoleAction.h"
#include "Classes/battle/sprite/RkBattleTankAction.h"
#include "Classes/data/RkBattleItem.h"
#include "engine/ui/Layout.h"
#include "tests/battle/sprite/RkSpriteFixture.h"
#include "tests/battle/sprite/RkTestActionMember.h"
#include "tests/support/RkTestBattleWorld.h"

namespace {

using List = std::vector<int>;

// The weapon kind is looked at first: 400 to 500 is a tank on sides 10, 20 and 30, and 1000 is a
// fort even on side 40, where a kind of 1 gives nothing. For smaller kinds the side decides. Kind
// 3 has its own animator on side 10 but the common soldier on side 20, and 101 on side 30 is an
// ordinary map object instead of a machine gun.
TEST(BattleActionChoiceTest, AnimatorFollowsWeaponKindThenSide) {
    struct Case {
        int weapon;
        int side;
        const std::type_info* type;
    };
    const Case cases[] = {
        {400, 10, &typeid(RkBattleTankAction)},
        {500, 20, &typeid(RkBattleTankAction)},
        {450, 30, &typeid(RkBattleTankAction)},
        {401, 40, nullptr},
        {1000, 10, &typeid(RkBattleFortAction)},
        {1000, 40, &typeid(RkBattleFortAction)},
        {2000, 20, &typeid(RkBattleFighterAction)},
        {101, 20, &typeid(RkBattleMachineGunAction)},
        {199, 20, &typeid(RkBattleMachineGunAction)},
        {1, 20, &typeid(RkBattleUSASoldierAction)},
        {3, 20, &typeid(RkBattleUSASoldierAction)},
        {200, 20, &typeid(RkBattleUSASoldierAction)},
        {1, 30, &typeid(RkBattleOtherObjectAction)},
        {101, 30, &typeid(RkBattleOtherObjectAction)},
        {101, 10, &typeid(RkBattleMachineGunAction)},
        {150, 10, &typeid(RkBattleMachineGunAction)},
        {3, 10, &typeid(RkBattleCHNRocketTubeAction)},
        {50, 10, &typeid(RkBattleCHNJournalistAction)},
        {51, 10, &typeid(RkBattleCHNMedicalAction)},
        {52, 10, &typeid(RkBattleCHNCivilianAction)},
        {1, 10, &typeid(RkBattleCHNSoldierAction)},
        {399, 10, &typeid(RkBattleCHNSoldierAction)},
        {1, 40, nullptr},
        {101, 0, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RkBattleActionBase> action = RkBattleActionBase::create(c.weapon, c.side);
        if (!c.type) {
            EXPECT_EQ(action, nullptr) << c.weapon << "/" << c.side;
        } else {
            // The pointer has to be checked before it is dereferenced below. The typeid comparison
            // then asks for the exact class, so a derived animator would not pass for its base.
            ASSERT_NE(action, nullptr) << c.weapon << "/" << c.side;
            EXPECT_EQ(typeid(*action), *c.type) << c.weapon << "/" << c.side;
        }
    }
}

TEST(BattleActionChoiceTest, WaitingIsForTheTypesThatCanBreakOff) {
    // The range runs past both ends of the accepted numbers, so the gaps at 15 to 20 and 24 to 26
    // and the values outside are checked as refusals too.
    for (int type = -1; type <= 34; ++type) {
        bool can =
            (type >= 2 && type <= 14) || (type >= 21 && type <= 23) || type == 27 || type == 28;
        EXPECT_EQ(RkBattleActionBase::canAwait(type), can) << type;
    }
}

// Holds one sprite and one member that the animators of a test share. The table has rows for side
// 20 and weapon 101 only, while the sprite starts as side 10 with weapon 1. Most tests therefore
// look at queue contents, and those that need playing frames change the sprite first.
class BattleActionTest : public RkSpriteFixture {
protected:
    void SetUp() override {
        RkSpriteFixture::SetUp();
        writeTable(row(23, 20, 101, "mgstand", 1, 2) + row(6, 20, 101, "mgwalk", 1, 2) +
                   row(24, 20, 101, "mgset", 1, 2));
        for (const char* prefix : {"mgstand", "mgwalk", "mgset"}) addFrames(prefix, 1, 1, 2);
        sprite = makeSprite(RkSpritePlayer::create(), 10, 1);
    }
    // The random source is global, so it is put back here or the next test would draw from this
    // one's values.
    void TearDown() override {
        RkRandomSource::set(nullptr, nullptr);
        RkSpriteFixture::TearDown();
    }

    // Every draw of RkUtility::random(0, n) gives the next of values.
    void drawsGive(std::vector<long> values) {
        // The queue is shared because it must live on inside the stored function after this call
        // returns. Once it is used up, further draws give 0.
        auto queue = std::make_shared<std::vector<long>>(std::move(values));
        RkRandomSource::set([](long) {},
                            [queue]() -> long {
                                if (queue->empty()) return 0;
                                long v = queue->front();
                                queue->erase(queue->begin());
                                return v;
                            });
    }

    // Calling init can itself change the sprite, for example by putting infantry in the crouching
    // idle. Tests that need an empty sprite therefore clear it after making the animator.
    template <class T>
    std::unique_ptr<T> make() {
        auto action = std::make_unique<T>();
        action->init(sprite, &member);
        return action;
    }

    RkSpritePlayer* sprite = nullptr;
    RkTestActionMember member;
};

TEST_F(BattleActionTest, EveryMovingVerbIgnoresTheZeroPoint) {
    std::vector<std::function<std::unique_ptr<RkBattleActionBase>()>> makers = {
        [this] { return make<RkBattleCHNSoldierAction>(); },
        [this] { return make<RkBattleUSASoldierAction>(); },
        [this] { return make<RkBattleMachineGunAction>(); },
        [this] { return make<RkBattleCHNRocketTubeAction>(); },
        [this] { return make<RkBattleCHNCivilianAction>(); },
        [this] { return make<RkBattleCHNJournalistAction>(); },
        [this] { return make<RkBattleCHNMedicalAction>(); },
        [this] { return make<RkBattleTankAction>(); },
        [this] { return make<RkBattleFortAction>(); },
        [this] { return make<RkBattleOtherObjectAction>(); },
    };
    for (size_t i = 0; i < makers.size(); ++i) {
        // Both values are tried because an animator may take another branch when a foe is in view,
        // as infantry does.
        for (bool foe : {false, true}) {
            // The member is overwritten in place, so its address stays the same for the animator
            // made next. Assigning it first also keeps the earlier round's counters out of this
            // one.
            member = RkTestActionMember();
            member.foe = foe;
            member.movePoint = engine::Vec2(5, 5);
            auto action = makers[i]();
            // Removes what init queued and leaves one known pending entry, so that an order that
            // wrongly clears or replaces the list is noticed.
            sprite->clear();
            sprite->addAnimation(false, {kAnimationStandIdle});
            const List pending = sprite->getPendingQueue();
            action->moveAdvance(true, engine::Vec2());
            action->moveAdvance(false, engine::Vec2());
            action->run(engine::Vec2());
            action->alert(engine::Vec2());
            // Counting the calls also catches a move point that was set again to the same value.
            EXPECT_EQ(member.movePointSets, 0) << i;
            EXPECT_EQ(member.movePoint, engine::Vec2(5, 5)) << i;
            EXPECT_EQ(member.speed, 0) << i;
            EXPECT_TRUE(member.paths.empty()) << i;
            EXPECT_TRUE(sprite->getCurrentQueue().empty()) << i;
            EXPECT_EQ(sprite->getPendingQueue(), pending) << i;
        }
    }
}

// With suppression 1 the soldier still runs at the foe, and the animation goes to the current
// queue. With suppression 2 even run() falls back to the pace of the target posture, here a crawl.
// The path to the point is still asked for in both cases.
TEST_F(BattleActionTest, InfantryRunsAtAFoeUnlessItsSquadIsSuppressed) {
    auto action = make<RkBattleCHNSoldierAction>();
    EXPECT_EQ(sprite->getCurrentType(), kAnimationCrouchIdle);
    member.foe = true;
    member.suppression = 1;
    action->moveAdvance(false, {100, 50});
    EXPECT_EQ(member.speed, kSpeedRun);
    EXPECT_EQ(sprite->getCurrentQueue(), List{kAnimationRun});
    EXPECT_EQ(member.paths, std::vector<engine::Vec2>{engine::Vec2(100, 50)});

    sprite->clear();
    member.paths.clear();
    member.suppression = 2;
    sprite->setTargetPosture(kPostureLying);
    action->run({200, 50});
    EXPECT_EQ(member.movePoint, engine::Vec2(200, 50));
    EXPECT_EQ(member.paths, std::vector<engine::Vec2>{engine::Vec2(200, 50)});
    EXPECT_EQ(member.speed, kSpeedCrawl);
    EXPECT_EQ(sprite->getCurrentQueue(), List{kAnimationCrawl});
}

// Without a foe the move goes to the pending queue. Each call replaces that list, so it holds one
// entry per round and does not grow over the three postures.
TEST_F(BattleActionTest, InfantryMovesByTargetPosture) {
    auto action = make<RkBattleCHNSoldierAction>();
    struct Case {
        int posture;
        int type;
        int speed;
    };
    const Case cases[] = {{kPostureCrouching, kAnimationCrouchedMove, kSpeedCrouched},
                          {kPostureLying, kAnimationCrawl, kSpeedCrawl},
                          {kPostureStanding, kAnimationWalk, kSpeedWalk}};
    for (const Case& c : cases) {
        sprite->setTargetPosture(c.posture);
        action->moveAdvance(false, {30, 40});
        EXPECT_EQ(sprite->getPendingQueue(), List{c.type});
        EXPECT_EQ(member.speed, c.speed);
    }
}

TEST_F(BattleActionTest, InfantryFiresOnlyAtTheZeroPointByPosture) {
    auto action = make<RkBattleUSASoldierAction>();
    // A real point means there is still ground to cover, so attack moves towards it. Firing, in
    // the cases below, needs the zero point.
    action->attack({40, 40});
    EXPECT_EQ(member.movePoint, engine::Vec2(40, 40));
    EXPECT_EQ(sprite->getPendingQueue(), List{kAnimationCrouchedMove});
    struct Case {
        int posture;
        List list;
    };
    const Case cases[] = {
        {kPostureCrouching, {13, 32}}, {kPostureLying, {14, 25}}, {kPostureStanding, {12, 31}}};
    for (const Case& c : cases) {
        // Puts something in the current queue so that its being empty afterwards proves that
        // attack cleared it.
        sprite->appendCurrent(kAnimationWalk);
        sprite->setTargetPosture(c.posture);
        action->attack(engine::Vec2());
        EXPECT_EQ(sprite->getPendingQueue(), c.list);
        EXPECT_TRUE(sprite->getCurrentQueue().empty());
    }
}

// Dying replaces the walk in the current queue but leaves the pending list of 13 and 32 as it was.
// The death animation follows the target posture: 17 crouching, 26 lying and 16 standing. The gun
// crew takes 17 and the tank 16.
TEST_F(BattleActionTest, DeathGoesToTheCurrentQueueAheadOfWhatIsPending) {
    struct Case {
        int posture;
        int death;
    };
    for (const Case& c :
         {Case{kPostureCrouching, 17}, Case{kPostureLying, 26}, Case{kPostureStanding, 16}}) {
        auto action = make<RkBattleCHNSoldierAction>();
        sprite->addAnimation(false, {13, 32});
        sprite->appendCurrent(kAnimationWalk);
        sprite->setTargetPosture(c.posture);
        action->die();
        EXPECT_EQ(sprite->getCurrentQueue(), List{c.death});
        EXPECT_EQ(sprite->getPendingQueue(), (List{13, 32}));
        sprite->clear();
    }
    auto gun = make<RkBattleMachineGunAction>();
    gun->die();
    EXPECT_EQ(sprite->getCurrentQueue(), List{17});
    auto tank = make<RkBattleTankAction>();
    sprite->clear();
    tank->die();
    EXPECT_EQ(sprite->getCurrentQueue(), List{16});
}

// The eight directions form a ring and the way out is four steps on: 5 gives 1, 4 gives 8, 1 gives
// 5 and 8 gives 4. The soldier is also raised to standing, since running needs that posture.
TEST_F(BattleActionTest, RetreatRunsAwayFromTheFacingByTheAIRange) {
    struct Case {
        int direction;
        int away;
    };
    member.position = engine::Vec2(500, 500);
    member.aiRange = 200;
    for (const Case& c : {Case{5, 1}, Case{4, 8}, Case{1, 5}, Case{8, 4}}) {
        auto action = make<RkBattleCHNSoldierAction>();
        sprite->run(kAnimationCrouchIdle, c.direction);
        drawsGive({50, 0});
        action->retreat();
        // The expected point comes from the same helper with the opposite direction and the AI
        // range of 200, so this checks which arguments retreat passes and not the geometry.
        engine::Vec2 expected = RkUtility::getAlertPointByDirection(member.position, 200.f, c.away);
        EXPECT_EQ(member.movePoint, expected) << c.direction;
        EXPECT_EQ(member.speed, kSpeedRun);
        EXPECT_EQ(sprite->getTargetPosture(), kPostureStanding);
        EXPECT_EQ(sprite->getPendingQueue(), (List{kAnimationRun, kAnimationDefault}));
    }
}

// The first draw picks the kind of idle and the second how often 32 is repeated. Under fire the
// border lies at 30: a draw of 29 gives a single 24, while 30 with a second draw of 3 gives 32
// three times. In formation state 2 a second draw of 0 leaves the list empty.
TEST_F(BattleActionTest, WaitingListFollowsTheDraws) {
    struct Case {
        long r;
        long n;
        int fightState;
        int formation;
        List list;
    };
    const Case cases[] = {
        {29, 5, kFightUnderFire, 0, {24}},
        {30, 3, kFightUnderFire, 0, {32, 32, 32}},
        {10, 3, 0, 0, {32, 32, 32}},
        {0, 2, 0, 0, {1}},
        {50, 0, 0, 2, {}},
        {50, 1, 0, 2, {32}},
    };
    auto action = make<RkBattleCHNSoldierAction>();
    for (const Case& c : cases) {
        member.fightState = c.fightState;
        member.formationState = c.formation;
        drawsGive({c.r, c.n});
        List list;
        action->addWaiting(list);
        EXPECT_EQ(list, c.list) << c.r << "/" << c.n;
    }
    // Standing in state 2 with nothing drawn queues nothing.
    sprite->run(kAnimationStandIdle, 1);
    sprite->setTargetPosture(kPostureStanding);
    member.soldierState = kSoldierAlert;
    member.formationState = 2;
    // This entry is a marker. It survives the first await because there is nothing to queue, and
    // is replaced by 23 once the soldier is relaxed.
    sprite->addAnimation(false, {7});
    drawsGive({50, 0});
    action->await();
    EXPECT_EQ(sprite->getPendingQueue(), List{7});
    member.soldierState = kSoldierRelaxed;
    action->await();
    EXPECT_EQ(sprite->getPendingQueue(), List{23});
}

// A soldier in battle ignores the alert entirely. A relaxed one becomes alert even with a foe in
// view, but then gets no destination. The last call shows that a soldier who is already alert can
// still be sent to a point.
TEST_F(BattleActionTest, AlertOnlyFromCalmAndMovesOnlyWithoutAFoe) {
    auto action = make<RkBattleCHNSoldierAction>();
    member.soldierState = kSoldierInBattle;
    action->alert({10, 10});
    EXPECT_EQ(member.alerts, 0);
    EXPECT_EQ(member.movePointSets, 0);
    member.soldierState = kSoldierRelaxed;
    member.foe = true;
    action->alert({10, 10});
    EXPECT_EQ(member.soldierState, kSoldierAlert);
    EXPECT_EQ(member.alerts, 1);
    EXPECT_EQ(member.alertResets, 1);
    EXPECT_EQ(member.movePointSets, 0);
    member.foe = false;
    action->alert({10, 10});
    EXPECT_EQ(member.movePoint, engine::Vec2(10, 10));
}

// Switches the sprite to side 20 and weapon 101, the pair the table has rows for, so that
// animations really play and finish here. The base SetUp has to run first because it creates the
// sprite.
class MachineGunTest : public BattleActionTest {
protected:
    void SetUp() override {
        BattleActionTest::SetUp();
        sprite->setCamp(20);
        sprite->setWeaponKind(101);
        gun = make<RkBattleMachineGunAction>();
    }
    std::unique_ptr<RkBattleMachineGunAction> gun;
};

TEST_F(MachineGunTest, StandingCrewWalksAtOnce) {
    gun->moveAdvance(true, {60, 60});
    EXPECT_EQ(sprite->getCurrentQueue(), List{kAnimationWalk});
    EXPECT_EQ(member.speed, kSpeedWalk);
    EXPECT_FALSE(member.waiting);
}

// Covers the whole cycle of the gun. Setting it up and packing it up each hand a list to the
// member, which holds it until the wait ends. The test ends the wait by hand with endWaiting and
// then steps frames until the sprite has worked through the list.
TEST_F(MachineGunTest, SetUpCrewWaitsTwoSecondsThenStandsAndWalks) {
    gun->await();
    EXPECT_EQ(member.waitingAnimations, (List{24, -1}));
    EXPECT_TRUE(member.waiting);
    member.endWaiting(sprite);
    engine::testkit::advanceFrames(30);
    ASSERT_EQ(sprite->getCurrentType(), kAnimationCrouchIdle);

    gun->moveAdvance(true, {60, 60});
    EXPECT_EQ(member.waitingAnimations, (List{23, 6, -1}));
    EXPECT_TRUE(member.heldMove);
    EXPECT_FLOAT_EQ(member.waitSeconds, 2.f);
    // While it waits, further moves and waits change nothing.
    gun->moveAdvance(false, {70, 70});
    gun->await();
    EXPECT_EQ(member.waitingAnimations, (List{23, 6, -1}));
    EXPECT_TRUE(sprite->getPendingQueue().empty());
    // The destination does follow the newer order, although the held animation list stays as it
    // was.
    EXPECT_EQ(member.movePoint, engine::Vec2(70, 70));

    // Forgets the animations started during setup, so the first two entries below are the ones
    // that follow the wait.
    events->started.clear();
    member.endWaiting(sprite);
    engine::testkit::advanceFrames(60);
    ASSERT_GE(events->started.size(), 2u);
    EXPECT_EQ(events->started[0], kAnimationStandIdle);
    EXPECT_EQ(events->started[1], kAnimationWalk);
}

// Lying is not possible for the crew, so the request ends at crouching, and the current posture
// changes without waiting for an animation. Unlike infantry, the gun fires at a point other than
// zero and does not move towards it.
TEST_F(MachineGunTest, PostureIsTakenAtOnceAndCappedAtCrouching) {
    gun->shifted(kPostureLying);
    EXPECT_EQ(sprite->getCurrentPosture(), kPostureCrouching);
    EXPECT_EQ(sprite->getTargetPosture(), kPostureCrouching);
    EXPECT_EQ(sprite->getPendingQueue(), List{24});
    gun->attack({1, 1});
    EXPECT_EQ(sprite->getPendingQueue(), (List{13, 24}));
}

// From a crouch the civilian needs 4 before the walk, or before the standing idle when only the
// posture is shifted. The three animators work on the same sprite, so the later steps start from
// what the earlier ones left.
TEST_F(BattleActionTest, CiviliansStandUpToWalkAndMedicsKeepTheirWay) {
    auto civilian = make<RkBattleCHNCivilianAction>();
    sprite->run(kAnimationCrouchIdle, 1);
    civilian->moveAdvance(false, {10, 0});
    EXPECT_EQ(sprite->getPendingQueue(), (List{4, 6}));
    civilian->shifted(kPostureStanding);
    EXPECT_EQ(sprite->getPendingQueue(), (List{4, 23}));

    auto medic = make<RkBattleCHNMedicalAction>();
    medic->moveAdvance(false, {10, 0});
    // The counter is set to zero after the first move, so it shows whether repeating the order
    // sets the destination again. For the medic it does not.
    member.movePointSets = 0;
    medic->moveAdvance(false, {10, 0});
    EXPECT_EQ(member.movePointSets, 0);
    sprite->appendCurrent(kAnimationWalk);
    medic->shifted(kPostureStanding);  // already standing: no change, no clear
    EXPECT_EQ(sprite->getCurrentQueue(), List{kAnimationWalk});
    sprite->clear();
    EXPECT_TRUE(medic->operation());
    EXPECT_EQ(sprite->getCurrentQueue(), (List{2, 24}));

    auto journalist = make<RkBattleCHNJournalistAction>();
    journalist->run({20, 0});
    EXPECT_EQ(member.speed, kSpeedRun);
    EXPECT_EQ(member.paths.back(), engine::Vec2(20, 0));
    EXPECT_TRUE(journalist->operation());
    EXPECT_FALSE(make<RkBattleCHNRocketTubeAction>()->operation());
}

// The two nodes are treated differently: the inner one is made invisible, while the outer one
// stays visible to the engine but is moved far off the map.
TEST_F(BattleActionTest, HideTakesTheMemberOffTheMap) {
    engine::Node* outer = engine::Node::create();
    engine::Node* node = engine::Node::create();
    scene->addChild(outer);
    outer->addChild(node);
    member.node = node;
    member.outer = outer;
    auto action = make<RkBattleTankAction>();
    action->hide();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(outer->position(), engine::Vec2(999999, 999999));
}

// Flies a plane from x 100 to 400 in half a second, which is 30 frames, and checks which fighter
// row leaves the world's lists when it arrives.
class FighterActionTest : public BattleActionTest {
protected:
    // A fighter row over its own element.
    RkBattleFighter* fighterRow(int duration) {
        tinyxml2::XMLElement* e = document.NewElement("item");
        e->SetAttribute("duration", duration);
        document.InsertEndChild(e);
        auto* row = new RkBattleFighter();
        row->parseByXML(e);
        row->init();
        // The list must take its reference before the release below. After that it is the only
        // owner, and the returned pointer is good for as long as the fixture lives.
        rows.emplace_back(row);
        row->release();
        return row;
    }

    // The flight starts when the animator is made, so the member's nodes, side, end point and
    // duration have to be set before that last line.
    void fly(int side) {
        outer = engine::Node::create();
        // Kept past its removal, so the test can look at it.
        held.push_back(engine::RefPtr<engine::Node>(outer));
        node = engine::Node::create();
        scene->addChild(outer);
        outer->addChild(node);
        node->setPosition({100, 100});
        member.node = node;
        member.outer = outer;
        member.side = side;
        member.flightEnd = engine::Vec2(400, 100);
        member.flightSeconds = 0.5f;
        plane = make<RkBattleFighterAction>();
    }

    tinyxml2::XMLDocument document;
    std::vector<engine::RefPtr<RkBattleFighter>> rows;
    RkTestBattleWorld world;
    engine::Node* outer = nullptr;
    engine::Node* node = nullptr;
    std::unique_ptr<RkBattleFighterAction> plane;
    std::vector<engine::RefPtr<engine::Node>> held;
};

TEST_F(FighterActionTest, EnemyPlaneDropsItsRowReadBeforeItGoes) {
    RkBattleFighter* row = fighterRow(30);
    world.currFighters = {fighterRow(10), row};
    // The callback clears this pointer during the removal, so the animator has to read the row
    // before it takes the plane away. Reading it afterwards would leave two rows in the list.
    member.fighterRow = row;
    // Taking the plane away lets go of its AI and the row it held.
    world.onRemoveFighter = [this](RkBattlePlayer*) { member.fighterRow = nullptr; };
    fly(kSideEnemy);
    engine::testkit::advanceFrames(20);
    // After 20 of the 30 frames the plane has covered 200 of its 300 units and is near x 300. The
    // 12 further frames carry it past the end.
    EXPECT_NEAR(node->position().x, 100 + 300 * 20 / 30.f, 1.f);
    engine::testkit::advanceFrames(12);
    ASSERT_EQ(world.removedFighters.size(), 1u);
    EXPECT_EQ(world.currFighters.size(), 1u);
    EXPECT_NE(world.currFighters.front(), row);
}

// At 25 seconds the rows with 20 and 10 are due and the one with 100 is not. List order decides
// between the two, so 20 goes although 10 was due earlier. The own plane leaves by detaching its
// outer node and not through the world's fighter removal, and it does so even if no row is due.
TEST_F(FighterActionTest, OwnPlaneDropsTheFirstDueRowAndLeavesEvenWithoutOne) {
    RkBattleFighter* late = fighterRow(100);
    RkBattleFighter* due = fighterRow(20);
    RkBattleFighter* dueToo = fighterRow(10);
    world.remainFighters = {late, due, dueToo};
    world.battleSeconds = 25;
    fly(kSideOwn);
    engine::testkit::advanceFrames(32);
    EXPECT_EQ(world.remainFighters, (std::vector<RkBattleFighter*>{late, dueToo}));
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_TRUE(world.removedFighters.empty());

    world.remainFighters = {late};
    fly(kSideOwn);
    engine::testkit::advanceFrames(32);
    EXPECT_EQ(world.remainFighters.size(), 1u);
    EXPECT_EQ(outer->parent(), nullptr);
}

}  // namespace
