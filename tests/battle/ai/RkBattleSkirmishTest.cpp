/*
 * Runs small fights between AI squads and checks what comes out of them: engagement, damage,
 * rockets, cover and withdrawal. One test replays a fight from the same random seed and compares a
 * hash of the world after each frame, so a step that depends on anything but the seed shows up at
 * the frame where it first matters. For this, the seed must be set before the squads are built,
 * and the world must be emptied between runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Classes/battle/ai/RkBattleRoleAI.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "tests/battle/ai/RkBattleAIFixture.h"

namespace {

// Small squads fighting under AI on the test world, with a fixed seed.
class BattleSkirmishTest : public RkBattleAIFixture {
protected:
    // Seeding comes first, so that numbers drawn while the squads are built also belong to the
    // repeatable sequence. The squads stand 250 apart.
    void setUpSkirmish(long seed) {
        RkUtility::seedRandom(seed);
        own = addUnitSquad(3, engine::Vec2(600, 1000), kSideOwn, "WEAPON_garand",
                           RkUnitAIKind::BattleRoleAI);
        enemy = addUnitSquad(3, engine::Vec2(850, 1000), kSideEnemy, "WEAPON_garand",
                             RkUnitAIKind::BattleUSARoleAI);
    }

    // Starts the fixture again for a second run in the same test.
    void restart() {
        world.players.clear();
        world.soldiers.clear();
        world.playedEffects.clear();
        world.endedEffects.clear();
        world.hits.clear();
        // TearDown and SetUp are called by hand here, in the order the test framework would use
        // between two tests. The fields own and enemy keep the squads of the last run until
        // setUpSkirmish sets them again.
        TearDown();
        SetUp();
    }

    // An FNV-1a step over the eight bytes of the value, lowest first: 258 feeds 2, then 1, then
    // six zeros. Each byte is mixed in before the multiplication, so the order of the values
    // matters as well as the values themselves.
    static void mix(uint64_t& hash, long long value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }

    // Every member in list order: arrival, side, whole position, HP,
    // battle and AI state, and its target's arrival number.
    uint64_t stepHash() const {
        uint64_t hash = 1469598103934665603ull;
        for (size_t i = 0; i < world.players.size(); ++i) {
            const RkBattlePlayer* m = world.players[i];
            mix(hash, static_cast<long long>(i));
            mix(hash, m->side);
            mix(hash, std::lround(m->getPosition().x));
            mix(hash, std::lround(m->getPosition().y));
            mix(hash, m->hp.get());
            mix(hash, m->battleState.get());
            mix(hash, m->aiState.get());
            // The target goes in as its place in the list, because its address would differ
            // between two runs. With no target, or one no longer listed, it stays -1.
            long long target = -1;
            for (size_t j = 0; j < world.players.size(); ++j) {
                if (world.players[j] == m->getTarget()) target = static_cast<long long>(j);
            }
            mix(hash, target);
        }
        return hash;
    }

    // One hash per frame, taken after the frame has run, so entry 0 is the world after the first
    // step.
    std::vector<uint64_t> timeline(int frames) {
        std::vector<uint64_t> hashes;
        for (int i = 0; i < frames; ++i) {
            play(1);
            hashes.push_back(stepHash());
        }
        return hashes;
    }

    // Counts the members still in the squad; the HP of one who has left it drops out of the sum.
    int totalHp(const RkBattleSoldier* squad) const {
        int sum = 0;
        for (const RkBattlePlayer* m : squad->getPlayers()) sum += m->hp.get();
        return sum;
    }

    RkBattleSoldier* own = nullptr;
    RkBattleSoldier* enemy = nullptr;
};

TEST_F(BattleSkirmishTest, SquadsInRangeEngage) {
    setUpSkirmish(kSeed);
    const int ownHp = totalHp(own);
    const int enemyHp = totalHp(enemy);
    play(60 * 8);
    EXPECT_EQ(own->squadAIState, kSquadBattle);
    EXPECT_EQ(enemy->squadAIState, kSquadBattle);
    int fighting = 0;
    for (RkBattleSoldier* squad : {own, enemy}) {
        for (RkBattlePlayer* m : squad->getPlayers()) {
            if (m->getTarget() && m->getTarget()->side != m->side) ++fighting;
        }
    }
    // Six members take part, so up to two may be without an enemy at the moment of the check.
    EXPECT_GE(fighting, 4) << "most members took an enemy";
    EXPECT_LT(totalHp(own) + totalHp(enemy), ownHp + enemyHp) << "shots hit";
}

TEST_F(BattleSkirmishTest, TheSameSeedGivesTheSameFightStepForStep) {
    setUpSkirmish(kSeed);
    const std::vector<uint64_t> first = timeline(60 * 6);
    restart();
    setUpSkirmish(kSeed);
    const std::vector<uint64_t> second = timeline(60 * 6);
    ASSERT_EQ(first.size(), second.size());
    // Comparing step by step names the first frame that differs, which a comparison of the whole
    // lists would not.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "step " << i;
    restart();
    setUpSkirmish(kSeed + 1000);
    const std::vector<uint64_t> other = timeline(60 * 6);
    // This guards the test itself: a hash that missed what the fight does would be equal for each
    // seed.
    EXPECT_NE(other, first) << "another seed, another fight";
}

TEST_F(BattleSkirmishTest, ARocketTubeTakesTheEnemyAndFiresRockets) {
    RkBattleSoldier* tubes = addUnitSquad(1, engine::Vec2(600, 1000), kSideOwn, "WEAPON_bazooka",
                                          RkUnitAIKind::BattleCHNRocketTubeAI);
    RkBattlePlayer* tube = tubes->getLeader();
    ASSERT_EQ(tube->getWeaponKind(), 3);
    // An enemy without AI: only the tube's own scans can find it.
    RkBattleSoldier* foes =
        addSquad({addMember(engine::Vec2(750, 1000), kSideEnemy, "WEAPON_garand")}, kSideEnemy);
    play(60 * 6);
    EXPECT_EQ(tube->getTarget(), foes->getLeader());
    // Rockets fly in the rocket's layout.
    EXPECT_NE(std::find(effectLayouts.begin(), effectLayouts.end(), "LayerEffectExplode9.csb"),
              effectLayouts.end());
}

// The line of fire at y 1000 crosses the polygon, which spans x 700 to 720 and y 900 to 1100. The
// pair at y 1400 has the same distance of 250 with nothing between them.
TEST_F(BattleSkirmishTest, AMemberFiringFromCoverKneels) {
    // A cover polygon (colour 4) between the shooter and its target.
    world.loadObstacles(R"(<map><item color="1,2,3">
        <point x="700" y="900"/><point x="720" y="900"/>
        <point x="720" y="1100"/><point x="700" y="1100"/></item></map>)");
    for (bool covered : {true, false}) {
        RkBattlePlayer* shooter =
            addMember(engine::Vec2(600, covered ? 1000 : 1400), kSideOwn, "WEAPON_garand");
        RkBattlePlayer* target =
            addMember(engine::Vec2(850, covered ? 1000 : 1400), kSideEnemy, "WEAPON_garand");
        engine::RefPtr<RkBatAIBase> ai(engine::createWithInit<RkBatAIBase>());
        ai->setAITemplate(aiRow(kInfantryRow));
        ai->setOwner(shooter);
        shooter->setTarget(target);
        // The posture starts as standing, so a crouch can come only from the attack call below.
        shooter->getSpritePlayer()->setTargetPosture(kPostureStanding);
        ai->attack(target->getPosition());
        EXPECT_EQ(shooter->getSpritePlayer()->getTargetPosture(),
                  covered ? kPostureCrouching : kPostureStanding)
            << (covered ? "behind cover" : "in the open");
    }
}

TEST_F(BattleSkirmishTest, AnEnemySquadWhoseTimeIsUpWithdrawsOverTheBorder) {
    RkBattleSoldier* squad = addUnitSquad(3, engine::Vec2(400, 1000), kSideEnemy, "WEAPON_garand",
                                          RkUnitAIKind::BattleUSARoleAI);
    // This is a copy, because the squad's own list shrinks as members leave. It is used only up to
    // the withdrawal check, while the members are still there.
    const std::vector<RkBattlePlayer*> members = squad->getPlayers();
    for (RkBattlePlayer* m : members) m->getBattleAI()->startDelay.set(-1.0);
    play(60 * 2);
    for (RkBattlePlayer* m : members) EXPECT_TRUE(m->isWithdrawing());
    play(60 * 60);
    EXPECT_TRUE(squad->getPlayers().empty()) << "every member left over the border";
    EXPECT_TRUE(world.players.empty());
}

}  // namespace
