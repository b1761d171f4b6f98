/*
 * Supplies the player-record tests with a small, complete set of data tables and a way to log in
 * without a server. The tables are XML texts, some fixed and some built in loops, written as
 * assets under the names the game loads. Login parses a JSON reply, saves it as the player file
 * and has the store bind that file, so tests work on a record made by the game's own code. The
 * tables have to be written before login, and the game clock can be fixed at any time.
 */
#include "tests/data/RkUserTestEnv.h"

#include "Classes/Utility/RkTimeSource.h"
#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkUserData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The worked sums in the tests rest on these figures: WEAPON_M1's hp 100, def 5, att 10, hit 3 and
// speed 0.5 all appear in expected stats. WEAPON_M1 is also the start of WEAPON_M10, so a lookup
// by prefix would mix the two up.
const char* kWeaponXml = R"(<root version="1">
<weapons>
  <item name="WEAPON_M1" type="1" hp="100" def="5" att="10" hit="3" speed="0.5" lock_id="1"/>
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

// Rows differ only in name, type and weapon. Each costs 7 people and brings one skill, SKILL_1;
// tests count on both when they create a squad. The medic row has an empty weapon name.
std::string soldierXml() {
    std::string rows;
    auto row = [&](const std::string& name, int type, const std::string& weapon) {
        rows +=
            "<item name=\"" + name + "\" type=\"" + std::to_string(type) + "\" weapon_name=\"" +
            weapon +
            "\" peoples=\"7\" ammos=\"3\" oil=\"6\" hp=\"100\" def=\"10\" speed=\"1.2\" att=\"30\" "
            "hit=\"60\" lock_id=\"11001\" icon=\"s.png\" ai_name=\"1\" merit=\"5\">"
            "<skills><item name=\"SKILL_1\" level=\"1\"/></skills></item>\n";
    };
    for (int i = 1; i <= 6; ++i) row("SOLDIER_TYPE_" + std::to_string(i), 11, "WEAPON_M1");
    row("SOLDIER_A", 11, "WEAPON_M1");
    row("SOLDIER_B", 10, "WEAPON_MG");
    row("SOLDIER_MEDIC", 16, "");
    return "<data version=\"1\"><soldiers>\n" + rows + "</soldiers></data>\n";
}

// Five heroes that differ only in name, SUPER_HERO_1001 to SUPER_HERO_1005, each costing one
// person and knowing one skill.
std::string superXml() {
    std::string rows;
    for (int i = 1001; i <= 1005; ++i) {
        rows +=
            "<item name=\"SUPER_HERO_" + std::to_string(i) +
            "\" type=\"1\" weapon_name=\"WEAPON_M1\" peoples=\"1\" oil=\"5\" hp=\"300\" def=\"10\" "
            "att=\"20\" hit=\"80\" lock_id=\"11101\"><skills><item name=\"SKILL_5\" "
            "level=\"1\"/></skills>"
            "</item>\n";
    }
    return "<data version=\"1\"><supers>\n" + rows +
           "</supers><att_level><item level=\"1\" value=\"100\"/><item level=\"2\" value=\"200\"/>"
           "</att_level></data>\n";
}

// Every building kind, max level 10, each level costing 5 people, 100
// ammunition and 150 oil over an hour, 100 money to finish at once; level 4
// unlocks module 7 alone and level 6 modules 8 and 9.
std::string buildingXml() {
    // The order matters: lock ids are handed out from 1 in this order, so
    // BUILDING_GUNNERY_AND_TANK gets 5, the id of the factory row in the module table.
    const char* names[] = {
        "BUILDING_HEADQUARTERS",     "BUILDING_SUPER", "BUILDING_SOLDIER",  "BUILDING_WEAPON",
        "BUILDING_GUNNERY_AND_TANK", "BUILDING_SKILL", "BUILDING_HOSPITAL", "BUILDING_HISTORY"};
    std::string text = "<data version=\"1\"><build>\n";
    int lock = 1;
    for (const char* name : names) {
        text += std::string("<item name=\"") + name + "\" max_level=\"10\" lock_id=\"" +
                std::to_string(lock++) + "\">";
        for (int level = 1; level <= 10; ++level) {
            // Three shapes of the list are covered: one id, two ids with a comma, and an empty
            // text on the other levels.
            const char* unlock = level == 4 ? "7" : (level == 6 ? "8,9" : "");
            // Level 9 has a lock of its own, 99, whose module row holds the text about the
            // campaign; the other levels use lock 1. Level 10 is the last and takes no time.
            text += "<item level=\"" + std::to_string(level) + "\" lock_id=\"" +
                    (level == 9 ? "99" : "1") +
                    "\" upgrade_peoples=\"5\" upgrade_ammos=\"100\" upgrade_oil=\"150\" "
                    "upgrade_time=\"" +
                    (level == 10 ? "0" : "3600") + "\" upspeed_money=\"100\" unlock_ids=\"" +
                    unlock + "\"/>";
        }
        text += "</item>\n";
    }
    return text + "</build></data>\n";
}

