#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserData.h"
#include "tests/support/RkTestAssetRoot.h"

// The stand-in server's defensive layout, in the layout reply's form, must
// fit the shipped data set and copy whole into the player's PVP record, as
// the league view copies an opponent's layout before a fight.
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    EXPECT_FALSE(doc.HasParseError()) << text.substr(0, 80);
    return doc;
}

// The unit entry of soldiersARR or supersARR whose id the layout names.
const rapidjson::Value* unitById(const rapidjson::Value& list, const char* key, int id) {
    for (const rapidjson::Value& entry : list.GetArray()) {
        if (entry[key]["id"].GetInt() == id) return &entry[key];
    }
    return nullptr;
}

class PVPLayoutFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The starting player of the stand-in server logs in.
        rapidjson::Document reply = parsed(R"({"code":1,"msg":"","type":160001})");
        rapidjson::Document record =
            parsed(readFile(std::string(RK_SERVER_FIXTURES) + "/player_template.json"));
        record.AddMember("id", "defender01", record.GetAllocator());
        reply.AddMember("value", rapidjson::Value(record, reply.GetAllocator()),
                        reply.GetAllocator());
        RkDownloadUserData download;
        download.parse(reply);
        ASSERT_TRUE(download.save());
        ASSERT_NE(RkUserData::loadAfterLogin(), nullptr);
        layout = parsed(readFile(std::string(RK_SERVER_FIXTURES) + "/pvp_defence_layout.json"));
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

    int mines = 0;
    int forts = 0;
    int flags = 0;
    int units = 0;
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
        if (type == 0) {
            const rapidjson::Value* squad = unitById(layout["soldiersARR"], "Soldier", id);
            ASSERT_NE(squad, nullptr) << "no squad " << id;
            RkPVPSoldier* copy = pvp->createRkPVPSoldier(
                RkSoldierData::getRkSoldierData()->getSoldier((*squad)["title"].GetString()),
                (*squad)["name"].GetString());
            ASSERT_NE(copy, nullptr) << (*squad)["title"].GetString();
            copy->point.set(RkStringStruct(point));
            copy->curr_peoples.set((*squad)["curr_peoples"].GetInt());
            copy->level.set((*squad)["level"].GetInt());
            EXPECT_LE(copy->curr_peoples.get(), copy->peoples_max.get());
            ++units;
        } else if (type == 1) {
            const rapidjson::Value* hero = unitById(layout["supersARR"], "super", id);
            ASSERT_NE(hero, nullptr) << "no hero " << id;
            RkPVPSuper* copy = pvp->createRkPVPSuper(
                RkSuperData::getRkSuperData()->getSuper((*hero)["title"].GetString()),
                (*hero)["name"].GetString());
            ASSERT_NE(copy, nullptr) << (*hero)["title"].GetString();
            copy->point.set(RkStringStruct(point));
            copy->level.set((*hero)["level"].GetInt());
            EXPECT_EQ(copy->weapon_name.getString(), (*hero)["weapon_name"].GetString());
            ++units;
        } else {
            ASSERT_GE(type, 2);
            ASSERT_LE(type, 4);
            // Forts carry their facing (one of eight) where units carry an id.
            if (type == 3) {
                EXPECT_GE(id, 1);
                EXPECT_LE(id, 8);
            }
            ASSERT_NE(pvp->createRkPVPOtherTemplate(type, point, type == 3 ? id : 1), nullptr);
            mines += type == 2;
            forts += type == 3;
            flags += type == 4;
        }
    }

    EXPECT_EQ(pvp->super.size(), 2u);
    EXPECT_EQ(pvp->soldier.size(), 3u);
    EXPECT_EQ(pvp->other.size(), 5u);
    EXPECT_EQ(pvp->super.getRows()[0]->name.getString(), "Li Ming");
    EXPECT_EQ(pvp->super.getRows()[0]->point.getString(), "1500,800");
    EXPECT_EQ(pvp->soldier.getRows()[1]->title.getString(), "SOLDIER_mg");
    EXPECT_EQ(pvp->other.getRows()[2]->direction.get(), 6);

    // It holds no more mines and forts than the map allows.
    EXPECT_LE(mines, map->mine_count.get());
    EXPECT_LE(forts, map->fort_count.get());
    EXPECT_EQ(flags, map->flag_count.get());  // a layout is saved only with every flag
    EXPECT_GT(units, 0);

    // The copy lives in the player document under "pvp".
    tinyxml2::XMLElement* element = pvp->getXmlRoot();
    int heroes = 0;
    for (auto* e = element->FirstChildElement("super")->FirstChildElement(); e;
         e = e->NextSiblingElement())
        ++heroes;
    EXPECT_EQ(heroes, 2);
}

}  // namespace
