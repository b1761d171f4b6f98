/*
 * Checks that each data table survives a bad file: the load is logged and the table comes out
 * empty, without a crash or a wait. One list names the file, its list element and a way to count
 * the loaded rows, and three tests run through it with a truncated file, a missing file and
 * something that is not a regular file. Each pass builds its own environment before it asks for
 * the table, because the asking triggers the load. The last test calls lookups on tables that have
 * no data.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "Classes/data/RkAIData.h"
#include "Classes/data/RkAnimationData.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleTreeData.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkInstructorData.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkShopData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "engine/Log.h"
#include "tests/data/RkDataTestEnv.h"

namespace {

struct TableCase {
    const char* file;     // under the asset root
    const char* element;  // the list element of the truncated text
    // A function rather than a stored count, so that the table is fetched when a test asks and not
    // when the list is built at program start.
    std::function<size_t()> rows;
};

// Every path must begin with "xml/", because the FIFO and directory test cuts off exactly those
// four characters. A new table is covered by all three tests once it is added here.
const TableCase kTables[] = {
    {"xml/weapon.xml", "weapons",
     [] { return RkArmamentData::getRkArmamentData()->getWeapons().size(); }},
    {"xml/soldier.xml", "soldiers",
     [] { return RkSoldierData::getRkSoldierData()->getSoldiers().size(); }},
    {"xml/super.xml", "supers", [] { return RkSuperData::getRkSuperData()->getSupers().size(); }},
    {"xml/skill.xml", "skills", [] { return RkSkillData::getRkSkillData()->getSkills().size(); }},
    {"xml/instructor.xml", "instructor",
     [] { return RkInstructorData::getRkInstructorData()->getInstructors().size(); }},
    {"xml/ai.xml", "c_ai", [] { return RkAIData::getRkAIData()->getCAI().size(); }},
    {"xml/animation.xml", "animations",
     [] { return RkAnimationData::getRkAnimationData()->getAnimations().size(); }},
    {"xml/buildingUpgrade.xml", "build",
     [] { return RkBuildingData::getRkBuildingData()->getBuilds().size(); }},
    {"xml/module.xml", "modules",
     [] { return RkModuelData::getRkModuelData()->getModules().size(); }},
    {"xml/merit.xml", "levelUp",
     [] { return RkMeritData::getRkMeritData()->getLevelUps().size(); }},
    {"xml/shop.xml", "shop", [] { return RkShopData::getRkShopData()->getShop().size(); }},
    {"xml/battle.xml", "battles",
     [] { return RkBattleData::getRkBattleData()->getBattles().size(); }},
    {"xml/pvpMap.xml", "pvp",
     [] { return RkPvpBattleData::getRkPvpBattleData()->getMaps().size(); }},
};

TEST(DataFileFailureTest, ATruncatedFileGivesAnEmptyTableAndALogLine) {
    for (const TableCase& t : kTables) {
        // Lives for one pass, so every table meets a new environment that holds only its own file.
        RkDataTestEnv env;
        std::string element = t.element;
        // Two whole rows, then the text breaks off inside the third.
        env.writeAsset(t.file, "<?xml version=\"1.0\"?>\n<data version=\"1\">\n<" + element +
                                   ">\n<item name=\"A\"/>\n"
                                   "<item name=\"B\"/>\n<item name=\"C");
        // The two whole rows must not survive either: a failed parse gives no partial table. The
        // count also has to come before the log check, as it is what causes the load.
        EXPECT_EQ(t.rows(), 0u) << t.file;
        EXPECT_TRUE(engine::LogCapture::contains(std::string("file load error! ") + t.file))
            << t.file;
    }
}

TEST(DataFileFailureTest, AMissingFileGivesAnEmptyTableAndALogLine) {
    for (const TableCase& t : kTables) {
        RkDataTestEnv env;
        // Nothing was written, so the environment has no file at this path.
        EXPECT_EQ(t.rows(), 0u) << t.file;
        EXPECT_TRUE(engine::LogCapture::contains(std::string("file load error! ") + t.file))
            << t.file;
    }
}

// A FIFO or a directory in a data file's place, under "xml/" or as the
// synced copy in the writable directory, reads as a missing file at once.
TEST(DataFileFailureTest, AFifoOrDirectoryInAFilesPlaceGivesAnEmptyTable) {
    for (const TableCase& t : kTables) {
        for (bool synced : {false, true}) {
            RkDataTestEnv env;
            // Turns "xml/weapon.xml" into "weapon.xml", since synced copies lie directly in the
            // writable directory. Both directory strings are joined without a separator, so they
            // have to end in a slash.
            const std::string name = std::string(t.file).substr(4);
            const std::string path = synced ? env.writable() + name : env.root() + t.file;
            if (synced) {
                ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
            } else {
                // Opening a FIFO for reading normally blocks until a writer appears, so a loader
                // that simply opened it would hang here instead of failing.
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
            }
            EXPECT_EQ(t.rows(), 0u) << path;
            EXPECT_TRUE(engine::LogCapture::contains("file load error! ")) << path;
        }
    }
}

TEST(DataFileFailureTest, LookupsOnEmptyTablesFindNothing) {
    RkDataTestEnv env;
    EXPECT_EQ(RkArmamentData::getRkArmamentData()->getWeapon("WEAPON"), nullptr);
    // A level lookup without rows gives 1, the lowest level, not 0, whereas lookups that return a
    // row give null.
    EXPECT_EQ(RkArmamentData::getRkArmamentData()->getWeaponAttLevel(50), 1);
    EXPECT_EQ(RkSuperData::getRkSuperData()->getAttLevel(50), 1);
    EXPECT_EQ(RkAIData::getRkAIData()->getAI(0), nullptr);
    EXPECT_EQ(RkSkillData::getRkSkillData()->max_level.get(), 0);
    EXPECT_EQ(RkMeritData::getRkMeritData()->getUserLevelName(10), "");
    EXPECT_EQ(RkModuelData::getRkModuelData()->getParent(1), nullptr);
    // Tree data is created per map name, not shared: "map_none" becomes mapWidget/map_none.xml.
    // The test holds a reference to the result and has to release it at the end.
    RkBattleTreeData* trees = RkBattleTreeData::create("map_none");
    EXPECT_TRUE(trees->getTrees().empty());
    EXPECT_TRUE(engine::LogCapture::contains("file load error! mapWidget/map_none.xml"));
    trees->release();
}

}  // namespace