// Ids match the lock and unlock ids of the building table. Id 9, which level 6 unlocks, has no row
// here, so code that looks up its text must cope with finding none.
const char* kModuleXml = R"(<data version="1"><modules>
<item id="1" desc="Open" unlock_desc=""/>
<item id="2" desc="Heroes" unlock_desc=""/>
<item id="5" desc="Factory locked" unlock_desc="The factory is open"/>
<item id="7" desc="Seven locked" unlock_desc="Seven is open"/>
<item id="8" desc="Eight locked" unlock_desc="Eight is open"/>
<item id="99" desc="Finish the campaign first" unlock_desc="Level nine is open"/>
</modules></data>
)";

// SOLDIER_NONE has no row in the soldier table, and the tank list puts 9 before 3, so a reader can
// rely neither on every id being known nor on rising order.
const char* kLevelConfigXml = R"(<data version="1">
<levels_building_soldier>
  <item num="3"><item id="SOLDIER_A" num="2"/><item id="SOLDIER_B" num="1"/><item id="SOLDIER_NONE" num="1"/></item>
  <item num="4"><item id="SOLDIER_A" num="1"/></item>
</levels_building_soldier>
<levels_building_super><item num="5" count="6"/><item num="6" count="25"/></levels_building_super>
<levels_building_gunnery_and_tank><item num="9" count="12"/><item num="3" count="2"/></levels_building_gunnery_and_tank>
</data>
)";

// The user levels start at 0 and rise to 100, 300 and 40000; the sections a test does not need are
// present but empty.
const char* kMeritXml = R"(<data version="1"><merit/><levelUp/><superLevelUp/>
<user_level><item level="1" name="Private" value="0"/><item level="2" name="Corporal" value="100"/>
<item level="3" name="Sergeant" value="300"/><item level="4" name="Major" value="40000"/></user_level>
<suppress/></data>
)";

// The smallest useful tree: one group with two battles, and one instance.
const char* kBattleXml = R"(<data version="1"><battles>
<item name="GROUP_0"><item name="BATTLE_0_0"/><item name="BATTLE_0_1"/></item>
</battles><instances><item name="INSTANCES"><item name="INSTANCE_1"/></item></instances></data>
)";

}  // namespace

// Overwrites nothing shipped: the files go into this environment's own assets. Call it before
// login().
void RkUserTestEnv::writeTables() const {
    writeAsset("xml/weapon.xml", kWeaponXml);
    writeAsset("xml/soldier.xml", soldierXml());
    writeAsset("xml/super.xml", superXml());
    writeAsset("xml/buildingUpgrade.xml", buildingXml());
    writeAsset("xml/module.xml", kModuleXml);
    writeAsset("xml/userLevelConfig.xml", kLevelConfigXml);
    writeAsset("xml/merit.xml", kMeritXml);
    writeAsset("xml/battle.xml", kBattleXml);
}

// The ASSERT macros leave only this function when they fail. The caller runs on, so a test that
// needs the record should check its pointer or HasFatalFailure().
void RkUserTestEnv::login(const std::string& reply) const {
    rapidjson::Document d = json(reply);
    RkDownloadUserData download;
    download.parse(d);
    ASSERT_TRUE(download.save());
    ASSERT_NE(RkUserData::loadAfterLogin(), nullptr);
}

// Returns whatever the store holds, even after a login that failed.
RkUserData* RkUserTestEnv::loggedIn(const std::string& reply) const {
    writeTables();
    login(reply);
    return RkUserData::peekRkUserData();
}

// Built on the source directory, so tests find it from any working directory. A missing file gives
// an empty string, not an error.
std::string RkUserTestEnv::fixture(const std::string& name) {
    std::ifstream in(std::string(RK_SOURCE_DIR) + "/tests/data/fixtures/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A parse error marks the test as failed but still returns the document, so the caller must not
// rely on its members then.
rapidjson::Document RkUserTestEnv::json(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text.substr(0, 80);
    return d;
}

// The lambda keeps its own copy of the seconds, so it stays valid after this call. The time does
// not advance until the next call; the environment's destructor takes the source out again.
void RkUserTestEnv::setNow(long seconds) {
    RkTimeSource::set([seconds] { return static_cast<time_t>(seconds); });
}
