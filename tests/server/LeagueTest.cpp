#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "server/JsonText.h"
#include "server/LeagueStore.h"
#include "tests/server/ServerFixture.h"

// The league messages over the shipped league fixture (16 stand-ins in the
// Northern Front, 3 in the Southern) and the sample PVP maps.
namespace {

const char kPlayer[] = "league01";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LeagueTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        writeDataFile("pvpMap.xml", readFile(std::string(RK_RES_DIR) + "/xml/pvpMap.xml"));
        _sign = signIn(kPlayer, "password1");
    }

    rapidjson::Document message(int type, const std::string& msg,
                                const std::string& who = kPlayer) {
        rapidjson::Document reply = send(who, who == kPlayer ? _sign : _otherSign, type, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }
    static std::vector<std::string> ids(const rapidjson::Value& value, const char* list) {
        std::vector<std::string> out;
        for (const rapidjson::Value& entry : value[list].GetArray())
            out.push_back(entry["user_id"].GetString());
        return out;
    }
    // Gives a player a saved layout on map 1 (as the layout save keeps it).
    void saveLayout(const std::string& id) {
        _server->withAccount(id, [](PlayerAccount& account) {
            account.battleState.SetObject();
            rapidjson::Document layout;
            json_text::parse(R"({"pvpLayouts":{"1":{"lstCombat":[{"type":4,)"
                             R"("coordinates":"1800,1000","fighters_id":""}],)"
                             R"("soldiersARR":[],"supersARR":[]}}})",
                             layout);
            account.battleState.CopyFrom(layout, account.battleState.GetAllocator());
            return true;
        });
    }

    std::string _sign;
    std::string _otherSign;
};

TEST_F(LeagueTest, SeasonsAndZonesComeFromTheFixture) {
    rapidjson::Document seasons = message(300006, "{}");
    ASSERT_TRUE(seasons["pagingLegion"].IsArray());
    ASSERT_EQ(seasons["pagingLegion"].Size(), 2u);
    EXPECT_EQ(seasons["pagingLegion"][0]["season_id"].GetInt(), 3);
    EXPECT_STREQ(seasons["pagingLegion"][0]["seasonName"].GetString(), "Spring Campaign");
    rapidjson::Document zones = message(300008, "{}");
    ASSERT_EQ(zones["allGuild"].Size(), 2u);
    EXPECT_EQ(zones["allGuild"][0]["id"].GetInt(), 1);
    EXPECT_STREQ(zones["allGuild"][1]["name"].GetString(), "Southern Front");
}

TEST_F(LeagueTest, AZoneRanksItsStandInsAndThePlayersWithALayoutBesideThem) {
    rapidjson::Document north = message(300009, R"({"season_id":0,"guild_id":1})");
    // A player without a layout has no place and stands below everyone.
    EXPECT_EQ(north["giveLstConSmall"].Size(), 0u);
    ASSERT_EQ(north["giveLstConBig"].Size(), 16u);
    EXPECT_EQ(ids(north, "giveLstConBig").front(), "rival_falcon");
    EXPECT_STREQ(north["giveLstConBig"][0]["legionName"].GetString(), "Iron Wolves");
    EXPECT_STREQ(north["giveLstConBig"][0]["icon"].GetString(), "image/jt_logo/1.png");
    EXPECT_EQ(message(300009, R"({"season_id":0,"guild_id":2})")["giveLstConBig"].Size(), 3u);

    // With a saved layout the player takes the place after the stand-ins;
    // another player with one comes after it and is listed below it, with
    // its head picture, while the player is never in its own lists.
    saveLayout(kPlayer);
    _otherSign = signIn("league02", "password1");
    saveLayout("league02");
    rapidjson::Document again = message(300009, R"({"season_id":0,"guild_id":1})");
    EXPECT_EQ(again["giveLstConBig"].Size(), 16u);
    ASSERT_EQ(ids(again, "giveLstConSmall"), std::vector<std::string>{"league02"});
    EXPECT_EQ(again["giveLstConSmall"][0]["ranking"].GetInt(), 21);
    EXPECT_TRUE(again["giveLstConSmall"][0].HasMember("peopleIcon"));
    EXPECT_FALSE(again["giveLstConBig"][0].HasMember("peopleIcon"));

    // The season's ranking holds every zone, and carries no head pictures.
    rapidjson::Document season = message(300007, R"({"season_id":3})", "league02");
    EXPECT_EQ(season["giveLstConBig"].Size(), 20u);  // 19 stand-ins and league01
    EXPECT_EQ(season["giveLstConSmall"].Size(), 0u);
    EXPECT_FALSE(season["giveLstConBig"][0].HasMember("peopleIcon"));
}

