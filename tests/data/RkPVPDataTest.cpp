/*
 * Checks that a PVP layout's object lists and the XML elements behind them stay in step while
 * units are cleared, created or refused. The fixture writes weapon, hero and soldier templates,
 * then parses a small record that already holds one hero and one other object. The tests build
 * units from the templates and compare their figures, their list and the parent of their element.
 * Refused units must leave both lists and document unchanged and are told apart by their log
 * message.
 */
#include <gtest/gtest.h>

#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "engine/Log.h"
#include "tests/data/RkDataTestEnv.h"

namespace {

// The layout works on elements that the document owns. TearDown runs before the members are
// destroyed, so pvp is released while the document still exists.
class PVPDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two weapons differ in type and hp, so a figure taken from the wrong weapon shows in
        // the tests.
        env.writeAsset("xml/weapon.xml", RkDataTestEnv::file(R"(<weapons>
  <item name="WEAPON_smg" type="1" hp="20"/><item name="WEAPON_mg" type="101" hp="40"/></weapons>)"));
        env.writeAsset("xml/super.xml", RkDataTestEnv::file(R"(<supers>
  <item name="SUPER_zhang_1001" weapon_name="WEAPON_smg" hp="300" speed="1.5" ai_name="10000" lock_id="7"/></supers>)"));
        env.writeAsset("xml/soldier.xml", RkDataTestEnv::file(R"(<soldiers>
  <item name="SOLDIER_mg" type="13" weapon_name="WEAPON_mg" other_weapon_name="WEAPON_smg" peoples="3" hp="90"/>
</soldiers>)"));
        document.Parse(
            "<config><user><pvp><super><item "
            "name=\"stale_hero\"/></super><soldier/><other><item/></other></pvp>"
            "</user></config>");
        pvp = new RkPVPData();
        // The path goes from config to user to pvp. parseByXML comes first so that init runs on a
        // layout that has its element.
        pvp->parseByXML(
            document.FirstChildElement()->FirstChildElement()->FirstChildElement("pvp"));
        pvp->init();
    }
    void TearDown() override { pvp->release(); }

    RkDataTestEnv env;
    tinyxml2::XMLDocument document;
    RkPVPData* pvp = nullptr;
};

TEST_F(PVPDataTest, ClearingEmptiesTheLayoutButKeepsItsLists) {
    EXPECT_EQ(pvp->super.size(), 1u);
    EXPECT_EQ(pvp->other.size(), 1u);
    pvp->clearAllData();
    EXPECT_TRUE(pvp->super.empty());
    EXPECT_TRUE(pvp->soldier.empty());
    EXPECT_TRUE(pvp->other.empty());
    // The list elements must survive clearing, because units created later are placed under them.
    tinyxml2::XMLElement* element = pvp->getXmlRoot();
    for (const char* list : {"super", "soldier", "other"}) {
        ASSERT_NE(element->FirstChildElement(list), nullptr) << list;
        EXPECT_EQ(element->FirstChildElement(list)->FirstChildElement(), nullptr) << list;
    }
    // The whole document is printed, so a leftover element would be found even if the lists no
    // longer refer to it.
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    EXPECT_EQ(std::string(printer.CStr()).find("stale_hero"),
              std::string::npos);  // nothing stale is saved
}

TEST_F(PVPDataTest, ALayoutHeroKeepsTypeOneAndFullHp) {
    pvp->clearAllData();
    // The hero is looked up without its number, while its title below keeps the full row name,
    // SUPER_zhang_1001.
    RkPVPSuper* hero =
        pvp->createRkPVPSuper(RkSuperData::getRkSuperData()->getSuper("SUPER_zhang"), "Zhang");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->type.get(), 1);  // although its weapon is of type 1
    // The hero's 300 and the 20 of its weapon add up to 320.
    EXPECT_EQ(hero->curr_hp.get(), 320);
    EXPECT_EQ(hero->title.getString(), "SUPER_zhang_1001");
    EXPECT_EQ(hero->name.getString(), "Zhang");
    EXPECT_EQ(hero->point.getString(), "0,0");
    EXPECT_FLOAT_EQ(hero->speed.get(), 1.5f);
    EXPECT_EQ(hero->lock_id.get(), 7);
    EXPECT_EQ(hero->level.get(), 1);
    EXPECT_EQ(pvp->super.size(), 1u);
    // Creating the hero also places its element under the layout's hero list, with no separate
    // call to add it.
    EXPECT_EQ(hero->getXmlRoot()->Parent(), pvp->super.getXmlElement());
}

TEST_F(PVPDataTest, ALayoutSquadTakesItsTemplatesFigures) {
    RkPVPSoldier* squad =
        pvp->createRkPVPSoldier(RkSoldierData::getRkSoldierData()->getSoldier("SOLDIER_mg"), "MG");
    ASSERT_NE(squad, nullptr);
    // The type is that of the soldier row, not the 101 of its weapon WEAPON_mg.
    EXPECT_EQ(squad->type.get(), 13);
    EXPECT_EQ(squad->curr_peoples.get(), 3);
    EXPECT_EQ(squad->other_weapon_name.getString(), "WEAPON_smg");
    // Neither the soldier row nor its weapons give an angle, so it reads 0.
    EXPECT_EQ(squad->att_angle.get(), 0);
    RkPVPOtherTemplate* mine = pvp->createRkPVPOtherTemplate(5, "100,200", 3);
    ASSERT_NE(mine, nullptr);
    // This test does not clear the layout, so the object from SetUp is counted along with the new
    // one.
    EXPECT_EQ(pvp->other.size(), 2u);
    EXPECT_EQ(mine->point.getString(), "100,200");
}

// A unit may be made under another element of the record; joining the
// layout moves its element into the layout's list.
TEST_F(PVPDataTest, UnitsMadeUnderAnExplicitParentJoinTheLayout) {
    pvp->clearAllData();
    // staging is made by and inserted into the layout's own document; tinyxml2 does not let a node
    // be inserted into a document other than the one that made it.
    tinyxml2::XMLElement* staging = document.NewElement("staging");
    document.FirstChildElement()->InsertEndChild(staging);
    RkSuperTemplate* hero = RkSuperData::getRkSuperData()->getSuper("SUPER_zhang");
    RkSoldierTemplate* squad = RkSoldierData::getRkSoldierData()->getSoldier("SOLDIER_mg");
    RkPVPSuper* made = pvp->createRkPVPSuper(hero, "Zhang", staging);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type.get(), 1);
    EXPECT_EQ(made->curr_hp.get(), 320);
    EXPECT_EQ(made->getXmlRoot()->Parent(), pvp->super.getXmlElement());
    RkPVPSoldier* squadMade = pvp->createRkPVPSoldier(squad, "MG", staging);
    ASSERT_NE(squadMade, nullptr);
    EXPECT_EQ(squadMade->type.get(), 13);
    EXPECT_EQ(squadMade->getXmlRoot()->Parent(), pvp->soldier.getXmlElement());
    // The elements were moved, not copied: one left behind here would put the unit in the document
    // twice.
    EXPECT_EQ(staging->FirstChildElement(), nullptr);
    EXPECT_EQ(pvp->super.size(), 1u);
    EXPECT_EQ(pvp->soldier.size(), 1u);

