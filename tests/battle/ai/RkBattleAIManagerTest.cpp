/*
 * Checks the squad AI manager, which turns the state of a squad and its member into one number and
 * runs the handlers registered for it. Formation and squad state belong to the squad, while AI
 * state, move order and target belong to the member, so a dispatch for one member can change what
 * the others see. Most tests set these values by hand on members that nothing ticks, call doAI or
 * onMoveEnd once and read the states back. The throw test instead lets the frames run with real
 * AIs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/battle/ai/RkBattleAIManager.h"
#include "Classes/battle/ai/RkBattleRoleAI.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/data/RkSkillData.h"
#include "tests/battle/ai/RkBattleAIFixture.h"

namespace {

class BattleAIManagerTest : public RkBattleAIFixture {
protected:
    // Needs a living manager. The fixture creates one before each test, and the last test, which
    // destroys it, does not call this afterwards.
    RkBattleAIManager& manager() { return *RkBattleAIManager::getManager(); }

    // A squad of members that nothing ticks: each dispatch is the test's.
    RkBattleSoldier* idleSquad(int n, int side) {
        std::vector<RkBattlePlayer*> members;
        for (int i = 0; i < n; ++i) {
            members.push_back(
                addMember(engine::Vec2(500.f + 30.f * i, 500.f), side, "WEAPON_garand"));
        }
        return addSquad(members, side);
    }

    // The member must already be in a squad. The first two values are written to that squad and so
    // hold for all its members; the target is not part of this and is set apart.
    static void setCode(RkBattlePlayer* member, int formation, int squadState, int memberState,
                        bool ordered) {
        RkBattleSoldier* squad = member->getBattleSoldier();
        squad->formationState = formation;
        squad->squadAIState = squadState;
        member->aiState.set(memberState);
        member->moveOrder = ordered;
    }
};

// The groups are formation 1, 2, 4, squad 8, 16, 32, member 64, 128, 256, no order 512 or ordered
// 1024, and target 2048 or none 4096. Each value is a different power of two, so a sum can be read
// back without doubt. An unordered squad at rest without a target gives 1 + 32 + 256 + 512 + 4096
// = 4897.
TEST_F(BattleAIManagerTest, TheStateCodeAddsOneValueOfEachGroup) {
    RkBattleSoldier* own = idleSquad(1, kSideOwn);
    RkBattleSoldier* enemy = idleSquad(1, kSideEnemy);
    RkBattlePlayer* member = own->getLeader();
    struct Case {
        int formation, squad, ai;
        bool ordered, target;
        int code;
    };
    const Case cases[] = {
        {1, 32, 256, false, false, 1 + 32 + 256 + 512 + 4096},
        {2, 16, 128, true, false, 2 + 16 + 128 + 1024 + 4096},
        {4, 8, 64, true, true, 4 + 8 + 64 + 1024 + 2048},
        {1, 8, 64, false, true, 1 + 8 + 64 + 512 + 2048},
    };
    for (const Case& c : cases) {
        setCode(member, c.formation, c.squad, c.ai, c.ordered);
        member->setTarget(c.target ? enemy->getLeader() : nullptr);
        EXPECT_EQ(RkBattleAIManager::getState(member), c.code);
    }
    RkBattlePlayer* loner = addMember(engine::Vec2(100, 100), kSideOwn, "WEAPON_garand");
    EXPECT_EQ(RkBattleAIManager::getState(loner), 0) << "no squad, no code";
}

TEST_F(BattleAIManagerTest, TheHistoryKeepsTheLastThirtyChanges) {
    RkBattlePlayer* member = idleSquad(1, kSideEnemy)->getLeader();
    setCode(member, 1, 8, 64, false);  // 8/64 with no target: turns alert
    // This and the next line replace two of the values just set before anything is dispatched, so
    // all 50 calls see the code 4897.
    member->aiState.set(256);
    member->getBattleSoldier()->squadAIState = 32;
    for (int i = 0; i < 50; ++i) manager().doAI(member);
    EXPECT_EQ(member->getPlayerState().history.size(), 1u) << "a repeated code is kept once";

    member->getPlayerState().history.clear();
    // Cleared along with the list: the first code below is 4897 again, and with the old lastCode
    // it would count as a repeat and be left out.
    member->getPlayerState().lastCode = 0;
    // Codes that no handler changes: a resting enemy squad, ordered or not.
    for (int i = 0; i < 40; ++i) {
        // The code switches between 4897 and 5409, so each of the 40 calls is a change. The first
        // ten fall out at the front and the newest stands last.
        member->moveOrder = i % 2 == 1;
        manager().doAI(member);
    }
    const std::vector<int>& history = member->getPlayerState().history;
    ASSERT_EQ(history.size(), 30u);
    EXPECT_EQ(history.back(), RkBattleAIManager::getState(member));
    EXPECT_NE(history[0], history[1]);
}

TEST_F(BattleAIManagerTest, HandlersRunInRegistrationOrderOnTheCodeOfTheDispatch) {
    RkBattleSoldier* squad = idleSquad(1, kSideEnemy);
    RkBattleSoldier* own = idleSquad(1, kSideOwn);
    RkBattlePlayer* member = squad->getLeader();
    setCode(member, 1, 32, 256, false);
    member->setTarget(own->getLeader());
    // The code is 1 + 32 + 256 + 512 + 2048 = 2849. The first handler moves the squad to 8, which
    // would already give another code, yet the member's handler still runs because the code is
    // read once for the whole dispatch.
    manager().doAI(member);
    EXPECT_EQ(squad->squadAIState, 8) << "the squad goes to battle";
    EXPECT_EQ(member->aiState.get(), 64) << "then the member";
}

// One table of events on states: what the squad and the member become.
TEST_F(BattleAIManagerTest, SquadMoodsFollowTheirMembers) {
    struct Case {
        const char* what;
        int side;
        int members;
        int formation, squadState, ai;
        bool target;
        int lastOthersAI;  // the other members' AI state
        int squadAfter, aiAfter;
    };
    // A member changes by itself, but the squad follows only when the others have got there too.
    // With a squad at 16 and the member at 256, another member at 128 keeps the squad at 16, while
    // one at 256 lets it drop to 32. A target needs no such agreement. The two sides differ:
    // enemies relax to rest, own units stay alert.
    const Case cases[] = {
        {"own squad at rest starts alert", kSideOwn, 1, 1, 32, 256, false, 256, 16, 128},
        {"enemy squad at rest stays", kSideEnemy, 1, 1, 32, 256, false, 256, 32, 256},
        {"enemy member relaxes, squad waits for the rest", kSideEnemy, 2, 1, 16, 256, false, 128,
         16, 256},
        {"enemy squad rests with its last member", kSideEnemy, 2, 1, 16, 256, false, 256, 32, 256},
        {"alert enemy member relaxes", kSideEnemy, 1, 1, 16, 128, false, 128, 16, 256},
        {"own alert member stays alert", kSideOwn, 1, 1, 16, 128, false, 128, 16, 128},
        {"squad in battle turns alert with all", kSideOwn, 2, 1, 8, 128, false, 128, 16, 128},
        {"squad in battle waits for the rest", kSideOwn, 2, 1, 8, 128, false, 64, 8, 128},
        {"member in battle without target alerts", kSideEnemy, 1, 1, 8, 64, false, 64, 8, 128},
        {"a target takes squad and member to battle", kSideEnemy, 1, 2, 16, 128, true, 128, 8, 64},
    };
    for (const Case& c : cases) {
        RkBattleSoldier* squad = idleSquad(c.members, c.side);
        RkBattleSoldier* foes = idleSquad(1, c.side == kSideOwn ? kSideEnemy : kSideOwn);
        // The last member is dispatched, so in the squads of two it is the first one that is
        // waited for.
        RkBattlePlayer* member = squad->getPlayers().back();
        for (RkBattlePlayer* other : squad->getPlayers()) other->aiState.set(c.lastOthersAI);
        // Has to follow the loop above, which sets this member's state along with the others'.
        setCode(member, c.formation, c.squadState, c.ai, false);
        if (c.target) member->setTarget(foes->getLeader());
        manager().doAI(member);
        EXPECT_EQ(squad->squadAIState, c.squadAfter) << c.what;
        EXPECT_EQ(member->aiState.get(), c.aiAfter) << c.what;
    }
}

TEST_F(BattleAIManagerTest, TheEndOfAnOrderedMoveSettlesTheSquad) {
    struct Case {
        const char* what;
        int formation;
        bool otherOrdered;
        int othersAfter, squadAfter, formationAfter;
    };
    // After a forced march (4) the squad arrives ready to fight, 64 and 8; after a plain move (2)
    // it is alert, 128 and 16. Both return the formation to 1. While another member is still under
    // orders, neither squad value changes.
    const Case cases[] = {
        {"forced march", 4, false, 64, 8, 1},
        {"plain move", 2, false, 128, 16, 1},
        {"others still under orders", 2, true, 256, 32, 2},
    };
    for (const Case& c : cases) {
        RkBattleSoldier* squad = idleSquad(3, kSideOwn);
        for (RkBattlePlayer* m : squad->getPlayers()) m->aiState.set(256);
        squad->squadAIState = 32;
        squad->formationState = c.formation;
        // Only the third member can still be under orders; the leader, whose move ends, is the
        // first.
        squad->getPlayers()[2]->moveOrder = c.otherOrdered;
        RkBattlePlayer* member = squad->getLeader();
        manager().onMoveEnd(member);
        // With others still walking, the one who arrived turns alert alone and the second member
        // stays at 256.
        EXPECT_EQ(member->aiState.get(), c.otherOrdered ? 128 : c.othersAfter) << c.what;
        EXPECT_EQ(squad->getPlayers()[1]->aiState.get(), c.othersAfter) << c.what;
        EXPECT_EQ(squad->squadAIState, c.squadAfter) << c.what;
        EXPECT_EQ(squad->formationState, c.formationAfter) << c.what;
    }
}

TEST_F(BattleAIManagerTest, AHoldingSquadClosesInOnATargetBeyondItsWeapon) {
    RkBattleSoldier* squad = addUnitSquad(3, engine::Vec2(500, 500), kSideOwn, "WEAPON_walther",
                                          RkUnitAIKind::BattleRoleAI);
    squad->holdGround = true;
    RkBattlePlayer* member = squad->getLeader();
    squad->setAllMovePoints(member->getPosition());
    const float reach = static_cast<float>(member->getAttackRange());
    ASSERT_GT(reach, 0.f);
    // In sight (range 310) but 100 beyond the weapon.
    RkBattleSoldier* foes = idleSquad(1, kSideEnemy);
    RkBattlePlayer* enemy = foes->getLeader();
    // The walk ends 50 inside the weapon's reach. With a reach of 200 the enemy is 300 away, the
    // goal lies 150 along the way, and 150 remain, which is 200 - 50. The two distances checked
    // below add up to reach + 100, so the goal is on the straight line.
    enemy->setMapPosition(member->getPosition() + engine::Vec2(reach + 100.f, 0.f));
    member->setTarget(enemy);
    setCode(member, 1, 8, 64, false);
    manager().doAI(member);
    // The leader's target is handed to the whole squad, not only to the member that was
    // dispatched.
    for (RkBattlePlayer* other : squad->getPlayers()) EXPECT_EQ(other->getTarget(), enemy);
    const engine::Vec2 goal = member->getMovePoint();
    EXPECT_NEAR(goal.distance(member->getPosition()), 150.f, 1.f);
    EXPECT_NEAR(goal.distance(enemy->getPosition()), reach - 50.f, 1.f);
    // One point for each member, the leader's first.
    ASSERT_EQ(squad->getMovePoints().size(), 3u);
    EXPECT_EQ(squad->getMovePoints()[0], goal);
}

TEST_F(BattleAIManagerTest, ATargetOutOfSightIsLetGoAndNothingElseHappens) {
    RkBattleSoldier* squad = addUnitSquad(2, engine::Vec2(500, 500), kSideOwn, "WEAPON_garand",
                                          RkUnitAIKind::BattleRoleAI);
    RkBattlePlayer* member = squad->getLeader();
    RkBattleSoldier* foes = idleSquad(1, kSideEnemy);
    RkBattlePlayer* enemy = foes->getLeader();
    // 900 is far beyond the sight range of 310.
    enemy->setMapPosition(member->getPosition() + engine::Vec2(900.f, 0.f));
    member->setTarget(enemy);
    setCode(member, 1, 8, 64, false);
    manager().doAI(member);
    EXPECT_EQ(member->getTarget(), nullptr);
    // The link is kept on both sides, so dropping the target must also take the member off the
    // enemy's list of foes.
    EXPECT_TRUE(enemy->getFoes().empty());
    EXPECT_EQ(squad->getPlayers()[1]->getTarget(), nullptr) << "nobody fights a cleared target";
    // A zero point means no walk was ordered, so the squad does not chase what it cannot see.
    EXPECT_EQ(member->getMovePoint(), engine::Vec2());
}

// A grenade aimed beyond its reach walks the squad into range; the throw
// follows when the leader arrives.
TEST_F(BattleAIManagerTest, AThrowAimedOutOfReachFollowsTheWalk) {
    RkBattleSoldier* squad = addUnitSquad(2, engine::Vec2(500, 500), kSideOwn, "WEAPON_garand",
                                          RkUnitAIKind::BattleRoleAI);
    RkSkillTemplate* row = RkSkillData::getRkSkillData()->getSkill("SKILL_02");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->type.get(), 2);
    RkBattleSkillBase* grenade = squad->createSkill(row, 1);
    ASSERT_NE(grenade, nullptr);
    // The skill is started first and then given its point, as a player would choose the skill and
    // then tap the map.
    grenade->doSkill();
    ASSERT_TRUE(grenade->moveToPoint(engine::Vec2(1000, 500)));
    RkBattlePlayer* thrower = squad->getPlayers()[0];
    bool threw = false;
    // At most 600 frames, ending early once the throwing animation is seen. That animation may be
    // short, so it is looked for after every single frame.
    for (int frame = 0; frame < 60 * 10 && !threw; ++frame) {
        play(1);
        threw = thrower->getSpritePlayer()->getCurrentType() == kAnimationThrow;
    }
    EXPECT_TRUE(threw) << "the leader stood at " << thrower->getPosition().x;
}

TEST_F(BattleAIManagerTest, OneManagerAtATime) {
    RkBattleAIManager* first = RkBattleAIManager::getManager();
    // A second create reports false and leaves the first manager, with its handlers, in place.
    EXPECT_FALSE(RkBattleAIManager::create()) << "an existing one is kept";
    EXPECT_EQ(RkBattleAIManager::getManager(), first);
    EXPECT_EQ(first->getItems().size(), 10u);
    RkBattleAIManager::destroy();
    EXPECT_EQ(RkBattleAIManager::getManager(), nullptr);
    RkBattlePlayer* member = idleSquad(1, kSideOwn)->getLeader();
    // Called with no manager at all: the static call must return without doing anything.
    RkBattleAIManager::doFollow(member);
    // Leaves a manager standing for the fixture's teardown, which destroys one.
    EXPECT_TRUE(RkBattleAIManager::create());
}

}  // namespace
