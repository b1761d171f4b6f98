/*
 * Saves player layouts with message 230001, reads them back with 230002 and checks the stored
 * text, the hero's list of maps and the refusals. SetUp copies the sample map table into the
 * server's data directory and signs one player in; the helpers then send messages under that sign
 * and strip the replies down to what is compared.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

// The player's layout saves (230001) over the sample PVP maps (map 1: two
// forts, three mines, one flag, 2048 by 2048) and the default player
// record (the hero Zhang, id 1, and the squads "Group 1" to "Group 3").
namespace {

const char kPlayer[] = "layout01";

class LayoutSaveTest : public ServerFixture {
protected:
    void SetUp() override {
        // The base class comes first, since the data file and the sign-in need the fixture it
        // prepares.
        ServerFixture::SetUp();
        std::ifstream in(std::string(RK_RES_DIR) + "/xml/pvpMap.xml", std::ios::binary);
        std::stringstream maps;
        maps << in.rdbuf();
        writeDataFile("pvpMap.xml", maps.str());
        _sign = signIn(kPlayer, "password1");
    }
    // Returns the inner document held as text in the reply's value. The outer code must be 1 even
    // for a refused save; the refusal itself is code 0 inside.
    rapidjson::Document message(int type, const std::string& msg) {
        rapidjson::Document reply = send(kPlayer, _sign, type, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }
    std::string ownLayout(int mapId) {
        rapidjson::Document value =
            message(230002, std::string(R"({"youUser_id":")") + kPlayer + R"(","map_id":)" +
                                std::to_string(mapId) + "}");
        // Without the status fields the rest can be compared as exact JSON text, which also fixes
        // the order of the members.
        value.RemoveMember("code");
        value.RemoveMember("msg");
        return json_text::write(value);
    }
    // Reads the first hero of the stored record, so it shows what was kept and not what a reply
    // claims.
    std::string heroMaps() {
        rapidjson::Document record = storedRecord(kPlayer);
        return json_text::write(record["superHeros"][0]["smdList"]);
    }

    std::string _sign;
};

const char kGoodSave[] =
    R"({"battle_id":1,"soldiers":[{"point":"300,400","name":"Group 1"}],"remove_supers":[],)"
    R"("supers":[{"point":"500,600","id":1,"name":"Zhang"}],"tanks":[],)"
    R"("bunker":[{"point":"700,800","name":"3"}],"mines":[{"point":"900,1000","name":""}],)"
    R"("flags":[{"point":"1100,1200","name":""}]})";

TEST_F(LayoutSaveTest, AGoodSaveIsKeptInTheLayoutFormAndMarksThePlacedHeroes) {
    EXPECT_EQ(ownLayout(1), R"({"lstCombat":[],"soldiersARR":[],"supersARR":[]})");
    EXPECT_EQ(message(230001, kGoodSave)["code"].GetInt(), 1);
    // The entries come out by type number, not in the order sent: the mine (2) precedes the fort
    // (3) though the save lists "bunker" first. The squad name "Group 1" becomes its id "1", the
    // fort keeps its name "3" as fighters_id, and the mine and the flag have an empty one.
    EXPECT_EQ(
        ownLayout(1),
        R"({"lstCombat":[)"
        R"({"type":0,"coordinates":"300,400","fighters_id":"1"},)"
        R"({"type":1,"coordinates":"500,600","fighters_id":"1"},)"
        R"({"type":2,"coordinates":"900,1000","fighters_id":""},)"
        R"({"type":3,"coordinates":"700,800","fighters_id":"3"},)"
        R"({"type":4,"coordinates":"1100,1200","fighters_id":""}],)"
        R"("soldiersARR":[{"Soldier":{"id":1,"name":"Group 1","title":"SOLDIER_assault",)"
        R"("weapon_name":"WEAPON_garand","level":1,"curr_peoples":5},)"
        R"("listSoldSkill":[{"name":"SKILL_02","level":1},{"name":"SKILL_24","level":1}]}],)"
        R"("supersARR":[{"super":{"id":1,"name":"Zhang","title":"SUPER_zhang_1001",)"
        R"("weapon_name":"WEAPON_thompson","level":1},)"
        R"("listSuperSkill":[{"name":"SKILL_05","level":1},{"name":"SKILL_12","level":1}]}]})");
    // The other map keeps none; the hero (who starts with maps 1 and 2)
    // stands on map 1 once.
    EXPECT_EQ(ownLayout(2), R"({"lstCombat":[],"soldiersARR":[],"supersARR":[]})");
    EXPECT_EQ(heroMaps(), R"([{"mapId":1},{"mapId":2}])");
    EXPECT_EQ(message(230001, kGoodSave)["code"].GetInt(), 1);
    EXPECT_EQ(heroMaps(), R"([{"mapId":1},{"mapId":2}])");

    // Taken out again, the hero loses the map.
    EXPECT_EQ(message(230001, R"({"battle_id":1,"remove_supers":[{"id":1}],)"
                              R"("flags":[{"point":"10,10","name":""}]})")["code"]
                  .GetInt(),
              1);
    // The hero loses map 1 through remove_supers. The save also replaces the whole layout, and
    // lists left out of it count as empty, so only the flag at 10,10 remains below.
    EXPECT_EQ(heroMaps(), R"([{"mapId":2}])");
    EXPECT_EQ(ownLayout(1), R"({"lstCombat":[{"type":4,"coordinates":"10,10","fighters_id":""}],)"
                            R"("soldiersARR":[],"supersARR":[]})");
}

TEST_F(LayoutSaveTest, ARefusedSaveSaysWhyAndKeepsTheStoredLayout) {
    ASSERT_EQ(message(230001, kGoodSave)["code"].GetInt(), 1);
    const std::string kept = ownLayout(1);
    // The map demands one flag, so most rows carry a valid one; otherwise the flag count could
    // refuse them before the rule under test.
    const std::string flag = R"("flags":[{"point":"1,1","name":""}])";
    // Several rows sit just past a limit. "Group" is only the beginning of "Group 1" and must not
    // match it; id 1 with the name "Li" shows that a hero's id and name both have to fit; 2049 is
    // one past the map's edge of 2048; three forts exceed the two allowed.
    const struct {
        std::string msg;
        std::string refusal;
    } cases[] = {
        {R"({"battle_id":9,)" + flag + "}", "unknown map"},
        {R"({"battle_id":1,"soldiers":[{"point":"1,1","name":"Group 9"}],)" + flag + "}",
         "not your unit"},
        {R"({"battle_id":1,"soldiers":[{"point":"1,1","name":"Group"}],)" + flag + "}",
         "not your unit"},
        {R"({"battle_id":1,"supers":[{"point":"1,1","id":1,"name":"Li"}],)" + flag + "}",
         "not your unit"},
        {R"({"battle_id":1,"tanks":[{"point":"1,1","name":"TANK_none"}],)" + flag + "}",
         "not your unit"},
        {R"({"battle_id":1,"soldiers":[{"point":"1,1","name":"Group 1"},)"
         R"({"point":"2,2","name":"Group 1"}],)" +
             flag + "}",
         "a unit is placed twice"},
        {R"({"battle_id":1,"soldiers":[{"point":"2049,1","name":"Group 1"}],)" + flag + "}",
         "point outside the map"},
        {R"({"battle_id":1,"mines":[{"point":"5,-1","name":""}],)" + flag + "}",
         "point outside the map"},
        {R"({"battle_id":1,"mines":[{"point":"12.7,3.2","name":""}],)" + flag + "}",
         "malformed point"},
        {R"({"battle_id":1,"bunker":[{"point":"1,1","name":"1"},{"point":"2,2","name":"2"},)"
         R"({"point":"3,3","name":"3"}],)" +
             flag + "}",
         "too many forts"},
        {R"({"battle_id":1,"bunker":[{"point":"1,1","name":"7"}],)" + flag + "}",
         "a fort faces 1 to 4"},
        {R"({"battle_id":1,"mines":[{"point":"1,1","name":""},{"point":"2,2","name":""},)"
         R"({"point":"3,3","name":""},{"point":"4,4","name":""}],)" +
             flag + "}",
         "too many mines"},
        {R"({"battle_id":1,"flags":[]})", "the flags must number 1"},
        {R"({"battle_id":1,"soldiers":"Group 1",)" + flag + "}", "\"soldiers\" is not a list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        rapidjson::Document refused = message(230001, c.msg);
        EXPECT_EQ(refused["code"].GetInt(), 0);
        EXPECT_EQ(json_text::getString(refused, "msg"), c.refusal);
        // Compared after every row, so a refused save may not write even part of its layout.
        EXPECT_EQ(ownLayout(1), kept);
    }
    EXPECT_EQ(heroMaps(), R"([{"mapId":1},{"mapId":2}])");
}

}  // namespace
