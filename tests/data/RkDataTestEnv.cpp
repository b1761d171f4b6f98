/*
 * Points the engine's file lookups at a fresh temporary directory for the life of one object and
 * puts the former paths back at the end. The constructor saves the old paths, switches to the new
 * root and then drops the tables. The destructor drops them again before it restores the paths and
 * removes the directory. In between, a test writes its small XML files before the code under test
 * asks for a table.
 */
#include "tests/data/RkDataTestEnv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "Classes/data/RkAIData.h"
#include "Classes/data/RkAnimationData.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkInstructorData.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkShopData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Creates just the last directory of the path, so "xml/shop.xml" works under an existing root but
// "a/b/c.xml" needs "a" to be there. The result of mkdir is ignored because the directory often
// exists already. ASSERT_TRUE leaves only this helper; the calling test runs on with a failure
// recorded.
void writeFile(const std::string& path, const std::string& text) {
    std::string dir = path.substr(0, path.rfind('/'));
    ::mkdir(dir.c_str(), 0700);
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

}  // namespace

void RkDataTestEnv::destroyTables() {
    // Tables that hold rows of other tables go first.
    RkBattleData::destroyRkBattleData();
    RkPvpBattleData::destroyRkPvpBattleData();
    RkShopData::destroyRkShopData();
    RkSoldierData::destroyRkSoldierData();
    RkSuperData::destroyRkSuperData();
    RkArmamentData::destroyRkArmamentData();
    RkSkillData::destroyRkSkillData();
    RkInstructorData::destroyRkInstructorData();
    RkAIData::destroyRkAIData();
    RkAnimationData::destroyRkAnimationData();
    RkBuildingData::destroyRkBuildingData();
    RkModuelData::destroyRkModuelData();
    RkMeritData::destroyRkMeritData();
    RkConfigData::destroyRkConfigData();
}

RkDataTestEnv::RkDataTestEnv() {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/rk-tables-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    _root = std::string(dir ? dir : "/tmp") + "/";
    auto& files = engine::FileUtils::getInstance();
    _oldAssetRoot = files.getAssetRoot();
    _oldWritable = files.getWritablePath();
    files.setAssetRoot(_root);
    files.setWritablePath(_root + "writable/");
    engine::LogCapture::setEchoToStdout(false);
    engine::LogCapture::clear();
    destroyTables();
}

RkDataTestEnv::~RkDataTestEnv() {
    destroyTables();
    auto& files = engine::FileUtils::getInstance();
    files.setAssetRoot(_oldAssetRoot);
    files.setWritablePath(_oldWritable);
    std::string command = "rm -rf '" + _root + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << _root;
}

void RkDataTestEnv::writeAsset(const std::string& relative, const std::string& text) const {
    writeFile(_root + relative, text);
}

void RkDataTestEnv::writeWritable(const std::string& name, const std::string& text) const {
    // The writable directory comes into being with the first file written here, through the mkdir
    // in writeFile.
    writeFile(_root + "writable/" + name, text);
}

// The body may hold several sibling tables, such as a shop element followed by a pay element.
std::string RkDataTestEnv::file(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<data version=\"1\">\n" + body + "\n</data>\n";
}