    // Nothing is made without a parent, or under one the layout's document
    // cannot take in.
    tinyxml2::XMLDocument other;
    tinyxml2::XMLElement* foreign = other.NewElement("foreign");
    other.InsertEndChild(foreign);
    // Emptied first, so that the messages checked below can only come from the two refused calls.
    engine::LogCapture::clear();
    EXPECT_EQ(pvp->createRkPVPSuper(hero, "Li", foreign), nullptr);
    EXPECT_EQ(pvp->createRkPVPSoldier(squad, "AA", nullptr), nullptr);
    // A refusal must not leave a half-made element under the foreign parent either.
    EXPECT_EQ(foreign->FirstChildElement(), nullptr);
    EXPECT_TRUE(
        engine::LogCapture::contains("layout unit Li skipped: its parent is in another document"));
    EXPECT_TRUE(engine::LogCapture::contains("layout unit AA skipped: no parent element"));
    EXPECT_EQ(pvp->super.size(), 1u);
    EXPECT_EQ(pvp->soldier.size(), 1u);
}

TEST_F(PVPDataTest, AnUnknownTemplateSkipsTheUnit) {
    // The hero case passes on what getSuper gives for an unknown name, while the squad case passes
    // null directly.
    EXPECT_EQ(pvp->createRkPVPSuper(RkSuperData::getRkSuperData()->getSuper("SUPER_nobody"), "X"),
              nullptr);
    EXPECT_EQ(pvp->createRkPVPSoldier(nullptr, "Y"), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("layout hero X skipped: no hero template"));
    EXPECT_TRUE(engine::LogCapture::contains("layout squad Y skipped: no soldier template"));
    // Still only the hero that SetUp parsed.
    EXPECT_EQ(pvp->super.size(), 1u);
}

}  // namespace
