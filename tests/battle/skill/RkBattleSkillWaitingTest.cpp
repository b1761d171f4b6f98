/*
 * Runs five skill types (1, 8, 9, 15 and 16) on a fake battle world. Each case places squads,
 * builds a skill from a table row, starts it with doSkill and then lets the time in the row's
 * "speed" pass. While the wait runs, the skill has done nothing to the map yet, so the checks come
 * in two groups: the state right after the tap, and the mines, HP, hit counts and reported uses
 * once the circle has ended. World effects and recorded uses outlive a single use, so the looping
 * cases reset what they count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/effect/RkEffectsMines.h"
#include "Classes/battle/skill/RkBattleSkillMines.h"
#include "tests/battle/skill/RkBattleSkillFixture.h"

// The skills that act when their progress circle ends: mines, the fixed
// mines, cure and demining.
namespace {

class BattleSkillWaitingTest : public RkBattleSkillFixture {
protected:
    // Picks the mines out of the world's mixed effect list and keeps that list's order. The
    // pointers are borrowed from the world, so a result taken before a skill acts may name mines
    // that have since gone.
    std::vector<RkEffectsMines*> mines() const {
        std::vector<RkEffectsMines*> found;
        for (RkEffectsBase* effect : world.effects) {
            if (auto* mine = dynamic_cast<RkEffectsMines*>(effect)) found.push_back(mine);
        }
        return found;
    }
};

TEST_F(BattleSkillWaitingTest, AMineIsLaidWhereTheSquadStandsOnceTheWaitEnds) {
    RkBattleSoldier* squad = squadAt({300, 300}, 2);
    // No frame is stepped between adding this buffer and the cloaking check below, so the squad
    // can only be uncovered by doSkill itself.
    squad->getBuffers().addBuffer([] {
        auto cloak = std::make_unique<RkBufferBase>(kCloakingBuffer);
        cloak->timed = false;
        cloak->cloaking = true;
        return cloak;
    }());
    RkBattleSkillBase* skill =
        squad->createSkill(row(1, "speed=\"2\" hit=\"40\" att=\"150\" att_angle=\"60\""), 1);
    skill->doSkill();
    EXPECT_EQ(squad->getCurrSkill(), skill);
    EXPECT_FALSE(squad->isCloaking()) << "laying a mine uncovers the squad";
    skill->doSkill();
    // Half of the 2 second wait: the mine must not exist yet and the use must not be reported yet.
    waitSeconds(1.f);
    EXPECT_TRUE(mines().empty());
    EXPECT_TRUE(skillUses().empty()) << "counted when the mine is laid";
    waitSeconds(1.f);
    ASSERT_EQ(mines().size(), 1u) << "a second tap during the wait lays nothing";
    RkEffectsMines* mine = mines()[0];
    EXPECT_EQ(mine->position(), engine::Vec2(300, 300));
    EXPECT_EQ(mine->side, kSideOwn);
    // The row's figures reach the mine one by one: "hit" becomes the trigger range, "att" the
    // attack and "att_angle" the blast radius.
    EXPECT_FLOAT_EQ(mine->triggerRange, 40.f);
    EXPECT_EQ(mine->attack, 150);
    EXPECT_FLOAT_EQ(mine->blastRadius, 60.f);
    EXPECT_EQ(mine->getPicture(), "image/otherObjects/mines.png");
    EXPECT_EQ(squad->getCurrSkill(), nullptr);
    EXPECT_EQ(skillUses().size(), 1u);
    skill->doSkill();
    waitSeconds(2.f);
    EXPECT_EQ(mines().size(), 2u) << "ready again after the first";
}

TEST_F(BattleSkillWaitingTest, TheEditorLaysOnlyTheMinesTheMapAllows) {
    // In editor mode world.mineCount is the number of mines that may still be laid. At zero the
    // tap is refused before the circle starts, so the squad is not held and a notice is given
    // instead. With a count of 1 the mine is laid and the count falls to 0.
    world.worldMode = RkBattleWorldAccess::kModeEditor;
    RkBattleSoldier* squad = squadAt({300, 300});
    RkBattleSkillBase* skill = squad->createSkill(row(1, "speed=\"1\" att_angle=\"60\""), 1);
    skill->doSkill();
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "PVP_MINE_COUNT_LACK");
    EXPECT_EQ(notices.notices[0].kind, 1);
    EXPECT_TRUE(notices.notices[0].isKey);
    EXPECT_FALSE(skill->isWaiting());
    EXPECT_EQ(squad->getCurrSkill(), nullptr);
    world.mineCount = 1;
    skill->doSkill();
    waitSeconds(1.f);
    EXPECT_EQ(mines().size(), 1u);
    EXPECT_EQ(world.mineCount, 0);
}

// The row says "att" 999, yet the mine gets 100, 30 and 200, so the figures come from the skill
// and not from the table. The null skillRow shows that the mine keeps no link to the row either.
TEST_F(BattleSkillWaitingTest, FixedMinesTakeTheirOwnFiguresOnEveryUse) {
    for (int type : {8, 9}) {
        SCOPED_TRACE(type);
        world.effects.clear();
        RkBattleSoldier* squad = squadAt({500, 200}, 1, kSideEnemy);
        RkBattleSkillBase* skill = squad->createSkill(row(type, "speed=\"1\" att=\"999\""), 1);
        // The second use shows that the skill is ready again after the first. The count grows by
        // one per use because the effects were cleared for this type.
        for (int use = 1; use <= 2; ++use) {
            skill->doSkill();
            waitSeconds(1.f);
            ASSERT_EQ(mines().size(), static_cast<size_t>(use));
        }
        RkEffectsMines* mine = mines().back();
        EXPECT_EQ(mine->side, kSideEnemy);
        EXPECT_FLOAT_EQ(mine->triggerRange, 100.f);
        EXPECT_EQ(mine->attack, 30);
        EXPECT_FLOAT_EQ(mine->blastRadius, 200.f);
        EXPECT_EQ(mine->skillRow, nullptr);
        EXPECT_EQ(squad->getCurrSkill(), nullptr) << "fixed mines never hold the squad";
    }
}

// The distances decide who is reached: (340, 340) is about 57 away and fails only on its side,
// while (420, 300) is 120 away and fails on the reach of 100. A heal of 40 lifts 70 to the maximum
// of 100 and 20 to 60. HP of 120 is not pulled down to the maximum of 100. Units that gain nothing
// still count as hits if they are alive, on the healer's side and in reach.
TEST_F(BattleSkillWaitingTest, CureHealsEachReachedUnitOnceWithinItsMaximum) {
    struct Case {
        const char* name;
        engine::Vec2 at;
        int side;
        int maxHp;
        int hp;
        int expected;
        bool counted;
    };
    // Reach 100, heal 40 x 100 % = 40.
    const Case cases[] = {
        {"wounded, capped at the maximum", {350, 300}, kSideOwn, 100, 70, 100, true},
        {"wounded, healed in full", {300, 380}, kSideOwn, 100, 20, 60, true},
        {"at full HP", {250, 300}, kSideOwn, 100, 100, 100, true},
        {"dead", {300, 250}, kSideOwn, 100, 0, 0, false},
        {"the other side", {340, 340}, kSideEnemy, 100, 10, 10, false},
        {"out of reach", {420, 300}, kSideOwn, 100, 10, 10, false},
        {"above its maximum", {300, 330}, kSideOwn, 100, 120, 120, true},
    };
    RkBattleSoldier* medics = squadAt({300, 300});
    std::vector<RkBattlePlayer*> units;
    for (const Case& c : cases) {
        // Each unit gets a squad of its own, so the cure has to reach past the healer's squad.
        RkBattlePlayer* unit = squadAt(c.at, 1, c.side, c.maxHp)->getLeader();
        unit->hp.set(c.hp);
        units.push_back(unit);
    }
    // The draw is fixed before the use, so the heal is exactly 40 and the results can be compared
    // for equality.
    injectRandom({50});
    RkBattleSkillBase* cure =
        medics->createSkill(row(15, "speed=\"1\" att=\"40\" att_angle=\"100\""), 1);
    cure->doSkill();
    EXPECT_EQ(medics->getCurrSkill(), cure);
    cure->doSkill();
    waitSeconds(1.f);
    int counted = 1;  // the healer itself, at full HP
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(units[i]->hp.get(), cases[i].expected);
        if (cases[i].counted) ++counted;
    }
    // Four rows of the table count, plus the healer, which makes 5. The squad and its leader's
    // attributes keep separate counters and both must rise.
    EXPECT_EQ(medics->hitCount, counted);
    EXPECT_EQ(medics->getLeader()->getAttributes()->hitCount.get(), counted);
    EXPECT_EQ(medics->getCurrSkill(), nullptr);
    EXPECT_EQ(skillUses().size(), 1u) << "a second tap during the wait does nothing";
    cure->doSkill();
    EXPECT_TRUE(cure->isWaiting()) << "ready again";
}

TEST_F(BattleSkillWaitingTest, DeminingInABattleClearsTheOtherSideWithItsChance) {
    struct Case {
        long draw;
        bool cleared;
    };
    // random(1, 100) = 1 + draw: 40 clears at "att" 40, 41 does not.
    for (const Case& c : {Case{39, true}, Case{40, false}}) {
        SCOPED_TRACE(c.draw);
        world.effects.clear();
        RkBattleSoldier* sappers = squadAt({300, 300}, 2);
        RkBattleSoldier* layers = squadAt({900, 900}, 1, kSideEnemy);
        // This mine lies exactly 100 away, on the edge of the reach, which still counts as inside.
        // The next one is 200 away, and the third is close by but belongs to the sappers' own
        // side.
        RkEffectsMines* near =
            RkBattleSkillMines::layMine(layers, {400, 300}, 40, 100, 60, nullptr);
        RkEffectsMines* far = RkBattleSkillMines::layMine(layers, {300, 500}, 40, 100, 60, nullptr);
        RkEffectsMines* own =
            RkBattleSkillMines::layMine(sappers, {320, 300}, 40, 100, 60, nullptr);
        injectRandom({c.draw});
        RkBattleSkillBase* skill =
            sappers->createSkill(row(16, "speed=\"1\" att=\"40\" att_angle=\"100\""), 1);
        skill->doSkill();
        skill->doSkill();
        waitSeconds(1.f);
        const std::vector<RkEffectsMines*> left = mines();
        // Compares addresses and never looks into the mine, because the near one may already have
        // been removed.
        auto has = [&](RkEffectsMines* mine) {
            return std::find(left.begin(), left.end(), mine) != left.end();
        };
        EXPECT_EQ(has(near), !c.cleared);
        EXPECT_TRUE(has(far));
        EXPECT_TRUE(has(own));
        EXPECT_EQ(sappers->getCurrSkill(), nullptr);
        EXPECT_EQ(skillUses().size(), 1u) << "one pass per use";
        // Drops the recorded uses so that the next draw can again expect exactly one.
        engine::JavaBridge::getInstance().reset();
    }
}

// The editor ignores both the side and the chance: the mines are the squad's own, and a draw of 99
// against "att" 0 would fail in a battle. The mines 10 and 80 away go and the one 400 away stays.
// Each cleared mine is given back to the allowance, which takes it from 0 to 2.
TEST_F(BattleSkillWaitingTest, DeminingInTheEditorClearsEveryReachedMineOnce) {
    world.worldMode = RkBattleWorldAccess::kModeEditor;
    world.mineCount = 0;
    RkBattleSoldier* sappers = squadAt({300, 300}, 2);
    RkBattleSkillMines::layMine(sappers, {310, 300}, 40, 100, 60, nullptr);
    RkBattleSkillMines::layMine(sappers, {380, 300}, 40, 100, 60, nullptr);
    RkEffectsMines* far = RkBattleSkillMines::layMine(sappers, {700, 300}, 40, 100, 60, nullptr);
    injectRandom({99});
    sappers->createSkill(row(16, "speed=\"1\" att=\"0\" att_angle=\"100\""), 1)->doSkill();
    waitSeconds(1.f);
    EXPECT_EQ(mines(), std::vector<RkEffectsMines*>{far});
    EXPECT_EQ(world.mineCount, 2);
}

TEST_F(BattleSkillWaitingTest, ASkillWhoseMembersLeftRefusesTheUse) {
    for (int type : {1, 8, 15, 16}) {
        SCOPED_TRACE(type);
        RkBattleSoldier* squad = squadAt({300, 300});
        RkBattleSkillBase* skill = squad->createSkill(row(type, "speed=\"1\""), 1);
        // The leader is fetched before the removal, so its node can still be searched for a
        // progress circle afterwards.
        RkBattlePlayer* member = squad->getLeader();
        squad->removePlayer(member);
        skill->doSkill();
        EXPECT_FALSE(skill->isWaiting());
        EXPECT_EQ(squad->getCurrSkill(), nullptr);
        EXPECT_EQ(member->childByTag(RkBattleSkillBase::kProgressTag), nullptr);
    }
    EXPECT_TRUE(skillUses().empty());
}

TEST_F(BattleSkillWaitingTest, TheCircleEndsWhenItsMemberGoesMidWait) {
    RkBattleSoldier* squad = squadAt({300, 300}, 2);
    RkBattleSkillBase* skill = squad->createSkill(row(1, "speed=\"3\" hit=\"40\""), 1);
    skill->doSkill();
    RkBattlePlayer* first = squad->getLeader();
    // As the battle lets a killed member go: out of the squad and the
    // lists, its node off the map.
    squad->removePlayer(first);
    world.players.erase(std::find(world.players.begin(), world.players.end(), first));
    first->getOuterNode()->removeFromParent();
    // Three frames are far less than the 3 second wait, so it is the loss of the member that ends
    // the circle. The skill still acts, through the second member, who stands at x 310.
    engine::testkit::stepFixedFrames(3);
    EXPECT_FALSE(skill->isWaiting());
    EXPECT_EQ(squad->getCurrSkill(), nullptr) << "the squad can use its skills again";
    ASSERT_EQ(mines().size(), 1u);
    EXPECT_EQ(mines()[0]->position(), engine::Vec2(310, 300)) << "laid by the member left";
}

}  // namespace
