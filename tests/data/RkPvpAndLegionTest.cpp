/*
 * Builds legion, league and battle map data by hand or from a small XML file and checks how they
 * behave when they change. The legion tests make rows with user(), hand them to one data object as
 * members or applicants, and then move or clear them. The other tests cover the change event of a
 * single field, a reference that keeps a legion alive, and one PVP map read from an asset.
 */
#include <gtest/gtest.h>

#include "Classes/data/RkLegionData.h"
#include "Classes/data/RkPVPLeague.h"
#include "Classes/data/RkPvpBattleData.h"
#include "tests/data/RkDataTestEnv.h"

namespace {

// Makes a row on the heap with just its id filled in. The tests hand each such row to addMember or
// addApplicant and release the data object, not the row.
RkLegionUserTemplate* user(const char* id) {
    RkLegionUserTemplate* u = new RkLegionUserTemplate();
    u->id.set(RkStringStruct(id));
    return u;
}

TEST(LegionDataTest, ANewReplyLeavesExactlyItsMembers) {
    RkLegionData* data = new RkLegionData();
    data->getLegion()->name.set(RkStringStruct("Iron"));
    data->addMember(user("1"));
    data->addMember(user("2"));
    data->addMember(user("3"));
    data->addApplicant(user("9"));

    // Id "2" is in the old lists and the new one, so a size of 1 below shows both that "1" and "3"
    // are gone and that "2" is not doubled.
    data->clearUsers();
    data->addMember(user("2"));
    data->addApplicant(user("8"));
    ASSERT_EQ(data->getMembers().size(), 1u);
    EXPECT_EQ(data->getMembers()[0]->id.get().text, "2");
    EXPECT_EQ(data->getMembers()[0]->getLegion(), data->getLegion());
    ASSERT_EQ(data->getApplicants().size(), 1u);
    EXPECT_EQ(data->getApplicants()[0]->getLegion(), nullptr);  // applicants are never linked

    EXPECT_EQ(data->getLegionUser("2"), data->getMembers()[0]);
    EXPECT_EQ(data->getLegionUser("8"), nullptr);  // applicants are not searched
    EXPECT_EQ(data->getLegionUser(""), nullptr);
    data->release();
}

TEST(LegionDataTest, PeopleMoveOnlyOutOfTheListTheyAreIn) {
    RkLegionData* data = new RkLegionData();
    RkLegionUserTemplate* member = user("1");
    RkLegionUserTemplate* hopeful = user("5");
    RkLegionUserTemplate* doubtful = user("6");
    data->addMember(member);
    data->addApplicant(hopeful);
    data->addApplicant(doubtful);

    // A member is no applicant and an applicant no member: nothing moves.
    EXPECT_FALSE(data->acceptApplicant(member));
    EXPECT_FALSE(data->dropApplicant(member));
    EXPECT_FALSE(data->removeMember(hopeful));
    EXPECT_FALSE(data->acceptApplicant(nullptr));
    EXPECT_EQ(data->getMembers().size(), 1u);
    EXPECT_EQ(data->getApplicants().size(), 2u);

    // Accepting moves the same object: members go from 1 to 2 with hopeful at the back, and
    // applicants from 2 to 1. Dropping doubtful then empties the applicants.
    EXPECT_TRUE(data->acceptApplicant(hopeful));
    ASSERT_EQ(data->getMembers().size(), 2u);
    EXPECT_EQ(data->getMembers().back(), hopeful);
    EXPECT_EQ(hopeful->getLegion(), data->getLegion());
    EXPECT_EQ(data->getLegionUser("5"), hopeful);
    EXPECT_TRUE(data->dropApplicant(doubtful));
    EXPECT_TRUE(data->getApplicants().empty());
    EXPECT_TRUE(data->removeMember(member));
    ASSERT_EQ(data->getMembers().size(), 1u);
    // Asks by id, as the row behind the member pointer may be gone after its removal.
    EXPECT_EQ(data->getLegionUser("1"), nullptr);
    data->release();
}

TEST(LegionDataTest, FieldsRaiseTheirOwnChangeEvents) {
    RkLegionData* data = new RkLegionData();
    int raised = 0;
    struct Counter : engine::Ref {
        int* count = nullptr;
        void on(engine::Ref*) { ++*count; }
    };
    Counter* counter = new Counter();
    // Must be set before the first event, because on() writes through this pointer.
    counter->count = &raised;
    data->getLegion()->guildPlace.event.addEvent(counter, &Counter::on);
    data->getLegion()->guildPlace.set(4);
    data->getLegion()->guildName.set(RkStringStruct("x"));  // another field's event
    EXPECT_EQ(raised, 1);
    data->release();
    counter->release();
}

TEST(LeagueRecordsTest, APlayerKeepsItsLegionAlive) {
    RkPVPLegion* legion = new RkPVPLegion();
    legion->legionName.set(RkStringStruct("Steel"));
    RkPVPLegionPeople* people = new RkPVPLegionPeople();
    people->setLegion(legion);
    // Gives up the test's own reference, so the name read next depends on the one people holds.
    legion->release();
    EXPECT_EQ(people->getLegion()->legionName.get().text, "Steel");
    people->release();
}

TEST(PvpBattleDataTest, MapsCarryTheirLayoutAllowances) {
    RkDataTestEnv env;
    // The counts 3, 1 and 2 differ, so a value read into the wrong field shows up.
    env.writeAsset("xml/pvpMap.xml", RkDataTestEnv::file(R"(<pvp>
  <item name="PVP_1" lock_id="1" img="map_1" mine_count="3" flag_count="1" fort_count="2">
    <rally_point><item x="5" y="5"/></rally_point>
  </item></pvp>)"));
    RkPVPBattleItem* map = RkPvpBattleData::getRkPvpBattleData()->getBattleItem("PVP_1");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mine_count.get(), 3);
    EXPECT_EQ(map->flag_count.get(), 1);
    EXPECT_EQ(map->fort_count.get(), 2);
    EXPECT_EQ(map->getMapName(), "map_1");
    // The map has one rally point, which is therefore the nearest from anywhere.
    EXPECT_EQ(map->getMinDistanceRallyPoint({100, 100}), engine::Vec2(5, 5));
    std::vector<RkPVPBattleItem*> out;
    // The map's lock_id is 1, so asking for 9 must leave the list empty.
    RkPvpBattleData::getRkPvpBattleData()->getBattleItems({9}, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
