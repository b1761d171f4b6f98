/*
 * Checks tank production, message 120004, against a running test server. Small tables set a crew
 * of 4 per tank and a cap of two tanks at factory level 1, and SetUp raises the module of one tank
 * far enough to build it and that of the other only to 1. A production is paid in people and adds
 * to the weapons list of the saved record. Refused ones must leave the record text unchanged.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/server/ServerFixture.h"

namespace {

// TANK_sherman_long stands before TANK_sherman, so a lookup by prefix would pick the wrong row,
// with type 403 and a module not yet obtained. The gun is there to show that a name from the
// gunnerys list is not accepted as a tank.
const char kWeapons[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<data version="1"><weapons/><gunnerys>
  <item name="GUNNERY_M2" lock_id="12101" type="301" peoples="3" time="600"/>
</gunnerys><tanks>
  <item name="TANK_sherman_long" lock_id="12203" type="403" peoples="4" time="600"/>
  <item name="TANK_sherman" lock_id="12202" type="402" peoples="4" time="600"/>
</tanks></data>)";

const char kLevels[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<data version="1"><levels_building_gunnery_and_tank>
  <item num="1" count="2"/>
  <item num="2" count="4"/>
</levels_building_gunnery_and_tank></data>)";

std::string production(const std::string& name, int count) {
    return R"({"name":")" + name + R"(","count":)" + std::to_string(count) + R"(,"type":1})";
}

class FactoryTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        writeDataFile("weapon.xml", kWeapons);
        writeDataFile("userLevelConfig.xml", kLevels);
        _sign = signIn(kPlayer, "password1");
        // State 2 is enough for production; 12203 stays at 1 to serve as the model not obtained.
        edit([](rapidjson::Document& record) {
            player_record::raiseModuleState(record, 12202, 2);
            player_record::raiseModuleState(record, 12203, 1);
        });
    }

    rapidjson::Document message(const std::string& msg) {
        rapidjson::Document reply = send(kPlayer, _sign, 120004, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }

    void edit(const std::function<void(rapidjson::Document&)>& change) {
        editRecord(kPlayer, change);
    }
    std::string storedText() { return storedRecordText(kPlayer); }

    static constexpr const char* kPlayer = "maker01";
    std::string _sign;
};

// A crew of 4 from 100 people leaves 96. Searching the raw text also pins the key order name,
// count, type, which a check on parsed fields would miss. The second tank brings the total to two,
// so reaching the cap is allowed and only passing it is refused.
TEST_F(FactoryTest, ATankIsMadeForItsCrewAndKeptInTheRecord) {
    rapidjson::Document result = message(production("TANK_sherman", 1));
    ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
    EXPECT_EQ(json_text::getString(result, "name"), "TANK_sherman");
    EXPECT_EQ(json_text::getInt(result, "count"), 1);
    rapidjson::Document record;
    record.Parse(storedText().c_str());
    EXPECT_EQ(player_record::tankCount(record, "TANK_sherman"), 1);
    EXPECT_EQ(player_record::resource(record, 13).value_or(-1), 96);
    EXPECT_NE(storedText().find(R"({"name":"TANK_sherman","count":1,"type":402})"),
              std::string::npos);
    // A second one raises the count.
    message(production("TANK_sherman", 1));
    record.Parse(storedText().c_str());
    EXPECT_EQ(player_record::tankCount(record, "TANK_sherman"), 2);
    // The next login brings them.
    rapidjson::Document login = loginUser(kPlayer, "password1");
    EXPECT_NE(
        json_text::write(login["value"]).find(R"({"name":"TANK_sherman","count":2,"type":402})"),
        std::string::npos);
}

// The cases share one record, so edits carry over: people are cut to 3, one below the crew of 4,
// and then set back to 100 so that only the cap can refuse the last request. The two tanks added
// there are of another model, which shows that the cap counts the models together.
TEST_F(FactoryTest, ForgedProductionsAreRefusedAndLeaveTheRecordAsItWas) {
    const struct {
        const char* what;
        std::function<void(rapidjson::Document&)> setUp;
        std::string msg;
    } cases[] = {
        {"a count of 2", nullptr, production("TANK_sherman", 2)},
        {"a count of 0", nullptr, production("TANK_sherman", 0)},
        {"an unknown tank", nullptr, production("TANK_tiger", 1)},
        {"a prefix of a tank's name", nullptr, production("TANK_sher", 1)},
        {"a gun", nullptr, production("GUNNERY_M2", 1)},
        {"a model not obtained", nullptr, production("TANK_sherman_long", 1)},
        {"too few people",
         [](rapidjson::Document& record) {
             json_text::setInt(record, "curr_peoples", 3, record.GetAllocator());
         },
         production("TANK_sherman", 1)},
        {"the cap reached",
         [](rapidjson::Document& record) {
             // A level-1 factory holds two.
             json_text::setInt(record, "curr_peoples", 100, record.GetAllocator());
             rapidjson::Value tanks(rapidjson::kObjectType);
             json_text::setString(tanks, "name", "TANK_pershing", record.GetAllocator());
             json_text::setInt(tanks, "count", 2, record.GetAllocator());
             json_text::setInt(tanks, "type", 401, record.GetAllocator());
             record["weapons"].PushBack(tanks, record.GetAllocator());
         },
         production("TANK_sherman", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp) edit(c.setUp);
        // Read after the case's own edit, so the comparison shows only what the request changed.
        const std::string before = storedText();
        rapidjson::Document result = message(c.msg);
        EXPECT_EQ(json_text::getInt(result, "code"), 0);
        EXPECT_FALSE(json_text::getString(result, "msg").empty());
        EXPECT_EQ(storedText(), before);
    }
}

}  // namespace
