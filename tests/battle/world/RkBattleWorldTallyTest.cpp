/*
 * Checks what a battle counts and what is written back to the player's army when it is left. Units
 * are deployed through the session, then killed or marked as withdrawn by hand, and the following
 * steps take them off the field and into the tallies. exitBattle turns the outcome into hit
 * points, men and levels on the player's own rows. The tests therefore read those rows after the
 * exit, and the PVP test expects them unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "tests/battle/world/RkBattleWorldFixture.h"

namespace {

class BattleWorldTallyTest : public RkBattleWorldFixture {
protected:
    // The members of the own squad made from the unit of that id.
    std::vector<RkBattlePlayer*> membersOf(int tempId) const {
        for (RkBattleSoldier* squad : world()->getSoldiers()) {
            if (squad->tempId == tempId) return squad->getPlayers();
        }
        return {};
    }
    void stepSeconds(int seconds) {
        // The battle runs at 60 fixed steps a second.
        for (int i = 0; i < seconds * 60; ++i) session->step();
    }
};

TEST_F(BattleWorldTallyTest, TalliesStartAtZeroAndAddUpByName) {
    startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    RkBattleWorld* w = world();
    struct Case {
        const char* what;
        std::function<void()> add;
        std::function<int()> read;
        int expected;
    };
    // The cases run in order on one world and build on each other: the sum of 3 withdrawals is
    // Patrol's 2 and Rifle Squad's 1, and the case after it reads Patrol's 2 without adding
    // anything. The editor case expects that same 3 plus 0 for its own flag, so its two calls must
    // have stored nothing.
    const Case cases[] = {
        {"a first -1 stores 0", [w] { w->addNPCResultData("Farmhouse", -1); },
         [w] { return w->getNPCResultData("Farmhouse"); }, 0},
        {"taken and lost again is 0",
         [w] {
             w->addNPCResultData("Hill", 1);
             w->addNPCResultData("Hill", -1);
         },
         [w] { return w->getNPCResultData("Hill"); }, 0},
        {"two escorts of one name",
         [w] {
             w->addNPCResultData("War Reporter_4", 1);
             w->addNPCResultData("War Reporter_4", 1);
         },
         [w] { return w->getNPCResultData("War Reporter_4"); }, 2},
        {"withdrawals sum under the empty name",
         [w] {
             w->addFleeData("Patrol", 2);
             w->addFleeData("Rifle Squad", 1);
         },
         [w] { return w->getFleeData(""); }, 3},
        {"one name's withdrawals", [] {}, [w] { return w->getFleeData("Patrol"); }, 2},
        {"own losses sum",
         [w] {
             w->addCHNLossData("Group 1", 2);
             w->addCHNLossData("Zhang", 1);
         },
         [w] { return w->getCHNTotalLossCount(); }, 3},
        {"an unknown name", [] {}, [w] { return w->getBattleResult("Nobody"); }, 0},
        {"nothing in the layout editor",
         [w] {
             w->worldMode.set(RkBattleWorld::kModeEditor);
             w->addNPCResultData("Editor Flag", 1);
             w->addFleeData("Editor Flag", 1);
             w->worldMode.set(RkBattleWorld::kModeBattle);
         },
         [w] { return w->getNPCResultData("Editor Flag") + w->getFleeData(""); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.add();
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(BattleWorldTallyTest, HasSoldierAnswersForEveryDeploymentCase) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    stepUntilStarted();
    // 1 the hero, 2 to 4 the squads, deployed from the side panel; an entry
    // already deployed takes no second deploy.
    for (int id : {2, 3, 4}) ASSERT_TRUE(battle->deploy(id)) << id;
    EXPECT_FALSE(battle->deploy(2));
    // Both lists are taken while the squads are still on the field, since membersOf finds a squad
    // there.
    std::vector<RkBattlePlayer*> wiped = membersOf(3);
    std::vector<RkBattlePlayer*> fled = membersOf(4);
    ASSERT_FALSE(wiped.empty());
    ASSERT_FALSE(fled.empty());
    for (RkBattlePlayer* member : wiped) kill(member);
    // One member withdraws and the rest die, so this squad is gone from the field but not lost,
    // unlike the one above.
    fled.front()->battleState.set(kSoldierWithdrawn);
    for (size_t i = 1; i < fled.size(); ++i) kill(fled[i]);
    battle->step();
    battle->step();
    struct Case {
        const char* what;
        int tempId;
        bool found;
        bool squadSet;
    };
    // The result and the squad pointer answer different questions. A unit still waiting to be
    // deployed is found but has no squad, so a caller must test the pointer before using it.
    const Case cases[] = {
        {"id 0", 0, false, false},
        {"a negative id", -1, false, false},
        {"on the field", 2, true, true},
        {"wiped, none withdrawn", 3, false, false},
        {"wiped, one withdrawn", 4, true, true},
        {"never deployed", 1, true, false},
        {"not in the line-up", 99, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as null in each pass, so a squad found for one case cannot pass for an answer to
        // the next.
        RkBattleSoldier* out = nullptr;
        EXPECT_EQ(world()->hasSoldier(c.tempId, &out), c.found);
        EXPECT_EQ(out != nullptr, c.squadSet);
    }
}

TEST_F(BattleWorldTallyTest, LeavingTheBattleWritesBackExactlyTheUnitsThatFought) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    stepUntilStarted();
    RkUserSuper* hero = user->super.getRows().at(0);
    RkUserSoldier* group1 = user->soldier.getRows().at(0);
    RkUserSoldier* group2 = user->soldier.getRows().at(1);
    RkUserSoldier* group3 = user->soldier.getRows().at(2);
    const int group3People = group3->curr_peoples.get();
    const int group3Level = group3->level.get();
    // Eight men, of whom the squad's five layouts put five on the map.
    group1->curr_peoples.set(8);
    // A gun taken into the battle makes no squad on the field.
    RkUserGunnery* gun = RkUserGunnery::createRkUserGunnery(
        RkArmamentData::getRkArmamentData()->getGunnery("GUNNERY_M2"), 0);
    ASSERT_NE(gun, nullptr);
    // An id that is not deployed in this test. The row must survive the write-back although no
    // squad on the field answers for it.
    gun->tempId = 77;
    battle->deploy(hero->tempId);
    battle->deploy(group1->tempId);
    battle->deploy(group2->tempId);

    // The hero's squad withdraws whole in one step; the step walks the field
    // from the last arrival, so the leader, with 40 HP, withdraws last.
    std::vector<RkBattlePlayer*> heroes = membersOf(hero->tempId);
    ASSERT_FALSE(heroes.empty());
    for (size_t i = 0; i < heroes.size(); ++i) {
        heroes[i]->hp.set(40 + static_cast<int>(i));
        // Levels run from 2 upwards while the leader, at index 0, has the lowest. Taking the last
        // withdrawal's level would give 2; the highest is the number of heroes plus 1.
        heroes[i]->getAttributes()->level.set(static_cast<int>(i) + 2);
        heroes[i]->battleState.set(kSoldierWithdrawn);
    }
    // Group 1 of 5: two withdraw, two die, one stays; it scored 7 hits.
    std::vector<RkBattlePlayer*> first = membersOf(group1->tempId);
    ASSERT_EQ(first.size(), 5u);
    first[0]->battleState.set(kSoldierWithdrawn);
    first[1]->battleState.set(kSoldierWithdrawn);
    kill(first[2]);
    kill(first[3]);
    // Set on the squad, not on a member: the group's new level is looked up from this count.
    first[0]->getBattleSoldier()->hitCount = 7;
    // Group 2 is wiped out.
    for (RkBattlePlayer* member : membersOf(group2->tempId)) kill(member);
    // The withdrawals and deaths above are just marks until the world steps; leaving at once would
    // write back a field where they had not been carried out.
    stepSeconds(1);
    world()->exitBattle();

    struct Row {
        const char* what;
        int actual;
        int expected;
    };
    // Group 1 keeps 2 withdrawn, 1 still on the field and 3 never placed, which is 6, or 8 less
    // the 2 dead. Group 2 lost everyone: its men go to 0 and its level to 1, but its row stays, so
    // three squads remain.
    const Row rows[] = {
        {"hero HP: the last withdrawal's", hero->curr_hp.get(), 40},
        {"hero level: the highest withdrawn", hero->level.get(),
         static_cast<int>(heroes.size()) + 1},
        {"group 1 men: withdrawn, on the field and never placed", group1->curr_peoples.get(), 6},
        {"group 1 level: by its hits", group1->level.get(),
         RkMeritData::getRkMeritData()->getLevelByHit(7)},
        {"group 2 men", group2->curr_peoples.get(), 0},
        {"group 2 level", group2->level.get(), 1},
        {"group 3 men: never deployed", group3->curr_peoples.get(), group3People},
        {"group 3 level", group3->level.get(), group3Level},
        {"heroes kept", static_cast<int>(user->super.size()), 1},
        {"squads kept", static_cast<int>(user->soldier.size()), 3},
        {"guns kept", static_cast<int>(user->gunnerys.size()), 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.actual, r.expected);
    }
}

TEST_F(BattleWorldTallyTest, AHeroKilledIsRemovedAndOneHealedAboveFullKeepsItsMaximum) {
    // The killed hero comes first, so the second pass needs a freshly loaded player with a hero in
    // it.
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed);
        RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
        stepUntilStarted();
        RkUserSuper* hero = user->super.getRows().at(0);
        battle->deploy(hero->tempId);
        std::vector<RkBattlePlayer*> heroes = membersOf(hero->tempId);
        ASSERT_FALSE(heroes.empty());
        if (killed) {
            for (RkBattlePlayer* member : heroes) kill(member);
        } else {
            // 500 above the maximum, and still on the field at the exit. The amount written back
            // must be cut to what getHp gives.
            heroes.front()->hp.set(hero->getHp() + 500);
        }
        stepSeconds(1);
        world()->exitBattle();
        if (killed) {
            // The hero pointer is not used in this branch, since its row has been removed from the
            // player's data.
            EXPECT_EQ(user->super.size(), 0u);
        } else {
            ASSERT_EQ(user->super.size(), 1u);
            EXPECT_EQ(hero->curr_hp.get(), hero->getHp());
        }
        // The old battle is dropped before the player is loaded again, so no session is still
        // working with the data being replaced.
        session.reset();
        std::string error;
        ASSERT_TRUE(RkBattleSession::loadPlayer(
            std::string(RK_SERVER_FIXTURES) + "/player_template.json", "player01", error));
        // Loading sets up the player's data anew, so the fixture's pointer is fetched again before
        // the next pass reads it.
        user = RkUserData::getRkUserData();
    }
}

TEST_F(BattleWorldTallyTest, APvpFightChangesNothingInThePlayersArmy) {
    RkBattleSession* battle = startPvp("PVP_MAP_01");
    stepUntilStarted();
    // Heroes' hit points first, then the squads' men, in the same order as after the battle.
    // Comparing the vectors also compares their lengths, so a removed row would show as well.
    std::vector<int> before;
    for (RkUserSuper* hero : user->super.getRows()) before.push_back(hero->curr_hp.get());
    for (RkUserSoldier* squad : user->soldier.getRows())
        before.push_back(squad->curr_peoples.get());
    battle->deployAll();
    for (RkBattlePlayer* member : world()->players) {
        // Killing marks a member and leaves its removal to the next step, so the players list can
        // be walked meanwhile.
        if (member->side == kSideOwn) kill(member);
    }
    stepSeconds(1);
    world()->exitBattle();
    std::vector<int> after;
    for (RkUserSuper* hero : user->super.getRows()) after.push_back(hero->curr_hp.get());
    for (RkUserSoldier* squad : user->soldier.getRows()) after.push_back(squad->curr_peoples.get());
    EXPECT_EQ(after, before);
}

}  // namespace
