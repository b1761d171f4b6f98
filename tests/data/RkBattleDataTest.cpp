/*
 * Checks how the battle table turns XML into groups, battles, waves, rally points, forts and
 * fighters, and how tree lists load for a map. The fixture writes the hero, soldier and battle
 * tables first, and the tests then reach them through static getters. Tables stay loaded between
 * getter calls, so a test that changes their input must destroy them before asking again. Refused
 * names are checked twice: by the empty value left in the row and by the log line.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleTreeData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "engine/Log.h"
#include "tests/data/RkDataFakes.h"
#include "tests/data/RkDataTestEnv.h"

namespace {

// B_1 carries nearly every kind of row, while B_2 has only a refused img, so it shows what absent
// elements read as. The point strings differ on purpose: two full pairs, a gap after the first
// pair, a lone x and an empty string.
const char* kBattle = R"(
<battles>
  <item name="GROUP_A" lock_id="13001" title="Chapter">
    <item name="B_1" img="map_x" lock_id="13001">
      <award><item type="1" min_num="5" max_num="5"/></award>
      <opponent>
        <item title="SUPER_boss_10001" name="Boss" point="10,20,30,40"/>
        <item title="SOLDIER_rifle" name="Rifles" point="10,20,,40" move_type="1"/>
        <item title="TANK_panzer" name="Panzer" point="10,20,30"/>
        <item title="CIVILIAN" name="Nobody" point=""/>
      </opponent>
      <forts><item name="F" x="5" y="6" camp="20"/></forts>
      <fighters><item start_x="1" start_y="2" end_x="3" end_y="4" direction="6"/></fighters>
      <rally_point><item x="0" y="0"/><item x="10" y="0"/><item x="0" y="10"/></rally_point>
      <map width="2048" height="1024" off_x="5" off_y="6" min="map_x"><item x="0" y="0" map="map_x_0"/><item map="/etc/x"/></map>
    </item>
    <item name="B_2" img="../secret"/>
  </item>
</battles>
<instances><item name="GROUP_A" title="Raids"><item name="I_1" img="map_y"/></item></instances>)";

class BattleDataTest : public ::testing::Test {
protected:
    // Only writes files. Nothing is loaded until a test calls a getter, so a test can still add or
    // replace files first.
    void SetUp() override {
        env.writeAsset(
            "xml/super.xml",
            RkDataTestEnv::file(R"(<supers><item name="SUPER_boss_10001" type="7"/></supers>)"));
        // The tank stands in the soldier table, so SOLDIER_ and TANK_ titles are both looked up
        // there. The wave's SOLDIER_rifle is shorter than the row name SOLDIER_rifle_squad and
        // must still find it.
        env.writeAsset("xml/soldier.xml", RkDataTestEnv::file(R"(
<soldiers><item name="SOLDIER_rifle_squad" type="11"/><item name="TANK_panzer" type="18"/></soldiers>)"));
        env.writeAsset("xml/battle.xml", RkDataTestEnv::file(kBattle));
    }

    // Goes through the getter on each call, so after destroyTables it gives the row of the newly
    // read table. An index out of range fails at once, as at() checks it.
    RkBattleItem* battle(size_t i) {
        return RkBattleData::getRkBattleData()->getBattles().at(0)->battles.at(i);
    }

    // gtest builds a new fixture object for each test, so each test starts with an environment of
    // its own.
    RkDataTestEnv env;
};

TEST_F(BattleDataTest, GroupsBattlesAndTheirRows) {
    RkBattleData* data = RkBattleData::getRkBattleData();
    // With no writable copy present, the path is that of the packaged asset.
    EXPECT_EQ(data->getFilePath().getString(), "xml/battle.xml");
    ASSERT_EQ(data->getBattles().size(), 1u);
    ASSERT_EQ(data->getInstances().size(), 1u);
    EXPECT_EQ(data->getInstances().at(0)->title.getString(), "Raids");
    RkBattleItem* b1 = battle(0);
    // The group name comes from the enclosing item, not from an attribute of the battle.
    EXPECT_EQ(b1->groupName.get().text, "GROUP_A");
    EXPECT_EQ(b1->getMapName(), "map_x");
    EXPECT_EQ(b1->map_width.get(), 2048);
    EXPECT_EQ(b1->off_y.get(), 6);
    EXPECT_EQ(b1->min.getString(), "map_x");
    // The tile with the refused name keeps its place in the list; only its name is emptied, so the
    // positions of the other tiles do not shift.
    ASSERT_EQ(b1->maps.size(), 2u);
    EXPECT_EQ(b1->maps.at(0)->getMapName(), "map_x_0");
    EXPECT_EQ(b1->maps.at(1)->getMapName(), "");
    EXPECT_TRUE(engine::LogCapture::contains("map tile name refused: /etc/x"));
    EXPECT_EQ(b1->award.size(), 1u);
    EXPECT_TRUE(b1->other_objects.empty());  // optional lists may be absent
    EXPECT_TRUE(b1->own_side.empty());
    EXPECT_EQ(b1->fighters.at(0)->getStartPoint(), engine::Vec2(1, 2));
    EXPECT_EQ(b1->fighters.at(0)->getEndPoint(), engine::Vec2(3, 4));

    RkBattleItem* b2 = battle(1);
    EXPECT_EQ(b2->getMapName(), "");
    EXPECT_TRUE(engine::LogCapture::contains("battle B_2: map name refused: ../secret"));
    EXPECT_EQ(b2->map_width.get(), 0);  // no "map" element
}

TEST_F(BattleDataTest, OpponentsResolveTheirTemplateAndSpawnPoints) {
    RkBattleItem* b1 = battle(0);
    const auto& rows = b1->opponent.getRows();
    ASSERT_EQ(rows.size(), 4u);
    RkSuperTemplate* boss = RkSuperData::getRkSuperData()->getSuper("SUPER_boss");
    EXPECT_EQ(rows[0]->getTemplate(), boss);
    // The table gives this hero type 7. The wave row holds the same object that getSuper returns,
    // so the change to 1 is seen through the shared template.
    EXPECT_EQ(boss->type.get(), 1);  // a hero in a wave fights as type 1
    EXPECT_EQ(rows[1]->getTemplate(),
              RkSoldierData::getRkSoldierData()->getSoldier("SOLDIER_rifle_squad"));
    EXPECT_EQ(rows[2]->getTemplate(), RkSoldierData::getRkSoldierData()->getSoldier("TANK_panzer"));
    // No table has a row for this title, so the opponent stays in the list with a null template,
    // which callers must expect.
    EXPECT_EQ(rows[3]->getTemplate(), nullptr);

    // The numbers are read as x,y pairs: 10,20,30,40 gives (10,20) and (30,40).
    EXPECT_EQ(rows[0]->getPoints(), (std::vector<engine::Vec2>{{10, 20}, {30, 40}}));
    // In 10,20,,40 the gap sits where the second x should be, so the 40 is never used.
    EXPECT_EQ(rows[1]->getPoints(),
              (std::vector<engine::Vec2>{{10, 20}}));  // stops at the empty piece
    EXPECT_EQ(rows[2]->getPoints(), (std::vector<engine::Vec2>{{10, 20}}));  // a lone x is dropped
    EXPECT_TRUE(rows[3]->getPoints().empty());
    EXPECT_FALSE(rows[0]->moveFlag.get());
    EXPECT_TRUE(rows[1]->moveFlag.get());
}

TEST_F(BattleDataTest, RallyPointNearestFirstOnTieAndThePointWithoutAny) {
    RkBattleItem* b1 = battle(0);
    // From (9,1) the squared distances to the three points are 82, 2 and 162, so the second point
    // wins.
    EXPECT_EQ(b1->getMinDistanceRallyPoint({9, 1}), engine::Vec2(10, 0));
    EXPECT_EQ(b1->getMinDistanceRallyPoint({5, 5}),
              engine::Vec2(0, 0));  // a three-way tie: the first
    EXPECT_EQ(b1->getMinDistanceRallyPoint({10, 10}),
              engine::Vec2(10, 0));  // tie of two: first in list
    // B_2 has no rally points, so the asked point itself comes back.
    EXPECT_EQ(battle(1)->getMinDistanceRallyPoint({7, 8}), engine::Vec2(7, 8));
}

TEST_F(BattleDataTest, FortsAndFightersTakeServerSettings) {
    // Settings are taken while the table is built, so no table from before the fake player may
    // survive.
    RkDataTestEnv::destroyTables();
    FakePlayer player;
    // The value 40x reads as 40: the leading digits count and the rest is dropped. The %d in the
    // image pattern is filled with the fighter's direction, 6 in B_1.
    player.config = {{"fort_hp", "500"},
                     {"fort_att", "40x"},
                     {"fighter_att", "80"},
                     {"fighter_img", "image/fighter_%d.png"}};
    RkBattleItem* b1 = battle(0);
    EXPECT_EQ(b1->forts.at(0)->hp, 500);
    EXPECT_EQ(b1->forts.at(0)->att, 40);
    EXPECT_EQ(b1->forts.at(0)->attAngle, 0);  // a missing setting reads 0
    EXPECT_EQ(b1->fighters.at(0)->att, 80);
    EXPECT_EQ(b1->fighters.at(0)->img, "image/fighter_6.png");

    // Without this the fighter would keep the image built from the earlier setting.
    RkDataTestEnv::destroyTables();
    player.config["fighter_img"] = "image/%s%n.png";
    EXPECT_EQ(battle(0)->fighters.at(0)->img, "");
    EXPECT_TRUE(engine::LogCapture::contains("fighter_img refused: image/%s%n.png"));
}

TEST_F(BattleDataTest, TheWritableCopyIsPreferred) {
    env.writeWritable("battle.xml",
                      RkDataTestEnv::file(R"(<battles><item name="SYNCED"/></battles>)"));
    RkBattleData* data = RkBattleData::getRkBattleData();
    // Only the end of the path is compared, as the directory before it belongs to the test
    // environment.
    EXPECT_NE(data->getFilePath().getString().find("writable/battle.xml"), std::string::npos);
    // The asset's first group is GROUP_A, so this name proves which copy was read.
    EXPECT_EQ(data->getBattles().at(0)->name.getString(), "SYNCED");
    EXPECT_FALSE(data->getMd5().empty());
}

TEST_F(BattleDataTest, TreesLoadPerMapAndRefuseOtherPaths) {
    env.writeAsset(
        "mapWidget/map_x.xml",
        RkDataTestEnv::file(R"(<item img="t.png" x="3" y="4" bgx="5"/><item img="u.png"/>)"));
    // Unlike the static getters, create hands the caller a reference, which has to be released.
    RkBattleTreeData* trees = RkBattleTreeData::create("map_x");
    ASSERT_EQ(trees->getTrees().size(), 2u);
    EXPECT_EQ(trees->getTrees().at(0)->bgx.get(), 5);
    trees->release();

    // A refused name still gives an object, with no trees in it, so the caller needs no null check
    // but must release it as well.
    RkBattleTreeData* refused = RkBattleTreeData::create("../map_x");
    EXPECT_TRUE(refused->getTrees().empty());
    EXPECT_TRUE(engine::LogCapture::contains("map name refused: ../map_x"));
    refused->release();
}

}  // namespace
