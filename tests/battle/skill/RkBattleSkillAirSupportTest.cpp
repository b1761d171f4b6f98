/*
 * Checks the air support skill from payment to planes. A test loads a player with money, VIP level
 * and free uses, gives the world a fighter route, then casts the skill and reads the balance, the
 * notices and the planes in the world. Payment comes before the launch and does not depend on it:
 * a strike can be charged and still send nothing. The formation and direction rules are also
 * checked directly, without a cast.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/skill/RkBattleSkillAirSupport.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUserSkillFreeInfo.h"
#include "tests/battle/skill/RkBattleSkillFixture.h"

namespace {

class BattleSkillAirSupportTest : public RkBattleSkillFixture {
protected:
    void SetUp() override {
        RkBattleSkillFixture::SetUp();
        // The same 2000 by 1000 size is passed to the formation checks, so the halves lie at x
        // 1000 and y 500.
        world.makeLevel("map01", 2000, 1000);
        world.fighterParent = scene;
    }
    void TearDown() override {
        fighterRows.clear();
        RkBattleSkillFixture::TearDown();
    }

    // The returned pointer is borrowed and stays valid until the rows are cleared in TearDown. The
    // document is held by pointer, so it does not move when the vector grows. A new row has one
    // reference, the RefPtr adds a second, and the release leaves the list as the owner.
    RkBattleFighter* fighterRow(const std::string& attributes) {
        fighterDocs.push_back(std::make_unique<tinyxml2::XMLDocument>());
        fighterDocs.back()->Parse(("<item " + attributes + "/>").c_str());
        auto* row = new RkBattleFighter();
        row->parseByXML(fighterDocs.back()->RootElement());
        row->init();
        fighterRows.emplace_back(row);
        row->release();
        return row;
    }

    // The player with money and VIP level, the strike's settings, and free
    // uses as given (none left by default: a player without a record of the
    // skill strikes for free).
    void player(int money, int vip,
                const std::string& freeUses = "<skill name=\"SKILL_20\" free_count=\"0\"/>",
                const std::string& picture = "image/fighter/fighter_%d.png") {
        // The price of 30 set here is behind the balances in the tests: 100 becomes 70 after one
        // paid strike.
        loadUser(
            "diamond=\"" + std::to_string(money) + "\" vip_level=\"" + std::to_string(vip) + "\"",
            freeUses, setting("battle_airsupport_diamond", "30") + setting("fighter_img", picture));
    }

    // Each call sets up a new squad, so a test that needs two casts of the same skill keeps the
    // returned pointer.
    RkBattleSkillBase* strike() {
        RkBattleSoldier* squad = squadAt({300, 300});
        return squad->createSkill(row(19, "name=\"SKILL_20\""), 1);
    }

    // Flattens the squads in launch order, so planes can be compared by index. Planes of earlier
    // strikes are included until the world's list is cleared.
    std::vector<RkBattlePlayer*> planes() const {
        std::vector<RkBattlePlayer*> found;
        for (const auto& squad : world.skillFighters) {
            for (RkBattlePlayer* plane : squad->getPlayers()) found.push_back(plane);
        }
        return found;
    }

    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> fighterDocs;
    std::vector<engine::RefPtr<RkBattleFighter>> fighterRows;
};

TEST_F(BattleSkillAirSupportTest, PlanesFlyInRowsOfThreeOnTheSideOfTheRouteEnd) {
    struct Case {
        const char* name;
        const char* route;
        std::vector<engine::Vec2> offsets;
    };
    // For edge 1 a row runs along x and the next lies 150 further in y: plane 3 has 3 % 3 = 0 and
    // 3 / 3 = 1, giving (0, 150). For edge 2 reached from edge 4 the axes swap. An end in the far
    // half turns both signs, so the formation grows back towards the middle. An end_y of 500 is
    // exactly half the height and still counts as the lower half. Other edge pairs give no offset,
    // and the planes overlap.
    const Case cases[] = {
        {"end edge 1, left half",
         "end_edge=\"1\" end_x=\"100\"",
         {{0, 0}, {150, 0}, {300, 0}, {0, 150}}},
        {"end edge 3, right half",
         "end_edge=\"3\" end_x=\"1500\"",
         {{0, 0}, {-150, 0}, {-300, 0}, {0, -150}}},
        {"end edge 2 from 4, lower half",
         "end_edge=\"2\" start_edge=\"4\" end_y=\"500\"",
         {{0, 0}, {0, 150}, {0, 300}, {150, 0}}},
        {"end edge 2 from 4, upper half",
         "end_edge=\"2\" start_edge=\"4\" end_y=\"800\"",
         {{0, 0}, {0, -150}, {0, -300}, {-150, 0}}},
        {"end edge 2 from elsewhere",
         "end_edge=\"2\" start_edge=\"1\" end_y=\"100\"",
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"end edge 4", "end_edge=\"4\" end_x=\"100\"", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RkBattleFighter* route = fighterRow(c.route);
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_EQ(RkBattleSkillAirSupport::formationOffset(*route, static_cast<int>(i), 2000.f,
                                                               1000.f),
                      c.offsets[i])
                << "plane " << i;
        }
    }
}

TEST_F(BattleSkillAirSupportTest, PlanesFaceTheOppositeWay) {
    // Directions run from 1 to 8 and opposites are 4 apart, wrapping round: 2 gives 6, and 7 gives
    // 3.
    const std::pair<int, int> cases[] = {{1, 5}, {5, 1}, {8, 4}, {4, 8}, {2, 6}, {7, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(RkBattleSkillAirSupport::reverseDirection(c.first), c.second);
}

TEST_F(BattleSkillAirSupportTest, APaidStrikeChargesPromptsAndSendsOnePlanePerVipLevel) {
    player(100, 4);
    // The planes fly this route backwards, from its end at x 100 to its start at x 1900.
    world.remainFighters.push_back(
        fighterRow("start_x=\"1900\" start_y=\"400\" end_x=\"100\" end_y=\"400\" end_edge=\"1\" "
                   "direction=\"2\" speed=\"5\" camp=\"10\" type=\"2000\""));
    strike()->doSkill();
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), 70);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "Skill 20 used for 30 money");
    // The paid notice is finished text, while the lack of money is reported by a text key.
    EXPECT_FALSE(notices.notices[0].isKey);
    EXPECT_EQ(skillUses(), std::vector<std::string>{"skillId:SKILL_20"});
    const std::vector<RkBattlePlayer*> sent = planes();
    ASSERT_EQ(sent.size(), 4u);
    // Three planes fill the first row at x 100, 250 and 400; the fourth opens the next row at y
    // 550.
    const engine::Vec2 expected[] = {{100, 400}, {250, 400}, {400, 400}, {100, 550}};
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        RkBattlePlayer* plane = sent[i];
        EXPECT_EQ(plane->startPoint, expected[i]) << "it starts at the route's end";
        // The whole route is shifted by the plane's offset, so each one covers the same 1800 and
        // the formation holds. The second plane ends at x 2050, beyond the level's width of 2000.
        EXPECT_EQ(plane->endPoint, expected[i] + engine::Vec2(1800, 0));
        // Route direction 2 is turned to 6, and the picture name is filled with the turned value.
        EXPECT_EQ(plane->getDirection(), 6);
        EXPECT_EQ(plane->imageName, "image/fighter/fighter_6.png");
        EXPECT_EQ(plane->getWeaponKind(), 2000);
        EXPECT_FLOAT_EQ(plane->flightSeconds, 5.f);
        EXPECT_NE(plane->getBattleAI(), nullptr);
        EXPECT_EQ(plane->getOuterNode()->parent(), scene);
    }
}

TEST_F(BattleSkillAirSupportTest, TooLittleMoneyChargesNothingAndSendsNothing) {
    // One short of the price, which pins the limit: 29 is refused.
    player(29, 3);
    world.remainFighters.push_back(fighterRow("end_edge=\"1\" type=\"2000\""));
    strike()->doSkill();
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), 29);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "USER_MONEY_LACK");
    EXPECT_TRUE(notices.notices[0].isKey);
    EXPECT_TRUE(planes().empty());
}

TEST_F(BattleSkillAirSupportTest, WithoutARecordEveryStrikeIsFree) {
    player(100, 1, "");
    // The route is in the other fighter list this time, so the skill has to find routes there as
    // well. Two casts at VIP level 1 add up to two planes.
    world.currFighters.push_back(fighterRow("end_edge=\"1\" type=\"2000\""));
    RkBattleSkillBase* skill = strike();
    skill->doSkill();
    skill->doSkill();
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), 100);
    EXPECT_EQ(planes().size(), 2u);
}

TEST_F(BattleSkillAirSupportTest, AFreeUseCostsNothingAndIsSpent) {
    player(100, 1, "<skill name=\"SKILL_20\" free_count=\"1\"/>");
    world.currFighters.push_back(fighterRow("end_edge=\"1\" type=\"2000\""));
    RkBattleSkillBase* skill = strike();
    skill->doSkill();
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), 100);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(planes().size(), 1u);
    // The count drops from 1 to 0, and a record with 0 left means paying, unlike having no record.
    EXPECT_EQ(RkUserData::getRkUserData()->getSkillFreeInfo("SKILL_20")->free_count.get(), 0);
    skill->doSkill();
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), 70) << "the next one is paid";
}

TEST_F(BattleSkillAirSupportTest, WithoutAVipLevelOrARouteTheCostIsStillPaid) {
    player(100, 0);
    world.remainFighters.push_back(fighterRow("end_edge=\"1\" type=\"2000\""));
    strike()->doSkill();
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), 70);
    EXPECT_TRUE(planes().empty());

    // Loading the player again puts the balance back to 100, so the second 70 is a new charge and
    // not the old one.
    player(100, 2);
    world.remainFighters.clear();
    strike()->doSkill();
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), 70);
    EXPECT_TRUE(planes().empty()) << "the level has no fighter route";
}

TEST_F(BattleSkillAirSupportTest, AnUnsafePictureSettingLeavesThePlaneWithoutPicture) {
    // The setting is a format that receives one integer, the direction. A %s or %n would treat
    // that integer as a pointer, and a second %d would read an argument that was not passed. Paths
    // that climb out of the folder or start at the root are refused too.
    for (const char* picture : {"image/%s.png", "../image/fighter_%d.png", "/etc/fighter_%d",
                                "image/fighter_%d_%d.png", "image/fighter.png%n"}) {
        SCOPED_TRACE(picture);
        // Planes from the previous picture are dropped first, so the single plane found belongs to
        // this one.
        world.skillFighters.clear();
        player(100, 1, "<skill name=\"SKILL_20\" free_count=\"0\"/>", picture);
        world.remainFighters = {fighterRow("end_edge=\"1\" type=\"2000\" direction=\"1\"")};
        strike()->doSkill();
        ASSERT_EQ(planes().size(), 1u) << "the strike goes ahead";
        EXPECT_EQ(planes()[0]->imageName, "");
    }
}

}  // namespace
