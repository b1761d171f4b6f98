/*
 * Checks how RkPVPLayoutCopy::copy turns a layout's JSON into the squads, heroes and other records
 * of the player's PVP data. The fixture logs a player in on sample assets, and its copy helper
 * joins the entries a test gives with the units in kUnits, so the cases differ only in their
 * entries. Each copy replaces the one before, which lets a table run many cases on one record. The
 * last test sends the league fixture's layouts through the same call and checks their points
 * against the map's ground.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/online/RkPVPLayoutCopy.h"
#include "engine/AutoreleasePool.h"
#include "tests/support/RkTemplatePlayer.h"
#include "tests/support/RkTestAssetRoot.h"

// An opponent's layout copied into the player's PVP record, on the sample
// data set's first PVP map (2048 x 2048, 3 mines, 2 forts, 1 flag).
namespace {

// The units that entries name by id. 8001 and 7001 can be placed, though the level -4 and the
// skill level 9 of 7001 have to be bounded. 8002 has an outsized level and head count and a weapon
// name that is no weapon. 8003, 8004 and 7002 have a cut-off or empty title, so an entry naming
// them is dropped. The text has no outer braces because copy() puts it behind lstCombat in one
// object.
const char kUnits[] = R"("soldiersARR":[
    {"Soldier":{"id":8001,"name":"Ridge Riflemen","title":"SOLDIER_assault","level":2,
                "weapon_name":"WEAPON_garand","curr_peoples":4},
     "listSoldSkill":[{"name":"SKILL_02","level":1},{"name":"SKILL_02","level":2}]},
    {"Soldier":{"id":8002,"name":"Crowd","title":"SOLDIER_assault","level":99999,
                "weapon_name":"../x","curr_peoples":2000000000},"listSoldSkill":[]},
    {"Soldier":{"id":8003,"name":"Prefix","title":"SOLDIER_ass","level":1,
                "weapon_name":"WEAPON_garand","curr_peoples":3},"listSoldSkill":[]},
    {"Soldier":{"id":8004,"name":"Nobody","title":"","level":1,"curr_peoples":3}}],
  "supersARR":[
    {"super":{"id":7001,"name":"Li Ming","title":"SUPER_li_1002","level":-4,
              "weapon_name":"WEAPON_carbine"},
     "listSuperSkill":[{"name":"SKILL_13","level":9},{"name":"SKILL_NONE","level":1}]},
    {"super":{"id":7002,"name":"Short","title":"SUPER_li","level":1}}])";

class RkPVPLayoutCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rktest::loginTemplatePlayer("attacker01"));
        pvp = RkUserData::getRkUserData()->pvp.getObject();
        map = RkPvpBattleData::getRkPvpBattleData()->getBattleItem("PVP_MAP_01");
        ASSERT_NE(pvp, nullptr);
        ASSERT_NE(map, nullptr);
    }

    RkPVPLayoutCopy::Result copy(const std::string& entries) {
        rapidjson::Document value;
        value.Parse(("{\"lstCombat\":[" + entries + "]," + kUnits + "}").c_str());
        // A slip in a test's JSON shows here and does not pass for an entry that was skipped.
        EXPECT_TRUE(value.IsObject()) << entries;
        return RkPVPLayoutCopy::copy(value, *map, *pvp);
    }
    // The id is written as text even when it is a number. A fort entry uses the same field for its
    // facing, so "2" there is a direction and not a unit.
    static std::string entry(int type, const std::string& point, const std::string& id) {
        return R"({"type":)" + std::to_string(type) + R"(,"coordinates":")" + point +
               R"(","fighters_id":")" + id + "\"}";
    }

    // Members are built before SetUp runs, so the sample assets are in place when the player logs
    // in.
    RkTestAssetRoot sample{"rk-layout-copy-", RK_RES_DIR};
    // Both pointers are borrowed from the game's data; the fixture does not free them.
    RkPVPData* pvp = nullptr;
    RkPVPBattleItem* map = nullptr;
};

// One entry of each type must give one record in its own list and leave the other two lists empty.
// Mine, fort and flag share the list other and are told apart by the stored kind: types 2, 3 and 4
// become kinds 5, 4 and 6. The fort takes its direction from the id field, while mine and flag
// come out with 1.
TEST_F(RkPVPLayoutCopyTest, EachEntryTypeMakesItsRecord) {
    const struct {
        const char* what;
        std::string entry;
        int squads, heroes, others;
        int otherKind, direction;
    } cases[] = {
        {"squad", entry(0, "1400,1000", "8001"), 1, 0, 0, 0, 0},
        {"hero", entry(1, "1500,800", "7001"), 0, 1, 0, 0, 0},
        {"mine", entry(2, "1200,700", ""), 0, 0, 1, 5, 1},
        {"fort", entry(3, "1600,1000", "2"), 0, 0, 1, 4, 2},
        {"flag", entry(4, "1800,1000", ""), 0, 0, 1, 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RkPVPLayoutCopy::Result result = copy(c.entry);
        EXPECT_EQ(result.skipped, 0);
        // The sizes are absolute because a copy starts from an emptied record: the hero case
        // expects 0 squads although the squad case ran just before it.
        ASSERT_EQ(static_cast<int>(pvp->soldier.size()), c.squads);
        ASSERT_EQ(static_cast<int>(pvp->super.size()), c.heroes);
        ASSERT_EQ(static_cast<int>(pvp->other.size()), c.others);
        if (c.others) {
            EXPECT_EQ(pvp->other.getRows()[0]->type.get(), c.otherKind);
            EXPECT_EQ(pvp->other.getRows()[0]->direction.get(), c.direction);
        }
    }
    // The squad and the hero take what the layout says of them.
    copy(entry(0, "1400.7,1000.2", "8001") + "," + entry(1, "1500,800", "7001"));
    RkPVPSoldier* squad = pvp->soldier.getRows()[0];
    EXPECT_EQ(squad->name.getString(), "Ridge Riflemen");
    EXPECT_EQ(squad->title.getString(), "SOLDIER_assault");
    EXPECT_EQ(squad->level.get(), 2);
    EXPECT_EQ(squad->curr_peoples.get(), 4);
    EXPECT_EQ(squad->weapon_name.getString(), "WEAPON_garand");
    // The fractions are cut off and not rounded: 1400.7 would round to 1401.
    EXPECT_EQ(squad->point.getString(), "1400,1000");
    ASSERT_EQ(squad->skills.size(), 1u);  // the second SKILL_02 is one too many
    RkPVPSuper* hero = pvp->super.getRows()[0];
    // The layout's level of -4 is raised to 1.
    EXPECT_EQ(hero->level.get(), 1);
    EXPECT_EQ(hero->weapon_name.getString(), "WEAPON_carbine");
    EXPECT_EQ(hero->type.get(), 1);
    // SKILL_NONE is dropped, which leaves SKILL_13 as the only row.
    ASSERT_EQ(hero->skills.size(), 1u);
    EXPECT_EQ(hero->skills.getRows()[0]->level.get(), 3);  // the skill table's top level
}

TEST_F(RkPVPLayoutCopyTest, BadEntriesAreSkippedOrBounded) {
    // The unknown hero id 8001 does exist among the squads, which shows that the two kinds of id
    // are looked up apart. "8001x" shows that a leading number is not enough, and 2049 lies one
    // past the map's 2048. Where a limit is passed only the surplus goes: of three forts on a map
    // for two, 2 stay.
    const struct {
        const char* what;
        std::string entry;
        int kept;
    } cases[] = {
        {"unknown squad id", entry(0, "100,100", "9999"), 0},
        {"unknown hero id", entry(1, "100,100", "8001"), 0},
        {"squad title only a prefix", entry(0, "100,100", "8003"), 0},
        {"empty squad title", entry(0, "100,100", "8004"), 0},
        {"hero title only a prefix", entry(1, "100,100", "7002"), 0},
        {"id not a number", entry(0, "100,100", "8001x"), 0},
        {"facing 9", entry(3, "100,100", "9"), 0},
        {"facing 0", entry(3, "100,100", "0"), 0},
        {"point outside", entry(4, "2049,100", ""), 0},
        {"negative point", entry(4, "-1,100", ""), 0},
        {"point not numbers", entry(4, "1e999,5", ""), 0},
        {"point with one number", entry(4, "100", ""), 0},
        {"unknown type", entry(7, "100,100", ""), 0},
        {"huge men", entry(0, "100,100", "8002"), 1},
        {"same squad twice", entry(0, "100,100", "8001") + "," + entry(0, "120,100", "8001"), 1},
        {"three forts where two are allowed",
         entry(3, "100,100", "1") + "," + entry(3, "110,100", "2") + "," + entry(3, "120,100", "3"),
         2},
        {"two flags where one is allowed", entry(4, "100,100", "") + "," + entry(4, "200,100", ""),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RkPVPLayoutCopy::Result result = copy(c.entry);
        // The reported counts and the lists themselves must both match, so a record cannot be
        // counted without being stored or stored without being counted.
        EXPECT_EQ(result.squads + result.heroes + result.others, c.kept);
        EXPECT_EQ(static_cast<int>(pvp->soldier.size() + pvp->super.size() + pvp->other.size()),
                  c.kept);
    }
    // The crowd keeps no more men than its kind has and the top level.
    copy(entry(0, "100,100", "8002"));
    RkPVPSoldier* crowd = pvp->soldier.getRows()[0];
    // Outsized numbers are bounded and do not cost the squad its place: 2000000000 men come down
    // to peoples_max and level 99999 to below 100. The weapon name "../x" is not taken over.
    EXPECT_EQ(crowd->curr_peoples.get(), crowd->peoples_max.get());
    EXPECT_LT(crowd->level.get(), 100);
    EXPECT_EQ(crowd->weapon_name.getString(), "WEAPON_garand");  // the template's
}

TEST_F(RkPVPLayoutCopyTest, ANewCopyReplacesTheOldAndALayoutWithoutEntriesEmptiesIt) {
    copy(entry(0, "100,100", "8001"));
    // Without a squad in place first, the emptiness checked below would prove nothing.
    ASSERT_EQ(pvp->soldier.size(), 1u);
    rapidjson::Document empty;
    // lstCombat is a text here and not a list, and the units are absent. The copy must take that
    // as nothing to place and still clear the old record.
    empty.Parse(R"({"lstCombat":"none"})");
    RkPVPLayoutCopy::copy(empty, *map, *pvp);
    EXPECT_EQ(pvp->soldier.size(), 0u);
    // The XML is checked too, since a list emptied only in memory would leave the old squad's
    // element in the document. The soldier element itself has to stay, as the check goes through
    // it.
    EXPECT_EQ(pvp->getXmlRoot()->FirstChildElement("soldier")->FirstChildElement(), nullptr);
}

// For each layout the test finds the opponents and maps that use it and copies it onto those maps.
// A layout that no opponent names is only parsed.
TEST_F(RkPVPLayoutCopyTest, TheLeagueFixturesLayoutsCopyWhole) {
    rapidjson::Document league;
    league.Parse(rktest::readFixture("league.json").c_str());
    ASSERT_TRUE(league.IsObject());
    for (auto& layout : league["layouts"].GetObject()) {
        SCOPED_TRACE(layout.name.GetString());
        rapidjson::Document value;
        // A layout is either written out in the league file or kept in a fixture of its own that
        // its "file" member names.
        if (layout.value.HasMember("file")) {
            value.Parse(rktest::readFixture(layout.value["file"].GetString()).c_str());
        } else {
            value.CopyFrom(layout.value, value.GetAllocator());
        }
        ASSERT_TRUE(value.IsObject());
        // Every stand-in's layout on a map fits that map.
        for (const rapidjson::Value& opponent : league["opponents"].GetArray()) {
            for (auto& onMap : opponent["layouts"].GetObject()) {
                // An opponent's layouts pair a map's lock id, as text, with a layout's name. The
                // value is therefore compared here, and the name serves below to find the map's
                // row.
                if (layout.name != onMap.value) continue;
                RkPVPBattleItem* row = nullptr;
                for (RkPVPBattleItem* candidate :
                     RkPvpBattleData::getRkPvpBattleData()->getMaps().getRows()) {
                    if (std::to_string(candidate->lock_id.get()) == onMap.name.GetString())
                        row = candidate;
                }
                ASSERT_NE(row, nullptr);
                RkPVPLayoutCopy::Result result = RkPVPLayoutCopy::copy(value, *row, *pvp);
                EXPECT_EQ(result.skipped, 0);
                // Every point lies on ground infantry can stand on (the
                // obstacle question answers whether the point is free).
                engine::RefPtr<RkMapObstacleData> ground(RkMapObstacleData::create());
                // No frame loop runs here to empty the pool, so without this call the ground of
                // each pass would stay alive after its use.
                engine::AutoreleasePool::getInstance().drain();  // the RefPtr holds it
                ASSERT_TRUE(ground->loadMap(row));
                for (const rapidjson::Value& entry : value["lstCombat"].GetArray()) {
                    const std::string point = entry["coordinates"].GetString();
                    EXPECT_TRUE(ground->isObstacle(1, RkUtility::getPos(point, ",")))
                        << onMap.name.GetString() << " " << point;
                }
                // Counted against the layout itself, so an entry that was neither kept nor
                // reported as skipped would still show.
                EXPECT_EQ(static_cast<int>(value["lstCombat"].Size()),
                          result.squads + result.heroes + result.others);
            }
        }
    }
}

}  // namespace
