/*
 * Plays battle and player-versus-player messages against a running test server: entering a battle
 * pays for it, and a later report settles it once. SetUp replaces three data tables with small
 * ones, signs one player in and gives it a tank, so the expected amounts follow from the tables
 * below. Tests send requests through message(), which returns the inner result, then read the
 * saved record to see that reply and stored state agree. A report counts only for a battle that
 * was entered, so entry has to come first. Refusals arrive as an inner code of 0 inside a
 * successful reply.
 */
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/server/ServerFixture.h"

namespace {

// BATTLE_LOCKED depends on id 13002, which the starting player lacks and which the third award of
// BATTLE_OPEN grants. BATTLE_COSTLY takes 2990 oil, payable from 3000 alone but not with a tank's
// 40 on top. Awards with equal min_num and max_num are fixed; the ammunition award, 10 to 20, is
// the one that varies.
const char kBattles[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<data version="1">
  <battles>
    <item name="GROUP_A" lock_id="13001" title="Chapter">
      <item name="BATTLE_OPEN" lock_id="13001" min_peoples="5" ammos="20" oil="30">
        <award>
          <item type="1" value="" min_num="200" max_num="200" head="" name=""/>
          <item type="7" value="WEAPON_thompson" min_num="5" max_num="5" head="" name=""/>
          <item type="15" value="13002" min_num="1" max_num="1" head="" name=""/>
          <item type="2" value="" min_num="10" max_num="20" head="" name=""/>
        </award>
      </item>
      <item name="BATTLE_LOCKED" lock_id="13002" min_peoples="1" ammos="1" oil="1"/>
      <item name="BATTLE_COSTLY" lock_id="13001" min_peoples="1" ammos="10" oil="2990"/>
    </item>
  </battles>
  <instances>
    <item name="GROUP_A" lock_id="13001" title="Instances">
      <item name="INSTANCE_A" lock_id="13001" min_peoples="1" ammos="5" oil="5"/>
    </item>
  </instances>
</data>)";

const char kTanks[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<data version="1"><weapons/><gunnerys/><tanks>
  <item name="TANK_sherman" type="402" oil="40" ammos="30" peoples="2"/>
</tanks></data>)";

const char kPvpMaps[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<data version="1"><pvp>
  <item name="PVP_MAP_01" lock_id="1"><award>
    <item type="3" value="" min_num="7" max_num="7" head="" name=""/>
  </award></item>
</pvp></data>)";

const char kOpenBattle[] =
    R"({"battle_group":"GROUP_A","battle_name":"BATTLE_OPEN","battle_type":"battles",)"
    R"("soldiers":"Group 1,Group 2,","supers":"Zhang,","tanks":[{"name":"TANK_sherman","count":1}]})";

// The names are pasted in without JSON escaping, so callers must pass text free of quotes and
// backslashes.
std::string resultOf(const std::string& group, const std::string& name, const std::string& kind,
                     int stars) {
    return R"({"battle_group":")" + group + R"(","battle_name":")" + name + R"(","battle_type":")" +
           kind + R"(","star":)" + std::to_string(stars) +
           R"(,"soldiers":[],"supers":[],"tanks":[]})";
}

std::string pvpResultOf(const std::string& userId, const std::string& rival, int stars) {
    return R"({"id":4,"user_id":")" + userId + R"(","map_id":1,"rival":")" + rival +
           R"(","outcome":)" + std::to_string(stars) + R"(,"integral":)" + std::to_string(stars) +
           R"(,"type":1})";
}

class BattleTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        writeDataFile("battle.xml", kBattles);
        writeDataFile("weapon.xml", kTanks);
        writeDataFile("pvpMap.xml", kPvpMaps);
        // Later requests are sent with this sign; a test that restarts the server has to replace
        // it after logging in again.
        _sign = signIn(kPlayer, "password1");
        // The starting player has no tank; this one is owned.
        edit([](rapidjson::Document& record) {
            rapidjson::Value tank(rapidjson::kObjectType);
            json_text::setString(tank, "name", "TANK_sherman", record.GetAllocator());
            json_text::setInt(tank, "count", 1, record.GetAllocator());
            json_text::setInt(tank, "type", 402, record.GetAllocator());
            record["weapons"].PushBack(tank, record.GetAllocator());
        });
    }

    // The result object inside a reply, which must itself succeed.
    rapidjson::Document message(int type, const std::string& msg) {
        // Two codes are in play. The outer one, checked here, must be 1 even when a rule turns the
        // player down; the inner one, left to the caller, tells accepted from refused. EXPECT is
        // used because ASSERT cannot leave a function that returns a value.
        rapidjson::Document reply = send(kPlayer, _sign, type, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        EXPECT_EQ(json_text::getInt(reply, "type"), type);
        return parseValueText(reply);
    }

    void edit(const std::function<void(rapidjson::Document&)>& change) {
        editRecord(kPlayer, change);
    }

    rapidjson::Document stored() { return storedRecord(kPlayer); }

    // The types read here are 1 for oil, 2 for ammunition and 3 for the pvp award. A resource
    // missing from the record reads as -1, which matches no expected amount.
    int held(int type) { return player_record::resource(stored(), type).value_or(-1); }

    static constexpr const char* kPlayer = "fighter01";
    std::string _sign;
};

TEST_F(BattleTest, EnteringPaysTheBattleAndTheLineUpAndAnswersTheNewTotals) {
    rapidjson::Document result = message(210001, kOpenBattle);
    ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
    // 3000 each at the start; the battle costs 20 ammunition and 30 oil, the
    // tank 30 and 40.
    EXPECT_EQ(json_text::getInt(result, "ammos"), 2950);
    EXPECT_EQ(json_text::getInt(result, "oil"), 2930);
    EXPECT_EQ(held(2), 2950);
    EXPECT_EQ(held(1), 2930);

    // The next login brings the paid record.
    rapidjson::Document login = loginUser(kPlayer, "password1");
    EXPECT_EQ(json_text::getInt(login["value"], "curr_ammos"), 2950);
    EXPECT_EQ(json_text::getInt(login["value"], "curr_oil"), 2930);
}

