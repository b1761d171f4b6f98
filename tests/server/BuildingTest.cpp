/*
 * Exercises building upgrades, speed-ups, squad refills and hero heals against a running test
 * server loaded with the game's own tables. Tests send messages for one signed-in player and then
 * check the saved record, since the reply alone would not show what was kept. Time is the
 * fixture's _now, which tests move forward by hand: an upgrade stores its end time and completes
 * at a login once that time is reached, or at once through a paid speed-up. Refusals come back as
 * an inner code of 0 and must leave the record text unchanged.
 */
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "server/BuildingHandlers.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/server/ServerFixture.h"

namespace {

using player_record::UnitKind;

// The text goes through the JSON writer, so special characters in a name are escaped. The key is a
// parameter because heals send super_name where the other messages send name.
std::string nameMsg(const std::string& key, const std::string& name) {
    rapidjson::Document msg;
    msg.SetObject();
    json_text::setString(msg, key.c_str(), name, msg.GetAllocator());
    return json_text::write(msg);
}

// The default player on the sample tables: every building at level 1, three
// full squads and one hero at full HP (320 with its weapon), 500 money.
class BuildingTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        for (const char* file :
             {"buildingUpgrade.xml", "userLevelConfig.xml", "soldier.xml", "weapon.xml"}) {
            std::ifstream in(std::string(RK_RES_DIR) + "/xml/" + file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            writeDataFile(file, text.str());
        }
        _sign = signIn(kPlayer, "password1");
    }

