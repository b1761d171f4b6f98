#include <map>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserData.h"
#include "tests/support/RkTemplatePlayer.h"
#include "tests/support/RkTestAssetRoot.h"

// The stand-in server's defensive layout, in the layout reply's form, must
// fit the shipped data set and copy whole into the player's PVP record, as
// the league view copies an opponent's layout before a fight.
namespace {

rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    EXPECT_FALSE(doc.HasParseError()) << text.substr(0, 80);
    return doc;
}

// The unit of soldiersARR or supersARR whose id the layout names; each of
// its skills must be one the game knows.
const rapidjson::Value* unitById(const rapidjson::Value& list, const char* key, int id,
                                 const char* skillList) {
    for (const rapidjson::Value& entry : list.GetArray()) {
        if (entry[key]["id"].GetInt() != id) continue;
        for (const rapidjson::Value& skill : entry[skillList].GetArray()) {
            EXPECT_NE(RkSkillData::getRkSkillData()->getSkill(skill["name"].GetString()), nullptr)
                << skill["name"].GetString();
        }
        return &entry[key];
    }
    return nullptr;
}

class PVPLayoutFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The starting player of the stand-in server logs in.
        ASSERT_TRUE(rktest::loginTemplatePlayer("defender01"));
        layout = parsed(rktest::readFixture("pvp_defence_layout.json"));
        ASSERT_TRUE(layout.IsObject());
    }

    RkTestAssetRoot sample{"rk-pvp-layout-", RK_RES_DIR};
    rapidjson::Document layout;
};

TEST_F(PVPLayoutFixtureTest, TheLayoutCopiesWholeIntoThePlayersPvpRecord) {
    ASSERT_EQ(layout["code"].GetInt(), 1);
    RkPVPData* pvp = RkUserData::getRkUserData()->pvp.getObject();
    ASSERT_NE(pvp, nullptr);
    pvp->clearAllData();
    // The layout is one of the first map's.
    RkPVPBattleItem* map = RkPvpBattleData::getRkPvpBattleData()->getBattleItem("PVP_MAP_01");
    ASSERT_NE(map, nullptr);

    // The other objects of a layout keep the editor's kinds: 5 mine, 4 fort,
    // 6 flag.
    const std::map<int, int> otherKinds{{2, 5}, {3, 4}, {4, 6}};
    std::map<int, int> others;
    for (const rapidjson::Value& entry : layout["lstCombat"].GetArray()) {
        const int type = entry["type"].GetInt();
        const std::string point = entry["coordinates"].GetString();
        const int id = std::atoi(entry["fighters_id"].GetString());
        SCOPED_TRACE(point);
        engine::Vec2 at = RkUtility::getPos(point, ",");
        EXPECT_GT(at.x, 0);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.x, map->map_width.get());
        EXPECT_LT(at.y, map->map_height.get());
        if (type == 0 || type == 1) {
            const rapidjson::Value* unit =
                type == 0 ? unitById(layout["soldiersARR"], "Soldier", id, "listSoldSkill")
                          : unitById(layout["supersARR"], "super", id, "listSuperSkill");
            ASSERT_NE(unit, nullptr) << "no unit " << id;
            const std::string title = (*unit)["title"].GetString();
            const std::string name = (*unit)["name"].GetString();
            RkUserSoldierBase* copy =
                type == 0
                    ? static_cast<RkUserSoldierBase*>(pvp->createRkPVPSoldier(
                          RkSoldierData::getRkSoldierData()->getSoldier(title), name))
                    : pvp->createRkPVPSuper(RkSuperData::getRkSuperData()->getSuper(title), name);
            ASSERT_NE(copy, nullptr) << title;
            copy->level.set((*unit)["level"].GetInt());
            EXPECT_EQ(copy->weapon_name.getString(), (*unit)["weapon_name"].GetString());
            if (type == 0) {
                auto* squad = static_cast<RkPVPSoldier*>(copy);
                squad->point.set(RkStringStruct(point));
                squad->curr_peoples.set((*unit)["curr_peoples"].GetInt());
                EXPECT_LE(squad->curr_peoples.get(), squad->peoples_max.get());
            } else {
                static_cast<RkPVPSuper*>(copy)->point.set(RkStringStruct(point));
            }
            continue;
        }
        ASSERT_EQ(otherKinds.count(type), 1u) << type;
        // Forts carry their facing (one of the editor's four) where units
        // carry an id.
        if (type == 3) {
            EXPECT_GE(id, 1);
            EXPECT_LE(id, 4);
        }
        ASSERT_NE(pvp->createRkPVPOtherTemplate(otherKinds.at(type), point, type == 3 ? id : 1),
                  nullptr);
        ++others[type];
    }

    EXPECT_EQ(pvp->super.size(), 2u);
    EXPECT_EQ(pvp->soldier.size(), 3u);
    EXPECT_EQ(pvp->other.size(), 5u);
    EXPECT_EQ(pvp->super.getRows()[0]->name.getString(), "Li Ming");
    EXPECT_EQ(pvp->super.getRows()[0]->point.getString(), "1500,800");
    EXPECT_EQ(pvp->soldier.getRows()[1]->title.getString(), "SOLDIER_mg");
    EXPECT_EQ(pvp->other.getRows()[0]->type.get(), 5);
    EXPECT_EQ(pvp->other.getRows()[2]->type.get(), 4);
    EXPECT_EQ(pvp->other.getRows()[2]->direction.get(), 2);

    // It holds no more mines and forts than the map allows.
    EXPECT_LE(others[2], map->mine_count.get());
    EXPECT_LE(others[3], map->fort_count.get());
    EXPECT_EQ(others[4], map->flag_count.get());  // a layout is saved only with every flag

    // The copy lives in the player document under "pvp".
    tinyxml2::XMLElement* element = pvp->getXmlRoot();
    int heroes = 0;
    for (auto* e = element->FirstChildElement("super")->FirstChildElement(); e;
         e = e->NextSiblingElement())
        ++heroes;
    EXPECT_EQ(heroes, 2);
}

}  // namespace