TEST_F(LeagueTest, MapsRecordsAndLayoutsOfOpponents) {
    rapidjson::Document maps = message(300011, R"({"user_id":"rival_falcon"})");
    ASSERT_EQ(maps["map_id"].Size(), 2u);
    EXPECT_EQ(maps["map_id"][0].GetInt(), 1);
    // Ibex keeps a layout on the first map only.
    EXPECT_EQ(message(300011, R"({"user_id":"rival_ibex"})")["map_id"].Size(), 1u);

    // The stand-in's layout is the shipped defensive layout fixture.
    rapidjson::Document layout = message(230002, R"({"youUser_id":"rival_falcon","map_id":1})");
    rapidjson::Document fixture;
    ASSERT_TRUE(json_text::parse(
        readFile(std::string(RK_SERVER_FIXTURES) + "/pvp_defence_layout.json"), fixture));
    EXPECT_EQ(json_text::write(layout["lstCombat"]), json_text::write(fixture["lstCombat"]));
    EXPECT_EQ(json_text::write(layout["supersARR"]), json_text::write(fixture["supersARR"]));

    // The player's own map without a layout gives empty lists.
    rapidjson::Document own =
        message(230002, std::string(R"({"youUser_id":")") + kPlayer + R"(","map_id":2})");
    EXPECT_EQ(own["lstCombat"].Size(), 0u);
    EXPECT_EQ(own["soldiersARR"].Size(), 0u);

    // Wins and losses on a map are the player's own, counted from the PVP
    // results.
    rapidjson::Document none = message(300012, R"({"season_id":0,"map_id":1,"type":1})");
    EXPECT_EQ(none["win"].GetInt(), 0);
    EXPECT_EQ(none["lose"].GetInt(), 0);
    for (
        const char* result :
        {R"({"id":3,"user_id":"league01","map_id":1,"rival":"rival_falcon","outcome":2,"integral":2,"type":1})",
         R"({"id":3,"user_id":"league01","map_id":1,"rival":"rival_kite","outcome":0,"integral":0,"type":1})",
         R"({"id":3,"user_id":"league01","map_id":1,"rival":"rival_lynx","outcome":1,"integral":1,"type":1})"}) {
        message(300029, result);
    }
    rapidjson::Document counted = message(300012, R"({"season_id":0,"map_id":1,"type":1})");
    EXPECT_EQ(counted["map_id"].GetInt(), 1);
    EXPECT_EQ(counted["win"].GetInt(), 2);
    EXPECT_EQ(counted["lose"].GetInt(), 1);
    EXPECT_EQ(message(300012, R"({"season_id":0,"map_id":2,"type":1})")["win"].GetInt(), 0);
    // The same counts for every map fought on at once.
    EXPECT_EQ(json_text::write(message(300041, "{}")["lstAllRecord"]),
              R"([{"map_id":1,"win":2,"lose":1}])");
}

TEST_F(LeagueTest, LegionPostsOfAnyKnownPlayer) {
    // The sample legion's leader and a member are stand-ins of the legions.
    EXPECT_EQ(message(300030, R"({"user_id":"wolf_chief"})")["position"].GetInt(), 5);
    EXPECT_EQ(message(300030, R"({"user_id":"wolf_scout"})")["position"].GetInt(), 1);
    EXPECT_EQ(
        message(300030, std::string(R"({"user_id":")") + kPlayer + "\"}")["position"].GetInt(), 0);
}

TEST_F(LeagueTest, RefusalsNameWhatIsUnknown) {
    const struct {
        int type;
        const char* msg;
    } cases[] = {
        {300007, R"({"season_id":99})"},
        {300007, R"({})"},
        {300009, R"({"season_id":0,"guild_id":9})"},
        {300009, R"({"season_id":0,"guild_id":"1"})"},
        {300011, R"({"user_id":"nobody"})"},
        {300012, R"({"season_id":0,"map_id":7,"type":1})"},
        {230002, R"({"youUser_id":"rival_falcon","map_id":7})"},
        {230002, R"({"youUser_id":"nobody","map_id":1})"},
        // Ibex keeps no layout on the second map.
        {230002, R"({"youUser_id":"rival_ibex","map_id":2})"},
        // A real player without a layout there.
        {230002, R"({"youUser_id":"league02","map_id":1})"},
        {300030, R"({"user_id":"nobody"})"},
        {300030, R"({})"},
    };
    signIn("league02", "password1");
    for (const auto& c : cases) {
        rapidjson::Document value = message(c.type, c.msg);
        EXPECT_EQ(json_text::getInt(value, "code", -1), 0) << c.type << " " << c.msg;
        EXPECT_FALSE(json_text::getString(value, "msg").empty()) << c.type << " " << c.msg;
    }
}

TEST_F(LeagueTest, AnUnusableFixtureRefusesTheLeagueAndNothingElse) {
    const std::string broken = _root.path() + "league.json";
    std::ofstream(broken, std::ios::binary)
        << R"({"seasons":[],"zones":[],"layouts":{},"opponents":[{"user_id":"x","layouts":{"1":"gone"}}]})";
    restartServer([&](GameServerOptions& options) { options.leagueFixturePath = broken; });
    rapidjson::Document login = loginUser(kPlayer, "password1");
    _sign = json_text::getString(login["value"], "sign");
    for (int type : {300006, 300008, 300011}) {
        EXPECT_EQ(json_text::getInt(message(type, R"({"user_id":"x"})"), "code", -1), 0) << type;
    }
    EXPECT_EQ(json_text::getInt(message(300012, R"({"season_id":0,"map_id":1,"type":1})"), "code"),
              1);
}

}  // namespace
