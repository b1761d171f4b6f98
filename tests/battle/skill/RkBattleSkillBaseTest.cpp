/*
 * Checks the behaviour the battle skills share: creation from table rows and squad records, uses
 * and their analytics, the squad's current-skill slot, the progress circle, free uses and
 * detachment from the squad. Tests build a squad with squadAt(), give it a skill through
 * createSkill() and read the outcome from the skill, the squad or its members. The squad keeps the
 * list of skills and the slot for the one under way, so much of what is asserted is found there.
 * Time passes when stepFixedFrames() is called, 60 frames to a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUserSkillFreeInfo.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/RadialProgress.h"
#include "tests/battle/skill/RkBattleSkillFixture.h"

namespace {

class BattleSkillBaseTest : public RkBattleSkillFixture {};

TEST_F(BattleSkillBaseTest, EveryShippedSkillRowMakesASkillOfItsType) {
    RkSkillData* table = RkSkillData::getRkSkillData();
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->getSkills().getRows().empty());
    RkBattleSoldier* squad = squadAt({300, 300});
    for (RkSkillTemplate* skillRow : table->getSkills().getRows()) {
        SCOPED_TRACE(skillRow->name.getString());
        RkBattleSkillBase* skill = squad->createSkill(skillRow, 2);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->getType(), skillRow->type.get());
        EXPECT_EQ(skill->getSoldier(), squad);
        EXPECT_EQ(skill->level.get(), 2);
        EXPECT_TRUE(squad->hasSkill(skillRow->type.get()));
    }
    // The one squad gathers a skill for each row, so equal sizes show that a later type adds to
    // the list and does not replace an earlier one.
    EXPECT_EQ(squad->getSkills().size(), table->getSkills().getRows().size());
}

TEST_F(BattleSkillBaseTest, SquadsBringTheSkillsOfTheirRecordOrRow) {
    tinyxml2::XMLDocument document;
    document.Parse(R"(<data><item title="SOLDIER_assault" name="Many" curr_peoples="2"
        weapon_name="WEAPON_garand"><skills><item name="SKILL_26" level="2"/>
        <item name="SKILL_NONE" level="1"/><item name="SKILL_03" level="1"/></skills></item>
        <item title="SOLDIER_assault" name="Raiders" weapon_name="WEAPON_garand"
        skill_name="SKILL_21" skill_level="3"/></data>)");
    auto* owned = new RkUserSoldier();
    owned->parseByXML(document.RootElement()->FirstChildElement("item"));
    owned->init();
    auto* enemy = new RkBattleOpponent();
    enemy->parseByXML(document.RootElement()->LastChildElement("item"));
    enemy->init();
    squads.push_back(RkBattleSoldier::create(owned));
    squads.push_back(RkBattleSoldier::create(enemy));
    // The skipped middle entry leaves no gap: SKILL_26 and SKILL_03 end up at indices 0 and 1 in
    // record order.
    EXPECT_EQ(squads[0]->skillTypes, (std::vector<int>{26, 3})) << "an unknown name is skipped";
    ASSERT_EQ(squads[0]->getSkills().size(), 2u);
    EXPECT_EQ(squads[0]->getSkills()[0]->level.get(), 2);
    EXPECT_EQ(squads[1]->skillTypes, std::vector<int>{21});
    EXPECT_EQ(squads[1]->getSkills()[0]->level.get(), 3);
    // Skills go first, then the squads, then the records the squads were created from. Clearing
    // the list also leaves nothing for TearDown to let go a second time.
    for (auto& squad : squads) squad->releaseSkills();
    squads.clear();
    owned->release();
    enemy->release();
}

TEST_F(BattleSkillBaseTest, TypesOutsideTheTableMakeNoSkill) {
    RkBattleSoldier* squad = squadAt({300, 300});
    for (int type : {0, 10, 11, 22, 23, 29, -1}) {
        SCOPED_TRACE(type);
        // The factory and createSkill() both answer null for a type without a skill, and the
        // checks after the loop show that a refused creation leaves no entry in the squad's two
        // lists.
        EXPECT_EQ(RkBattleSkillBase::create(type, squad->getLeader()), nullptr);
        EXPECT_EQ(squad->createSkill(row(type), 1), nullptr);
    }
    EXPECT_EQ(squad->createSkill(nullptr, 1), nullptr);
    EXPECT_TRUE(squad->getSkills().empty());
    EXPECT_TRUE(squad->skillTypes.empty());
}

TEST_F(BattleSkillBaseTest, UseRecordsAnalyticsForTheRowNameAndRaisesTheUsedEvent) {
    RkBattleSoldier* squad = squadAt({300, 300});
    RkBattleSkillBase* skill = squad->createSkill(row(17, "name=\"SKILL_17\""), 1);
    ASSERT_NE(skill, nullptr);
    struct Counter : engine::Ref {
        void on(engine::Ref*) { ++count; }
        int count = 0;
    } counter;
    skill->usedEvent.addEvent(&counter, &Counter::on);
    skill->doSkill();
    skill->doSkill(3);
    EXPECT_EQ(counter.count, 2);
    // Both calls raised the event, but together they left one analytics entry: the row's name
    // behind "skillId:".
    EXPECT_EQ(skillUses(), std::vector<std::string>{"skillId:SKILL_17"});
}

TEST_F(BattleSkillBaseTest, OneCurrentSkillAtATimeGivenBackByTypeOnly) {
    RkBattleSoldier* squad = squadAt({300, 300});
    RkBattleSkillBase* first = squad->createSkill(row(14), 1);
    RkBattleSkillBase* second = squad->createSkill(row(17), 1);
    EXPECT_TRUE(first->setCurrSkill());
    EXPECT_FALSE(second->setCurrSkill());
    EXPECT_TRUE(first->isSkillDoing());
    EXPECT_FALSE(second->isSkillDoing());
    // Type 17 is not the type in the slot, so this call must leave skill 14 current; the same call
    // on the first skill empties the slot.
    second->removeSelfSkillBySoldier();
    EXPECT_EQ(squad->getCurrSkill(), first);
    first->removeSelfSkillBySoldier();
    EXPECT_EQ(squad->getCurrSkill(), nullptr);
    EXPECT_TRUE(second->setCurrSkill());
    EXPECT_TRUE(second->moveToPoint({40, 50}));
    EXPECT_EQ(squad->skillPoint.get(), engine::Vec2(40, 50));
}

TEST_F(BattleSkillBaseTest, ProgressCircleFillsThenEndsOnTheFirstLivingMember) {
    RkBattleSoldier* squad = squadAt({300, 300}, 2);
    RkBattleSkillBase* skill = squad->createSkill(row(17), 1);
    // A member with 0 hp stays in the list, so the circle has to pass over index 0 and hang on
    // index 1.
    squad->getPlayers()[0]->hp.set(0);
    ASSERT_TRUE(skill->onPlayWaiting(1.f));
    RkBattlePlayer* anchor = squad->getPlayers()[1];
    auto* circle =
        dynamic_cast<engine::RadialProgress*>(anchor->childByTag(RkBattleSkillBase::kProgressTag));
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->isReverseDirection());
    EXPECT_EQ(squad->getPlayers()[0]->childByTag(RkBattleSkillBase::kProgressTag), nullptr);
    // Half of the 60 frames in the one-second wait gives about 50 percent, with a tolerance of 5,
    // or three frames. The 32 frames further down bring the sum to 62, just past the end.
    engine::testkit::stepFixedFrames(30);
    EXPECT_NEAR(circle->percentage(), 50.f, 5.f);
    EXPECT_TRUE(skill->isWaiting());
    engine::testkit::stepFixedFrames(32);
    EXPECT_FALSE(skill->isWaiting());
    EXPECT_EQ(anchor->childByTag(RkBattleSkillBase::kProgressTag), nullptr);
}

TEST_F(BattleSkillBaseTest, ASquadWithoutLivingMembersShowsNoCircle) {
    RkBattleSoldier* empty = addSquad({});
    RkBattleSkillBase* skill = empty->createSkill(row(17), 1);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getAnchor(), nullptr);
    EXPECT_FALSE(skill->onPlayWaiting(1.f));
    // No expectation follows: these calls have to return without a member or anchor to work on.
    skill->doSkill();
    skill->stopSkill();
    skill->stopMove();
}

TEST_F(BattleSkillBaseTest, FreeUsesFollowTheRecordAndOnlyFallWhileAboveZero) {
    loadUser("diamond=\"10\"", "<skill name=\"SKILL_AIR\" free_count=\"1\"/>");
    RkBattleSoldier* squad = squadAt({300, 300});
    RkBattleSkillBase* recorded = squad->createSkill(row(17, "name=\"SKILL_AIR\""), 1);
    // No free-use record exists for this name. That counts as free, and consuming a use must not
    // create a record.
    RkBattleSkillBase* unrecorded = squad->createSkill(row(14, "name=\"SKILL_NONE\""), 1);
    EXPECT_TRUE(recorded->isCanFreeUse());
    EXPECT_TRUE(unrecorded->isCanFreeUse());
    recorded->consumeOnceSkillFreeCount();
    EXPECT_FALSE(recorded->isCanFreeUse());
    // The count is already 0 here, so a second use must leave it at 0 and not go to -1.
    recorded->consumeOnceSkillFreeCount();
    RkUserSkillFreeInfo* info = RkUserData::getRkUserData()->getSkillFreeInfo("SKILL_AIR");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->free_count.get(), 0);
    unrecorded->consumeOnceSkillFreeCount();
    EXPECT_EQ(RkUserData::getRkUserData()->getSkillFreeInfo("SKILL_NONE"), nullptr);
}

TEST_F(BattleSkillBaseTest, ASkillOutlivingItsSquadHoldsNothingOfIt) {
    RkBattleSoldier* squad = squadAt({300, 300});
    // The extra reference keeps the skill alive after releaseSkills() drops the squad's own, so
    // its detached state can be read.
    engine::RefPtr<RkBattleSkillBase> kept(squad->createSkill(row(17), 1));
    ASSERT_TRUE(kept->onPlayWaiting(2.f));
    kept->setCurrSkill();
    squad->releaseSkills();
    EXPECT_EQ(kept->getSoldier(), nullptr);
    EXPECT_EQ(squad->getCurrSkill(), nullptr);
    EXPECT_FALSE(kept->isWaiting());
    EXPECT_EQ(squad->getLeader()->childByTag(RkBattleSkillBase::kProgressTag), nullptr);
    // The two-second wait would have ended after 120 frames. Running 200 gives a leftover timer
    // the chance to show itself, and the use that follows has to cope with a null soldier as well.
    engine::testkit::stepFixedFrames(200);
    kept->doSkill();
}

}  // namespace
