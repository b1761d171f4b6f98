/*
 * Turns XML rows of several data classes into squads through the overloads of
 * RkBattleSoldier::create, createFort and createNPC, then checks the members that come out. A row
 * is parsed by row(), handed to a factory, and the resulting squad goes through place(), which
 * loads its members onto the scene before anything is asserted. Rows, their documents and the
 * squads stay owned by the fixture until the test ends, so the raw pointers used in the tests are
 * borrowed. Both tests run on the sample data set, which fixes the weapons, ranges and layout
 * counts they expect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

namespace {

class BattleSoldierCreateTest : public RkBattleUnitFixture {
protected:
    // Puts the squad's members on the map as the world does, in the frame
    // they were made, and keeps the squad.
    RkBattleSoldier* place(std::unique_ptr<RkBattleSoldier> made) {
        // A squad without members passes straight through the loop and is still kept, so the empty
        // cases below can use it too. For a member the layout is loaded before init(), and the
        // outer node joins the scene last, the same order addMember() in the fixture follows.
        for (RkBattlePlayer* member : made->getPlayers()) {
            member->loadJsonWithUI();
            member->init(false);
            scene->addChild(member->getOuterNode());
        }
        // The vector owns the squad and TearDown clears it. The returned pointer stays valid when
        // later squads make the vector grow, because only the unique_ptr moves and not the squad.
        squads.push_back(std::move(made));
        return squads.back().get();
    }

    // Builds a data row from a single XML element: parseByXML() reads the attributes, then init()
    // runs on the filled row. The caller gets a borrowed pointer, as the fixture holds the
    // reference made by new.
    template <class Row>
    Row* row(const std::string& xml) {
        auto document = std::make_unique<tinyxml2::XMLDocument>();
        document->Parse(xml.c_str());
        Row* made = new Row();
        made->parseByXML(document->RootElement());
        made->init();
        rows.emplace_back(made);
        // Keeping the document next to its row means that whatever the row may still refer to in
        // the XML stays valid for the whole test.
        documents.push_back(std::move(document));
        return made;
    }

    static std::vector<std::string> weaponsOf(const RkBattleSoldier& squad) {
        std::vector<std::string> names;
        for (RkBattlePlayer* member : squad.getPlayers()) {
            // A member without a weapon gives an empty string rather than being skipped, so
            // position i in the result is still member i.
            names.push_back(member->getWeapon() ? member->getWeapon()->name.getString() : "");
        }
        return names;
    }

    // Rows are reference counted, so the unique_ptr has to give its reference back with release()
    // instead of deleting the object.
    struct Release {
        void operator()(engine::Ref* ref) const { ref->release(); }
    };
    // Declared before the rows on purpose of order: members are destroyed in reverse, so the rows
    // are released first and their documents go afterwards.
    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> documents;
    std::vector<std::unique_ptr<engine::Ref, Release>> rows;
};

TEST_F(BattleSoldierCreateTest, OwnedSquadsTakeOneMemberPerManUpToTheirLayouts) {
    // Three men with two weapon names: the first member gets weapon_name and the other two get
    // other_weapon_name.
    auto* mg = row<RkUserSoldier>(R"(<item title="SOLDIER_mg" name="Gunners" curr_peoples="3"
        weapon_name="WEAPON_browning" other_weapon_name="WEAPON_garand" hp="50"/>)");
    RkBattleSoldier* squad = place(RkBattleSoldier::create(mg));
    EXPECT_EQ(squad->dept, kDeptSoldier);
    ASSERT_EQ(squad->getPlayers().size(), 3u);
    EXPECT_EQ(weaponsOf(*squad),
              (std::vector<std::string>{"WEAPON_browning", "WEAPON_garand", "WEAPON_garand"}));
    EXPECT_EQ(squad->getLeader(), squad->getPlayers()[0]);
    for (RkBattlePlayer* member : squad->getPlayers()) {
        EXPECT_EQ(member->side, kSideOwn);
        EXPECT_EQ(member->nearRange, 15);
        EXPECT_EQ(member->playerName, "Gunners");
        // A new member starts at full health, so its current hp equals what its attributes work
        // out as the maximum.
        EXPECT_EQ(member->hp.get(), member->getAttributes()->getHp());
        EXPECT_GT(member->hp.get(), 0);
    }

    // Forty men are asked for but only five members are made, one for each layout available.
    auto* crowd = row<RkUserSoldier>(R"(<item title="SOLDIER_assault" name="Many"
        curr_peoples="40" weapon_name="WEAPON_garand"/>)");
    RkBattleSoldier* capped = place(RkBattleSoldier::create(crowd));
    EXPECT_EQ(capped->getPlayers().size(), 5u) << "the render list has five layouts";

    // Zero and a negative count both give a squad object with no members and a null leader, never
    // a null squad.
    for (const char* peoples : {"0", "-2"}) {
        auto* none = row<RkUserSoldier>(
            std::string(R"(<item title="SOLDIER_assault" curr_peoples=")") + peoples + R"("/>)");
        RkBattleSoldier* empty = place(RkBattleSoldier::create(none));
        EXPECT_TRUE(empty->getPlayers().empty());
        EXPECT_EQ(empty->getLeader(), nullptr);
        // Nothing is asserted after this call; the point is that setting move points on a squad
        // with no members returns normally.
        empty->setAllMovePoints(engine::Vec2(10, 10));
    }
}

TEST_F(BattleSoldierCreateTest, HeroesTanksFortsOpponentsAndEscorts) {
    // The row's id becomes the squad's unitId, and the hero flag sits on the member's attributes
    // rather than on the squad.
    auto* hero = row<RkUserSuper>(R"(<item title="SUPER_zhang_1001" name="Zhang" id="7"
        weapon_name="WEAPON_thompson" hp="300" level="1"/>)");
    RkBattleSoldier* heroes = place(RkBattleSoldier::create(hero));
    EXPECT_EQ(heroes->dept, kDeptHero);
    EXPECT_EQ(heroes->unitId, 7);
    ASSERT_FALSE(heroes->getPlayers().empty());
    EXPECT_TRUE(heroes->getLeader()->getAttributes()->isSuper.get());
    EXPECT_EQ(heroes->getLeader()->soldierType, 1);

    // A tank is a squad of exactly one vehicle, with a near range of 50 where the gunners above
    // have 15.
    auto* tank = row<RkUserTank>(R"(<item name="TANK_sherman" type="401"/>)");
    RkBattleSoldier* tanks = place(RkBattleSoldier::create(tank));
    EXPECT_EQ(tanks->dept, kDeptTank);
    ASSERT_EQ(tanks->getPlayers().size(), 1u);
    EXPECT_TRUE(tanks->getLeader()->isVehicle());
    EXPECT_EQ(tanks->getLeader()->nearRange, 50);

    // A fort needs no data row, only a side and a number. Its single member must therefore get its
    // name, hp and weapon kind from the factory, and its near range equals its attack range of 90.
    RkBattleSoldier* fort = place(RkBattleSoldier::createFort(kSideEnemy, 3));
    ASSERT_EQ(fort->getPlayers().size(), 1u);
    RkBattlePlayer* gun = fort->getLeader();
    EXPECT_EQ(fort->dept, kDeptFort);
    EXPECT_EQ(gun->getWeaponKind(), 1000);
    EXPECT_EQ(gun->getAttackRange(), 90);
    EXPECT_EQ(gun->nearRange, 90);
    EXPECT_TRUE(gun->explodeOnDeath);
    EXPECT_EQ(gun->hp.get(), 100);
    EXPECT_FALSE(gun->playerName.empty());
    engine::testkit::stepFixedFrames(30);

    // An opponent row names no side, so the enemy side comes from the factory. Key flag, batch
    // number and level are carried from the row to the leader.
    auto* enemy = row<RkBattleOpponent>(R"(<item title="SOLDIER_assault" name="Raiders"
        weapon_name="WEAPON_garand" level="2" is_key="1" batch_number="3" is_show="1"/>)");
    RkBattleSoldier* raiders = place(RkBattleSoldier::create(enemy));
    ASSERT_FALSE(raiders->getPlayers().empty());
    EXPECT_EQ(raiders->side, kSideEnemy);
    EXPECT_TRUE(raiders->getLeader()->isKey);
    EXPECT_EQ(raiders->getLeader()->batchNumber, 3);
    EXPECT_EQ(raiders->getLeader()->getAttributes()->level.get(), 2);

    // The same row class as the raiders, but this TANK_ title ends in one vehicle and the tank
    // department.
    auto* armour =
        row<RkBattleOpponent>(R"(<item title="TANK_panzer" name="Panzer" is_show="1"/>)");
    RkBattleSoldier* panzers = place(RkBattleSoldier::create(armour));
    ASSERT_EQ(panzers->getPlayers().size(), 1u);
    EXPECT_TRUE(panzers->getLeader()->isVehicle());
    EXPECT_EQ(panzers->getLeader()->side, kSideEnemy);
    EXPECT_EQ(panzers->dept, kDeptTank);

    // This title yields a squad without members. It must not yield null, because place()
    // dereferences the squad at once.
    auto* missing = row<RkBattleOpponent>(R"(<item title="SOLDIER_nobody" name="Ghosts"/>)");
    RkBattleSoldier* ghosts = place(RkBattleSoldier::create(missing));
    EXPECT_TRUE(ghosts->getPlayers().empty());

    // The row class is the one used for opponents; going through createNPC instead of create puts
    // the members on the player's own side, marked as NPC and under AI control.
    auto* escort = row<RkBattleOpponent>(R"(<item title="SOLDIER_civilian" name="Villagers"
        weapon_name="WEAPON_civilian"/>)");
    RkBattleSoldier* villagers = place(RkBattleSoldier::createNPC(escort));
    ASSERT_FALSE(villagers->getPlayers().empty());
    EXPECT_TRUE(villagers->isAIControlled);
    EXPECT_TRUE(villagers->getLeader()->isNPC);
    EXPECT_EQ(villagers->getLeader()->side, kSideOwn);
    // The point attribute "640,320" becomes a route with one entry, (640, 320).
    auto* pvpHero = row<RkPVPSuper>(R"(<item title="SUPER_li_1002" name="Li" point="640,320"
        weapon_name="WEAPON_garand"/>)");
    RkBattleSoldier* guard = place(RkBattleSoldier::create(pvpHero));
    ASSERT_FALSE(guard->getPlayers().empty());
    EXPECT_EQ(guard->side, kSideEnemy);
    EXPECT_EQ(guard->getLeader()->side, kSideEnemy);
    EXPECT_EQ(guard->getLeader()->route, std::vector<engine::Vec2>{engine::Vec2(640, 320)});

    auto* pvpSquad = row<RkPVPSoldier>(R"(<item title="SOLDIER_sniper" name="Snipers"
        curr_peoples="2" point="100,900" weapon_name="WEAPON_springfield"/>)");
    RkBattleSoldier* snipers = place(RkBattleSoldier::create(pvpSquad));
    ASSERT_EQ(snipers->getPlayers().size(), 2u);
    // With two members the tail is not the leader, so this shows that the point reaches members
    // behind the leader as well.
    EXPECT_EQ(snipers->getTail()->route, std::vector<engine::Vec2>{engine::Vec2(100, 900)});

    // Every member made stands and ticks on the map without an AI maker.
    engine::testkit::stepFixedFrames(60);
}

}  // namespace
