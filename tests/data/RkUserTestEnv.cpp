#include "tests/data/RkUserTestEnv.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

const char* kWeaponXml = R"(<root version="1">
<weapons>
  <item name="WEAPON_M1" type="1" hp="100" def="5" att="10" hit="3" speed="0.5" lock_id="0"/>
  <item name="WEAPON_M10" type="2" hp="40" def="0" att="4" hit="1" lock_id="1090"/>
  <item name="WEAPON_MG" type="101" hp="0" def="2" att="20" hit="2" lock_id="1001"/>
</weapons>
<gunnerys>
  <item name="GUN_G1" type="301" hp="300" att="40" lock_id="1002" icon="gun1.png" peoples="3" time="60"/>
</gunnerys>
<tanks>
  <item name="TANK_T1" lock_id="1003" icon="t1.png" type="401" hp="900" def="40" speed="1.25" dodge="2" att="80" hit="60" att_angle="300" oil="50" ammos="20" time="120" peoples="4"/>
  <item name="TANK_T2" lock_id="1004" icon="t2.png" type="402" hp="700" def="30" speed="1.5" dodge="3" att="60" hit="55" att_angle="280" oil="40" ammos="15" time="90" peoples="3"/>
  <item name="TANK_T3" lock_id="1005" icon="t3.png" type="403" hp="500" def="20" speed="1" dodge="1" att="90" hit="50" att_angle="500" oil="45" ammos="25" time="100" peoples="3"/>
  <item name="TANK_T4" lock_id="1006" icon="t4.png" type="404" hp="400" def="10" speed="1.75" dodge="1" att="120" hit="40" att_angle="600" oil="60" ammos="30" time="150" peoples="2"/>
</tanks>
<att_level><item level="1" value="100"/><item level="2" value="200"/></att_level>
<att_range_level/><hit_level/>
</root>
)";

}  // namespace

RkUserTestEnv::RkUserTestEnv() {
    char pattern[] = "/tmp/rk-player-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    _root = std::string(dir ? dir : "/tmp") + "/";
    ::mkdir((_root + "xml").c_str(), 0700);
    auto& files = engine::FileUtils::getInstance();
    _oldAssetRoot = files.getAssetRoot();
    _oldWritable = files.getWritablePath();
    files.setAssetRoot(_root);
    files.setWritablePath(writable());
    engine::LogCapture::setEchoToStdout(false);
    engine::LogCapture::clear();
}

RkUserTestEnv::~RkUserTestEnv() {
    auto& files = engine::FileUtils::getInstance();
    files.setAssetRoot(_oldAssetRoot);
    files.setWritablePath(_oldWritable);
    const std::string cmd = "rm -rf '" + _root + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not remove " << _root;
}

void RkUserTestEnv::writeAsset(const std::string& relative, const std::string& text) const {
    writeFile(_root + relative, text);
}

void RkUserTestEnv::writeWritable(const std::string& name, const std::string& text) const {
    writeFile(writable() + name, text);
}

std::string RkUserTestEnv::readWritable(const std::string& name) const {
    std::ifstream in(writable() + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void RkUserTestEnv::writeTables() const {
    writeAsset("xml/weapon.xml", kWeaponXml);
}

std::string RkUserTestEnv::fixture(const std::string& name) {
    std::ifstream in(std::string(RK_SOURCE_DIR) + "/tests/data/fixtures/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

rapidjson::Document RkUserTestEnv::json(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text.substr(0, 80);
    return d;
}