    rapidjson::Document message(int type, const std::string& msg) {
        rapidjson::Document reply = send(kPlayer, _sign, type, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }
    void edit(const std::function<void(rapidjson::Document&)>& change) {
        editRecord(kPlayer, change);
    }
    int held(int type) { return player_record::resource(storedRecord(kPlayer), type).value_or(-1); }
    // The pointer leads into the caller's document, so it is good only while that document lives
    // and its buildings array is not changed. An unknown name gives null, so callers pass names
    // that exist.
    rapidjson::Value* building(rapidjson::Document& record, const std::string& name) {
        for (rapidjson::Value& entry : record["buildings"].GetArray())
            if (json_text::getString(entry, "name") == name) return &entry;
        return nullptr;
    }
    // The document is held in a local so that the entry stays valid until its text has been copied
    // out. Empty text means that no upgrade is running.
    std::string upgradeEnd(const std::string& name) {
        rapidjson::Document record = storedRecord(kPlayer);
        return json_text::getString(*building(record, name), "upgrade_over_datetime");
    }
    int level(const std::string& name) {
        return player_record::buildingLevel(storedRecord(kPlayer), name).value_or(-1);
    }
    void setUnit(UnitKind kind, const std::string& name, const char* key, int value) {
        edit([&](rapidjson::Document& record) {
            json_text::setInt(*player_record::findUnit(record, kind, name), key, value,
                              record.GetAllocator());
        });
    }

    static constexpr const char* kPlayer = "builder01";
    std::string _sign;
};

// The price is taken at the start: 10 people, 400 ammunition and 600 oil from 100, 3000 and 3000.
// The level stays 1 while the 240 seconds run; buying off the rest raises it, clears the stored
// end time and unlocks 15003 and 15008.
TEST_F(BuildingTest, AnUpgradePaysTheNextLevelAndASpeedUpFinishesItForMoney) {
    ASSERT_EQ(json_text::getInt(message(100001, nameMsg("name", "BUILDING_HEADQUARTERS")), "code"),
              1);
    EXPECT_EQ(held(13), 90);
    EXPECT_EQ(held(2), 2600);
    EXPECT_EQ(held(1), 2400);
    EXPECT_EQ(upgradeEnd("BUILDING_HEADQUARTERS"), building_rules::localText(_now + 240));
    EXPECT_EQ(level("BUILDING_HEADQUARTERS"), 1);

    // 100 of 240 seconds gone: ceil(20 / 240 x 140) = 12 money.
    _now += 100;
    rapidjson::Document result = message(100002, nameMsg("name", "BUILDING_HEADQUARTERS"));
    ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
    EXPECT_EQ(json_text::getInt(result, "money"), 488);
    EXPECT_EQ(held(3), 488);
    EXPECT_EQ(level("BUILDING_HEADQUARTERS"), 2);
    EXPECT_EQ(upgradeEnd("BUILDING_HEADQUARTERS"), "");
    EXPECT_TRUE(player_record::isUnlocked(storedRecord(kPlayer), 15003));
    EXPECT_TRUE(player_record::isUnlocked(storedRecord(kPlayer), 15008));
}

// The boundary is tested from both sides: at 239 seconds a login changes nothing, at 240 it
// completes the upgrade. Completion also adds a full Group 4 and must run only once, or the later
// login would add Group 5.
TEST_F(BuildingTest, ADueUpgradeCompletesAtTheNextLoginWithTheArmyCampsNewSquad) {
    message(100001, nameMsg("name", "BUILDING_SOLDIER"));
    _now += 239;
    loginUser(kPlayer, "password1");
    EXPECT_EQ(level("BUILDING_SOLDIER"), 1);
    _now += 1;
    rapidjson::Document login = loginUser(kPlayer, "password1");
    EXPECT_EQ(level("BUILDING_SOLDIER"), 2);
    // The login brings the completed record.
    const std::string sent = json_text::write(login["value"]);
    EXPECT_NE(sent.find("\"Group 4\""), std::string::npos);
    rapidjson::Document record = storedRecord(kPlayer);
    const rapidjson::Value* squad = player_record::findUnit(record, UnitKind::Squad, "Group 4");
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(json_text::getString(*squad, "title"), "SOLDIER_mg");
    EXPECT_EQ(json_text::getInt(*squad, "curr_peoples"), json_text::getInt(*squad, "peoples_max"));
    for (int id : {11002, 11007, 11012, 11017}) EXPECT_TRUE(player_record::isUnlocked(record, id));
    // A second login grants nothing more.
    loginUser(kPlayer, "password1");
    EXPECT_EQ(player_record::findUnit(storedRecord(kPlayer), UnitKind::Squad, "Group 5"), nullptr);
}

// The share of missing men scales each cost, and the result is floored. With 2 of 3 men the share
// as a float lies slightly under a third, so 30 becomes 9 and 3 becomes 0, where rounding to
// nearest would charge 10 and 1.
TEST_F(BuildingTest, ARefillChargesTheShoppingListScaledInSinglePrecision) {
    const struct {
        const char* squad;
        int men;
        int ammos;
        int people;
    } cases[] = {
        {"Group 3", 0, 30, 3},  // the whole list
        {"Group 3", 2, 9, 0},   // f = 0.33333331: 3 x f floors to 0
        {"Group 1", 2, 30, 3},  // 50 and 5 at 0.6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.squad) + " at " + std::to_string(c.men));
        setUnit(UnitKind::Squad, c.squad, "curr_peoples", c.men);
        // Costs are measured as a difference because the cases share one player, whose stock
        // shrinks from case to case.
        const int ammos = held(2), people = held(13);
        ASSERT_EQ(json_text::getInt(message(130004, nameMsg("name", c.squad)), "code"), 1);
        EXPECT_EQ(ammos - held(2), c.ammos);
        EXPECT_EQ(people - held(13), c.people);
        const rapidjson::Document record = storedRecord(kPlayer);
        const rapidjson::Value* squad = player_record::findUnit(record, UnitKind::Squad, c.squad);
        EXPECT_EQ(json_text::getInt(*squad, "curr_peoples"),
                  json_text::getInt(*squad, "peoples_max"));
    }
}

// Full HP is 320. At 295 the hero lacks 25, and 2.5 rounds up to 3; at 290 it lacks 30, exactly 3;
// at 319 it lacks a single point and still pays 1.
TEST_F(BuildingTest, AHealCostsTheMissingHpOverTenRoundedUp) {
    const struct {
        int hp;
        int price;
    } cases[] = {{295, 3}, {290, 3}, {319, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        setUnit(UnitKind::Hero, "Zhang", "hp", c.hp);
        const int money = held(3);
        rapidjson::Document result = message(130002, nameMsg("super_name", "Zhang"));
        ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
        EXPECT_EQ(money - held(3), c.price);
        EXPECT_EQ(json_text::getInt(result, "money"), held(3));
        const rapidjson::Document record = storedRecord(kPlayer);
        EXPECT_EQ(
            json_text::getInt(*player_record::findUnit(record, UnitKind::Hero, "Zhang"), "hp"),
            320);
    }
}

// Edits pile up through the table, so its order matters. The upgrade set running on BUILDING_SKILL
// by the third case is the one that the speed-up without money acts on, and the full-squad and
// full-HP cases stand before the edits that empty Group 2 and lower Zhang's HP. Some amounts fall
// short by one: 599 oil against 600, and 21 money against the 22 that healing 220 HP costs.
TEST_F(BuildingTest, ForgedRequestsAreRefusedAndLeaveTheRecordAsItWas) {
    const auto setInt = [](const char* key, int value) {
        // Captures by value, because the returned function runs after setInt has already returned.
        return [=](rapidjson::Document& record) {
            json_text::setInt(record, key, value, record.GetAllocator());
        };
    };
    const struct {
        const char* what;
        std::function<void(rapidjson::Document&)> setUp;
        int type;
        std::string msg;
    } cases[] = {
        {"unknown building", nullptr, 100001, nameMsg("name", "BUILDING_NOWHERE")},
        {"a prefix of a building's name", nullptr, 100001, nameMsg("name", "BUILDING_S")},
        {"an upgrade while one runs",
         [this](rapidjson::Document& record) {
             json_text::setString(*building(record, "BUILDING_SKILL"), "upgrade_over_datetime",
                                  building_rules::localText(_now + 50), record.GetAllocator());
         },
         100001, nameMsg("name", "BUILDING_SKILL")},
        {"an upgrade at the top level",
         [this](rapidjson::Document& record) {
             json_text::setInt(*building(record, "BUILDING_HISTORY"), "level", 5,
                               record.GetAllocator());
         },
         100001, nameMsg("name", "BUILDING_HISTORY")},
        // Level 2 of the weapons department needs module 15004.
        {"a locked level",
         [](rapidjson::Document& record) {
             rapidjson::Value& modules = record["moduels"];
             for (auto it = modules.Begin(); it != modules.End(); ++it) {
                 if (json_text::getInt(*it, "id") == 15004) {
                     // Erasing shifts the later elements, so the loop must stop here rather than
                     // go on with the old iterator.
                     modules.Erase(it);
                     break;
                 }
             }
         },
         100001, nameMsg("name", "BUILDING_WEAPON")},
        {"an unpaid upgrade", setInt("curr_oil", 599), 100001,
         nameMsg("name", "BUILDING_HEADQUARTERS")},
        {"a speed-up with none running", nullptr, 100002, nameMsg("name", "BUILDING_HOSPITAL")},
        {"a speed-up without the money", setInt("diamond", 0), 100002,
         nameMsg("name", "BUILDING_SKILL")},
        {"a refill of an unknown squad", nullptr, 130004, nameMsg("name", "Group 9")},
        {"a refill of a full squad", nullptr, 130004, nameMsg("name", "Group 2")},
        {"a refill without the costs",
         [](rapidjson::Document& record) {
             json_text::setInt(*player_record::findUnit(record, UnitKind::Squad, "Group 2"),
                               "curr_peoples", 0, record.GetAllocator());
             json_text::setInt(record, "curr_ammos", 49, record.GetAllocator());
         },
         130004, nameMsg("name", "Group 2")},
        {"a heal of an unknown hero", nullptr, 130002, nameMsg("super_name", "Nobody")},
        {"a heal of a hero at full HP", nullptr, 130002, nameMsg("super_name", "Zhang")},
        {"a heal without the money",
         [](rapidjson::Document& record) {
             json_text::setInt(*player_record::findUnit(record, UnitKind::Hero, "Zhang"), "hp", 100,
                               record.GetAllocator());
             json_text::setInt(record, "diamond", 21, record.GetAllocator());
         },
         130002, nameMsg("super_name", "Zhang")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp) edit(c.setUp);
        // Taken after the case's edit, so the comparison covers only what the request did.
        // Comparing the whole text also catches changes in fields that are not checked by name.
        const std::string before = storedRecordText(kPlayer);
        rapidjson::Document result = message(c.type, c.msg);
        EXPECT_EQ(json_text::getInt(result, "code"), 0);
        EXPECT_FALSE(json_text::getString(result, "msg").empty());
        EXPECT_EQ(storedRecordText(kPlayer), before);
    }
}

// In form text & ends a field and = splits its name from its value, so an unescaped name would
// arrive cut short. The squad is renamed first, which is why the second lookup uses the new name.
// Refilling from 2 to 5 men shows that the name arrived whole.
TEST_F(BuildingTest, ANameHoldingFormCharactersArrivesAsOneField) {
    edit([](rapidjson::Document& record) {
        json_text::setString(*player_record::findUnit(record, UnitKind::Squad, "Group 1"), "name",
                             "A&b=c", record.GetAllocator());
        json_text::setInt(*player_record::findUnit(record, UnitKind::Squad, "A&b=c"),
                          "curr_peoples", 2, record.GetAllocator());
    });
    ASSERT_EQ(json_text::getInt(message(130004, nameMsg("name", "A&b=c")), "code"), 1);
    const rapidjson::Document record = storedRecord(kPlayer);
    EXPECT_EQ(json_text::getInt(*player_record::findUnit(record, UnitKind::Squad, "A&b=c"),
                                "curr_peoples"),
              5);
}

}  // namespace