// Each case breaks one rule, so the refusal can be pinned on it. For oil the sum is 2990 for the
// battle plus 40 for the tank, 3030 against the 3000 held. Sending Zh shows that an owned hero
// must match by the whole name. Only the last case edits the record, so those before it run on the
// record as SetUp left it.
TEST_F(BattleTest, EnteringIsRefusedWithoutPayingWhenTheRulesAreNotMet) {
    const struct {
        const char* what;
        std::function<void(rapidjson::Document&)> setUp;
        std::string msg;
    } cases[] = {
        {"unknown battle", nullptr,
         R"({"battle_group":"GROUP_A","battle_name":"BATTLE_NONE","battle_type":"battles","soldiers":"Group 1,","supers":"","tanks":[]})"},
        {"unknown list", nullptr,
         R"({"battle_group":"GROUP_A","battle_name":"BATTLE_OPEN","battle_type":"other","soldiers":"Group 1,","supers":"","tanks":[]})"},
        {"locked battle", nullptr,
         R"({"battle_group":"GROUP_A","battle_name":"BATTLE_LOCKED","battle_type":"battles","soldiers":"Group 1,","supers":"","tanks":[]})"},
        {"squad not owned", nullptr,
         R"({"battle_group":"GROUP_A","battle_name":"BATTLE_OPEN","battle_type":"battles","soldiers":"Group 1,Group 9,","supers":"","tanks":[]})"},
        {"hero name only begins an owned one", nullptr,
         R"({"battle_group":"GROUP_A","battle_name":"BATTLE_OPEN","battle_type":"battles","soldiers":"Group 1,","supers":"Zh,","tanks":[]})"},
        {"more tanks than owned", nullptr,
         R"({"battle_group":"GROUP_A","battle_name":"BATTLE_OPEN","battle_type":"battles","soldiers":"Group 1,","supers":"","tanks":[{"name":"TANK_sherman","count":2}]})"},
        {"too few men", nullptr,
         R"({"battle_group":"GROUP_A","battle_name":"BATTLE_OPEN","battle_type":"battles","soldiers":"Group 3,","supers":"","tanks":[]})"},
        {"not enough oil", nullptr,
         R"({"battle_group":"GROUP_A","battle_name":"BATTLE_COSTLY","battle_type":"battles","soldiers":"Group 1,","supers":"","tanks":[{"name":"TANK_sherman","count":1}]})"},
        {"instance entries used up",
         [](rapidjson::Document& record) {
             player_record::setInstanceCount(record, "INSTANCE_A", 3);
         },
         R"({"battle_group":"GROUP_A","battle_name":"INSTANCE_A","battle_type":"instances","soldiers":"Group 1,","supers":"","tanks":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp) edit(c.setUp);
        rapidjson::Document result = message(210001, c.msg);
        // The fallback of -1 makes a reply without a code fail here instead of passing as a
        // refusal.
        EXPECT_EQ(json_text::getInt(result, "code", -1), 0);
        EXPECT_FALSE(json_text::getString(result, "msg").empty());
        EXPECT_EQ(held(1), 3000);
        EXPECT_EQ(held(2), 3000);
    }
    // Nothing was entered, so no result is taken.
    EXPECT_EQ(json_text::getInt(message(210002, resultOf("GROUP_A", "BATTLE_OPEN", "battles", 3)),
                                "code", -1),
              0);
}

// The count goes up on entering, not on winning: each visit is reported with 0 stars and still
// uses up one of the three entries. The fourth is refused without payment, which leaves 3000 - 15
// = 2985 ammunition.
TEST_F(BattleTest, EachInstanceEntryIsCountedUpToTheServerSetting) {
    const std::string enter =
        R"({"battle_group":"GROUP_A","battle_name":"INSTANCE_A","battle_type":"instances","soldiers":"Group 1,","supers":"","tanks":[]})";
    for (int entry = 1; entry <= 3; ++entry) {
        ASSERT_EQ(json_text::getInt(message(210001, enter), "code"), 1) << entry;
        EXPECT_EQ(player_record::instanceCount(stored(), "INSTANCE_A"), entry);
        ASSERT_EQ(json_text::getInt(
                      message(210002, resultOf("GROUP_A", "INSTANCE_A", "instances", 0)), "code"),
                  1);
    }
    EXPECT_EQ(json_text::getInt(message(210001, enter), "code", -1), 0);
    EXPECT_EQ(held(2), 3000 - 3 * 5);
}

// The awards come back in table order: oil at index 0, the weapon at 1, the unlocking of 13002 at
// 2 and ammunition at 3. The first is checked for both the amount granted and the range it came
// from.
TEST_F(BattleTest, AWonBattleIsAppliedOnceAndItsSecondReportRefused) {
    ASSERT_EQ(json_text::getInt(message(210001, kOpenBattle), "code"), 1);
    const std::string report = resultOf("GROUP_A", "BATTLE_OPEN", "battles", 2);
    rapidjson::Document result = message(210002, report);
    ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
    EXPECT_EQ(json_text::getInt(result, "addictionType"), 100);
    ASSERT_TRUE(result["awards"].IsArray());
    ASSERT_EQ(result["awards"].Size(), 4u);
    const rapidjson::Value& oil = result["awards"][0];
    EXPECT_EQ(json_text::getInt(oil, "type"), 1);
    EXPECT_EQ(json_text::getInt(oil, "num"), 200);
    EXPECT_EQ(json_text::getInt(oil, "min_num"), 200);
    EXPECT_EQ(json_text::getInt(oil, "max_num"), 200);
    EXPECT_EQ(json_text::getString(result["awards"][1], "value"), "WEAPON_thompson");
    // This amount may be anything from 10 to 20, so it is taken from the reply and the record must
    // have grown by the same number, for example 2950 + 14 = 2964.
    const int ammunition = json_text::getInt(result["awards"][3], "num");
    EXPECT_GE(ammunition, 10);
    EXPECT_LE(ammunition, 20);

    rapidjson::Document record = stored();
    EXPECT_EQ(held(1), 2930 + 200);
    EXPECT_EQ(held(2), 2950 + ammunition);
    EXPECT_EQ(player_record::findUnit(record, player_record::UnitKind::Squad, "Group 1") != nullptr,
              true);
    EXPECT_EQ(player_record::moduleState(record, 13002), 1);
    EXPECT_EQ(player_record::bestStars(record, "GROUP_A", "BATTLE_OPEN"), 2);
    // Summing over the entries of that name gives the same total whether the award raises an
    // existing count or adds a separate entry. The starting player holds 2 and the award brings 5.
    int thompsons = 0;
    for (const auto& weapon : record["weapons"].GetArray()) {
        if (json_text::getString(weapon, "name") == "WEAPON_thompson")
            thompsons += json_text::getInt(weapon, "count");
    }
    EXPECT_EQ(thompsons, 2 + 5);

    // The first report used up the entry, so an identical one finds nothing to settle. Unchanged
    // oil and ammunition show that the awards were not paid twice.
    rapidjson::Document again = message(210002, report);
    EXPECT_EQ(json_text::getInt(again, "code", -1), 0);
    EXPECT_FALSE(json_text::getString(again, "msg").empty());
    EXPECT_EQ(held(1), 2930 + 200);
    EXPECT_EQ(held(2), 2950 + ammunition);
}

// Wrong reports must leave the entered battle open: the loss reported at the end is still accepted
// after four refusals.
TEST_F(BattleTest, ALostBattleGrantsNothingAndAResultMustNameTheBattleEntered) {
    ASSERT_EQ(json_text::getInt(message(210001, kOpenBattle), "code"), 1);
    // Each of the three differs from the entered battle in one part, the name, the list or the
    // group, so all three parts have to match.
    for (const std::string& other : {resultOf("GROUP_A", "BATTLE_COSTLY", "battles", 3),
                                     resultOf("GROUP_A", "BATTLE_OPEN", "instances", 3),
                                     resultOf("GROUP_B", "BATTLE_OPEN", "battles", 3)}) {
        EXPECT_EQ(json_text::getInt(message(210002, other), "code", -1), 0) << other;
    }
    EXPECT_EQ(json_text::getInt(message(210002, resultOf("GROUP_A", "BATTLE_OPEN", "battles", 4)),
                                "code", -1),
              0);

    // Zero stars is a valid result with an empty award list: oil stays at the 2930 left after
    // paying, no stars are kept and 13002 remains locked.
    rapidjson::Document lost = message(210002, resultOf("GROUP_A", "BATTLE_OPEN", "battles", 0));
    ASSERT_EQ(json_text::getInt(lost, "code"), 1);
    EXPECT_EQ(lost["awards"].Size(), 0u);
    EXPECT_EQ(held(1), 2930);
    EXPECT_EQ(player_record::bestStars(stored(), "GROUP_A", "BATTLE_OPEN"), 0);
    EXPECT_EQ(player_record::moduleState(stored(), 13002), 0);
}

// The entry has to be kept where it survives the server stopping, since a report sent after the
// restart must still settle it.
TEST_F(BattleTest, TheBattleEnteredOutlivesARestart) {
    ASSERT_EQ(json_text::getInt(message(210001, kOpenBattle), "code"), 1);
    stopServer();
    startServer();
    _sign = json_text::getString(loginUser(kPlayer, "password1")["value"], "sign");
    EXPECT_EQ(json_text::getInt(message(210002, resultOf("GROUP_A", "BATTLE_OPEN", "battles", 1)),
                                "code"),
              1);
    EXPECT_EQ(player_record::bestStars(stored(), "GROUP_A", "BATTLE_OPEN"), 1);
}

// The second report against rival01 repeats the first exactly and is refused, so the 7 is added to
// the starting 500 only once.
TEST_F(BattleTest, APvpResultIsCountedOncePerSeasonMapAndRival) {
    rapidjson::Document won = message(300029, pvpResultOf(kPlayer, "rival01", 3));
    EXPECT_EQ(json_text::getInt(won, "code"), 1) << json_text::write(won);
    EXPECT_EQ(held(3), 500 + 7);

    EXPECT_EQ(json_text::getInt(message(300029, pvpResultOf(kPlayer, "rival01", 3)), "code", -1),
              0);
    EXPECT_EQ(held(3), 500 + 7);

    // A lost fight against another rival counts but grants nothing.
    EXPECT_EQ(json_text::getInt(message(300029, pvpResultOf(kPlayer, "rival02", 0)), "code"), 1);
    EXPECT_EQ(held(3), 500 + 7);

    // Each entry is wrong in one respect: another player's id, a map that is not in the table, an
    // empty rival, or an outcome sent as a string. The rival named is a fresh one, so a refusal
    // cannot come from the once-per-rival rule.
    for (
        const std::string& bad :
        {pvpResultOf("someone_else", "rival03", 3),
         std::string(
             R"({"id":4,"user_id":"fighter01","map_id":9,"rival":"rival03","outcome":3,"integral":3,"type":1})"),
         std::string(
             R"({"id":4,"user_id":"fighter01","map_id":1,"rival":"","outcome":3,"integral":3,"type":1})"),
         std::string(
             R"({"id":4,"user_id":"fighter01","map_id":1,"rival":"rival03","outcome":"3","integral":3,"type":1})")}) {
        EXPECT_EQ(json_text::getInt(message(300029, bad), "code", -1), 0) << bad;
    }
    EXPECT_EQ(held(3), 500 + 7);
}

// Runs on the game's own tables, written over the small ones while the server is up, and so ties
// the starting record to them: a higher price or a new lock in the first group can break it. No
// results are reported, so an entry has to be accepted while an earlier one is unsettled.
TEST_F(BattleTest, TheStartingPlayerCanEnterEveryBattleOfTheFirstChapter) {
    for (const char* file : {"battle.xml", "weapon.xml"}) {
        std::ifstream in(std::string(RK_RES_DIR) + "/xml/" + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        writeDataFile(file, text.str());
    }
    tinyxml2::XMLDocument sample;
    ASSERT_EQ(sample.LoadFile((std::string(RK_RES_DIR) + "/xml/battle.xml").c_str()),
              tinyxml2::XML_SUCCESS);
    // Costs add up over both lists because nothing is won between entries. With no tanks sent,
    // each entry takes just the battle's own price.
    int ammunition = 3000;
    int entered = 0;
    for (const char* list : {"battles", "instances"}) {
        const tinyxml2::XMLElement* group =
            sample.RootElement()->FirstChildElement(list)->FirstChildElement();
        ASSERT_NE(group, nullptr) << list;
        for (const tinyxml2::XMLElement* battle = group->FirstChildElement("item"); battle;
             battle = battle->NextSiblingElement("item")) {
            const std::string name = battle->Attribute("name");
            rapidjson::Document result = message(
                210001,
                R"({"battle_group":")" + std::string(group->Attribute("name")) +
                    R"(","battle_name":")" + name + R"(","battle_type":")" + list +
                    R"(","soldiers":"Group 1,Group 2,Group 3,","supers":"Zhang,","tanks":[]})");
            ASSERT_EQ(json_text::getInt(result, "code"), 1)
                << name << " " << json_text::write(result);
            ammunition -= battle->IntAttribute("ammos");
            EXPECT_EQ(json_text::getInt(result, "ammos"), ammunition) << name;
            ++entered;
        }
    }
    // Without this, lists holding no battles would pass with nothing entered.
    EXPECT_GE(entered, 2);
}

}  // namespace
