/*
 * Sends the server the ids of finished tutorial steps and scenes as request 150003 and checks
 * which rows end up in the player's record. The fixture writes a small induction.xml and signs one
 * player in; message() sends a request and unpacks the inner answer, which the tests then set
 * against the stored record. A refused id must give code 0, a text for the player and an unchanged
 * record. The last test goes another way: it restarts the server with different templates and
 * tutorial switches and looks at the settings a newly registered player gets.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/server/ServerFixture.h"

namespace {

// Two steps, 3 and 7, and one scene, 101. The id 9 belongs to a condition nested inside step 7, so
// a lookup that took every id attribute in the file would accept it; the refusal test sends 9 for
// that reason.
const char kInductions[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<data version="1">
  <inductions>
    <item id="3"><unlock type="2"/><do type="1"/></item>
    <item id="7"><unlock type="3"><unlock id="9" type="1"/></unlock><do type="1"/></item>
  </inductions>
  <scenarios>
    <item id="101" can_repeat="0"><unlock type="2"/><do type="1"/></item>
  </scenarios>
</data>)";

std::string stepOf(const std::string& lockId) {
    return "{\"lock_id\":" + lockId + "}";
}

class TutorialTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        writeDataFile("induction.xml", kInductions);
        _sign = signIn(kPlayer, "password1");
    }

    // Two codes are in play. The outer one must be 1 even when the step is refused; the inner one,
    // in the document parsed from the reply's value, tells whether the step was taken.
    rapidjson::Document message(const std::string& msg) {
        rapidjson::Document reply = send(kPlayer, _sign, 150003, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }

    // The "inductions" rows as JSON text.
    static std::string stepsOf(const rapidjson::Value& record) {
        // A record without the member gives an empty text, which is not the same as the "[]" of an
        // empty list.
        auto it = record.FindMember("inductions");
        return it == record.MemberEnd() ? "" : json_text::write(it->value);
    }

    static constexpr const char* kPlayer = "learner01";
    std::string _sign;
};

TEST_F(TutorialTest, DoneStepsAndScenesAreKeptOnceAndComeBackWithTheNextLogin) {
    rapidjson::Document first = message(stepOf("3"));
    EXPECT_EQ(json_text::getInt(first, "code"), 1) << json_text::write(first);
    EXPECT_EQ(json_text::getInt(first, "lock_id"), 3);
    EXPECT_EQ(json_text::getInt(message(stepOf("101")), "code"), 1);
    // Steps and scenes share one list, in the order they were reported.
    EXPECT_EQ(stepsOf(storedRecord(kPlayer)),
              R"([{"lock_id":3,"state":1},{"lock_id":101,"state":1}])");

    // A resend after a reconnection is answered and changes nothing.
    const std::string before = storedRecordText(kPlayer);
    EXPECT_EQ(json_text::getInt(message(stepOf("3")), "code"), 1);
    EXPECT_EQ(storedRecordText(kPlayer), before);

    // A row the game left at state 0 is raised, not doubled.
    editRecord(kPlayer,
               [](rapidjson::Document& record) { record["inductions"][0]["state"].SetInt(0); });
    EXPECT_EQ(json_text::getInt(message(stepOf("3")), "code"), 1);
    EXPECT_EQ(stepsOf(storedRecord(kPlayer)),
              R"([{"lock_id":3,"state":1},{"lock_id":101,"state":1}])");

    // A login answers with the record under "value", so the rows are read from the reply here and
    // not from storage.
    rapidjson::Document login = loginUser(kPlayer, "password1");
    ASSERT_EQ(json_text::getInt(login, "code"), 1) << json_text::write(login);
    EXPECT_EQ(stepsOf(login["value"]), R"([{"lock_id":3,"state":1},{"lock_id":101,"state":1}])");
}

TEST_F(TutorialTest, IdsThatAreNoStepOrSceneOfTheDataAreRefused) {
    // 4294967299 is 2^32 + 3: cut down to 32 bits it would turn into 3, a valid step, so the range
    // has to be checked before the number is narrowed.
    const struct {
        const char* what;
        std::string msg;
    } cases[] = {
        {"no lock_id", "{}"},
        {"zero", stepOf("0")},
        {"negative", stepOf("-3")},
        {"a text", stepOf("\"3\"")},
        {"a fraction", stepOf("3.5")},
        {"beyond an int", stepOf("4294967299")},
        {"no step of the file", stepOf("4")},
        {"the id of a condition inside a step", stepOf("9")},
    };
    // Taken once ahead of the loop, because no case may change the record and so the same text
    // holds for the whole run.
    const std::string before = storedRecordText(kPlayer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rapidjson::Document result = message(c.msg);
        EXPECT_EQ(json_text::getInt(result, "code"), 0);
        EXPECT_FALSE(json_text::getString(result, "msg").empty());
        EXPECT_EQ(storedRecordText(kPlayer), before);
    }
}

TEST_F(TutorialTest, WithoutTheDataFileNoStepIsTaken) {
    const std::string before = storedRecordText(kPlayer);
    // The file goes while the server is running and before a step was sent. The removal is
    // asserted, as step 3 would be a valid id if the file were still there.
    ASSERT_EQ(std::remove((_dataDir + "/induction.xml").c_str()), 0);
    EXPECT_EQ(json_text::getInt(message(stepOf("3")), "code"), 0);
    EXPECT_EQ(storedRecordText(kPlayer), before);
}

TEST_F(TutorialTest, NewPlayersStartWithTheTutorialUnlessTheSwitchKeepsItOff) {
    // A template with the tutorial on and one without the two rows.
    const std::string onTemplate = _root.path() + "on.json";
    const std::string bareTemplate = _root.path() + "bare.json";
    // The signed-in player's own record serves as the template, first whole and then without
    // "config", the member that holds both settings.
    rapidjson::Document record = storedRecord(kPlayer);
    ASSERT_TRUE(json_text::writeFileAtomically(onTemplate, json_text::write(record)));
    record.RemoveMember("config");
    ASSERT_TRUE(json_text::writeFileAtomically(bareTemplate, json_text::write(record)));
    // With the switch on, a player starts at 1 even if the template lacks the settings; with it
    // off, at 0 even if the template says 1.
    const struct {
        const char* what;
        std::string templatePath;
        bool tutorial;
        int expected;
    } cases[] = {
        {"the shipped template", std::string(RK_SERVER_FIXTURES) + "/player_template.json", true,
         1},
        {"the shipped template, switched off",
         std::string(RK_SERVER_FIXTURES) + "/player_template.json", false, 0},
        {"a template with the tutorial on, switched off", onTemplate, false, 0},
        {"a template without the settings", bareTemplate, true, 1},
        {"a template without the settings, switched off", bareTemplate, false, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Template path and switch are server options, so each case needs a server started with
        // its own.
        restartServer([&](GameServerOptions& options) {
            options.templatePath = c.templatePath;
            options.tutorial = c.tutorial;
        });
        // Counts up from newcomer1 to newcomer5, so no registration meets an account made by an
        // earlier case.
        const std::string id = "newcomer" + std::to_string(++n);
        rapidjson::Document reply = registerUser(id, "password1");
        ASSERT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        EXPECT_EQ(player_record::settingInt(reply["value"], "induction"), c.expected);
        EXPECT_EQ(player_record::settingInt(reply["value"], "scenario"), c.expected);
        EXPECT_EQ(player_record::settingInt(storedRecord(id), "induction"), c.expected);
    }
}

}  // namespace
