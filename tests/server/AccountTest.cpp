/*
 * Talks to a running server as a client would and checks accounts from registration to restart.
 * Most tests sign in, keep the returned sign and send it with the player's id in later messages.
 * Registration and login answer with an object under value, while the nickname and legion messages
 * carry JSON text there, which parseValueText reads. Some tests also reach past the messages, into
 * the state directory or the account in memory. Stopping and starting the server shows what was
 * written to disk and what lived only in memory.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "Classes/Utility/RkMD5.h"
#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

namespace {

using AccountTest = ServerFixture;

// Returns a reference into the reply, so the reply must outlive it; a call on a temporary is good
// only within the same expression. A reply without value gives a shared static null, which is why
// a reference can be returned in that case too.
const rapidjson::Value& valueOf(const rapidjson::Document& reply) {
    static const rapidjson::Value null;
    auto it = reply.FindMember("value");
    return it == reply.MemberEnd() ? null : it->value;
}

// Joins the contents of the files directly in the directory, in whatever order the file system
// lists them. That is enough for searching, but not for comparing whole texts.
std::string stateFilesText(const std::string& dir) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

TEST_F(AccountTest, RegistrationAnswersWithTheWholeRecordAsAnObject) {
    rapidjson::Document reply = registerUser("newplayer1", "password1");
    ASSERT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
    EXPECT_EQ(json_text::getInt(reply, "type"), 160002);
    const rapidjson::Value& value = valueOf(reply);
    ASSERT_TRUE(value.IsObject());
    EXPECT_EQ(json_text::getString(value, "id"), "newplayer1");
    EXPECT_EQ(json_text::getString(value, "sign").size(), 32u);
    EXPECT_FALSE(json_text::getString(value, "name").empty());
    for (const char* list :
         {"inductions", "moduels", "buildings", "superHeros", "soldiers", "weapons", "battleGroups",
          "skillFreeCounts", "battleInstanceCounts"}) {
        ASSERT_TRUE(value.HasMember(list) && value[list].IsArray()) << list;
    }
    EXPECT_EQ(value["buildings"].Size(), 8u);
    ASSERT_TRUE(value.HasMember("config") && value["config"]["configItems"].IsArray());
    EXPECT_TRUE(value["level"].IsInt());
    // Month and day may have one digit or two, so both 2024-1-5 and 2024-01-05 match.
    EXPECT_TRUE(std::regex_match(json_text::getString(value, "signDate"),
                                 std::regex("[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}")));
}

TEST_F(AccountTest, LoginChecksThePasswordAndOpensAFreshSession) {
    std::string first = signIn("loginuser1", "password1");
    rapidjson::Document wrong = loginUser("loginuser1", "password2");
    // The default of -1 keeps a reply without a code from passing as a refusal, which is an
    // explicit 0.
    EXPECT_EQ(json_text::getInt(wrong, "code", -1), 0);
    EXPECT_FALSE(json_text::getString(wrong, "msg").empty());
    // An id that was never registered is refused with the same code as a wrong password.
    EXPECT_EQ(json_text::getInt(loginUser("nobody_at_all", "password1"), "code", -1), 0);

    rapidjson::Document reply = loginUser("loginuser1", "password1");
    ASSERT_EQ(json_text::getInt(reply, "code"), 1);
    EXPECT_EQ(json_text::getInt(reply, "type"), 160001);
    const rapidjson::Value& value = valueOf(reply);
    ASSERT_TRUE(value.IsObject());
    EXPECT_EQ(json_text::getString(value, "id"), "loginuser1");
    std::string second = json_text::getString(value, "sign");
    EXPECT_EQ(second.size(), 32u);
    EXPECT_NE(second, first);
    EXPECT_TRUE(value.HasMember("superHeros"));
}

TEST_F(AccountTest, ASecondSessionLeavesTheFirstAndOtherPlayersWorking) {
    std::string mine = signIn("twosession", "password1");
    std::string theirs = signIn("bystander1", "password1");
    std::string second =
        json_text::getString(valueOf(loginUser("twosession", "password1")), "sign");
    // The first sign must still work after the second login, so a new session does not replace the
    // old one. Just the first element spells out the pair type, since the list takes its type from
    // there.
    for (const auto& [id, sign] : {std::pair<std::string, std::string>{"twosession", mine},
                                   {"twosession", second},
                                   {"bystander1", theirs}}) {
        EXPECT_EQ(json_text::getInt(send(id, sign, 300046, "{}"), "code"), 1) << id;
    }
    // The sign is a valid one but belongs to twosession, so it must not open another player's
    // account.
    EXPECT_EQ(json_text::getInt(send("bystander1", mine, 300046, "{}"), "code", -1), 0);
}

TEST_F(AccountTest, RegisteringATakenIdIsRefusedAndKeepsThePassword) {
    signIn("takenname1", "password1");
    rapidjson::Document again = registerUser("takenname1", "password2");
    EXPECT_EQ(json_text::getInt(again, "code", -1), 0);
    // The original password still works and the one from the refused attempt does not, so the
    // second registration left the account as it was.
    EXPECT_EQ(json_text::getInt(loginUser("takenname1", "password1"), "code"), 1);
    EXPECT_EQ(json_text::getInt(loginUser("takenname1", "password2"), "code", -1), 0);
}

TEST_F(AccountTest, StoredAccountsHoldNoPasswordAsReceived) {
    signIn("hashcheck1", "password1");
    std::string text = stateFilesText(_stateDir);
    // Finding the id proves that the account really was written and read back. Without this, the
    // two searches below would also pass on an empty directory.
    EXPECT_NE(text.find("hashcheck1"), std::string::npos);
    // The MD5 text of the password is looked for as well as the plain word, so storing either one
    // fails the test.
    EXPECT_EQ(text.find(RkMD5("password1").toString()), std::string::npos);
    EXPECT_EQ(text.find("password1"), std::string::npos);
}

TEST_F(AccountTest, RestartKeepsAccountsAndChangesButNotSessions) {
    std::string sign = signIn("restarted1", "password1");
    ASSERT_EQ(
        json_text::getInt(
            send("restarted1", sign, 300044, "{\"icon\":\"3.png\",\"name\":\"Kept\"}"), "code"),
        1);
    stopServer();
    startServer();
    EXPECT_EQ(_server->accountCount(), 1u);
    // The sign from before the restart is refused although the account is there, so the player has
    // to log in again.
    EXPECT_EQ(json_text::getInt(send("restarted1", sign, 300046, "{}"), "code", -1), 0);
    rapidjson::Document reply = loginUser("restarted1", "password1");
    ASSERT_EQ(json_text::getInt(reply, "code"), 1);
    EXPECT_EQ(json_text::getString(valueOf(reply), "name"), "Kept");
    // The icon was sent as 3.png and is stored with its folder in front.
    EXPECT_EQ(json_text::getString(valueOf(reply), "res"), "image/jt_head/3.png");
}

TEST_F(AccountTest, UnreadableAccountFileIsSkippedAndTheRestLoad) {
    signIn("survivor01", "password1");
    stopServer();
    // The first file breaks off in the middle of an object. The second is well-formed JSON, but an
    // array instead of an account object. Both are put there while the server is stopped, so it
    // meets them as it loads.
    std::ofstream(_stateDir + "/player_00.json") << "{\"id\":";
    std::ofstream(_stateDir + "/player_01.json") << "[1,2]";
    startServer();
    EXPECT_EQ(_server->accountCount(), 1u);
    EXPECT_EQ(json_text::getInt(loginUser("survivor01", "password1"), "code"), 1);
    // Skipping leaves the file in place, so its contents are not lost.
    EXPECT_TRUE(std::filesystem::exists(_stateDir + "/player_00.json"));
}

TEST_F(AccountTest, RandomNicknameComesAsJsonText) {
    std::string sign = signIn("nickuser01", "password1");
    rapidjson::Document reply = send("nickuser01", sign, 300046, "{}");
    ASSERT_EQ(json_text::getInt(reply, "code"), 1);
    EXPECT_EQ(json_text::getInt(reply, "type"), 300046);
    // There are two codes here: the outer one says that the message was handled, and the one
    // inside the value text gives the result.
    rapidjson::Document value = parseValueText(reply);
    EXPECT_EQ(json_text::getInt(value, "code"), 1);
    EXPECT_FALSE(json_text::getString(value, "Name").empty());
}

struct NicknameCase {
    const char* msg;
    // The code expected inside the value text; the outer code is 1 for refused names too.
    int code;
};

TEST_F(AccountTest, NicknameAndAvatarAreCheckedThenStored) {
    std::string sign = signIn("nickuser02", "password1");
    // The ill-formed names cover bytes that never occur in UTF-8, an overlong form, a surrogate
    // and a character cut short. The first of them is written as two literals because A and b are
    // hex digits and would otherwise be read as part of the escape before them. The accepted names
    // come last, the first with two-byte and three-byte characters.
    const NicknameCase cases[] = {
        {"{\"name\":\"\",\"icon\":\"1.png\"}", 0},
        {"{\"name\":\"Ok\",\"icon\":\"../x.png\"}", 0},
        {"{\"name\":\"Ok\",\"icon\":\"1.gif\"}", 0},
        {"{\"name\":\"Ok\"}", 0},
        {"{\"name\":\"Bad\\nline\",\"icon\":\"1.png\"}", 0},
        // Bytes that are not UTF-8 would make the player's files ill-formed.
        {"{\"name\":\"\xff\xfe"
         "Ab\",\"icon\":\"1.png\"}",
         0},
        {"{\"name\":\"Ab\xc0\xaf\",\"icon\":\"1.png\"}", 0},
        {"{\"name\":\"Ab\xed\xa0\x80\",\"icon\":\"1.png\"}", 0},
        {"{\"name\":\"Ab\xe6\x88\",\"icon\":\"1.png\"}", 0},
        {"{\"name\":\"Zo\xc3\xab \xe6\x88\x98\",\"icon\":\"2.png\"}", 1},
        {"{\"name\":\"Chosen\",\"icon\":\"5.png\"}", 1},
    };
    for (const NicknameCase& c : cases) {
        rapidjson::Document reply = send("nickuser02", sign, 300044, c.msg);
        ASSERT_EQ(json_text::getInt(reply, "code"), 1) << c.msg;
        rapidjson::Document value = parseValueText(reply);
        EXPECT_EQ(json_text::getInt(value, "code", -1), c.code) << c.msg;
        EXPECT_TRUE(value.HasMember("msg")) << c.msg;
    }
    _server->withAccount("nickuser02", [](PlayerAccount& account) {
        // The last accepted row is the one that stays in the record, with the folder added to its
        // icon.
        EXPECT_EQ(json_text::getString(account.record, "name"), "Chosen");
        EXPECT_EQ(json_text::getString(account.record, "res"), "image/jt_head/5.png");
        return false;
    });
}

TEST_F(AccountTest, LegionStateAnswersFromTheStoredLegion) {
    std::string sign = signIn("legionary1", "password1");
    // A player without a legion gets a successful answer with state 0, not an error.
    rapidjson::Document none = parseValueText(send("legionary1", sign, 300021, "{}"));
    EXPECT_EQ(json_text::getInt(none, "code"), 1);
    EXPECT_EQ(json_text::getInt(none, "state", -1), 0);

    // The legion is placed straight into the account, so the second answer can be compared with
    // known values. The parse result is returned, so a mistake in this text stops the test here.
    ASSERT_TRUE(_server->withAccount("legionary1", [](PlayerAccount& account) {
        return json_text::parse(
            "{\"state\":2,\"legion\":{\"id\":7,\"name\":\"Iron\",\"icon\":\"1.png\"},\"guildName\":"
            "\"Iron\","
            "\"guildPlace\":3,\"totalPlace\":40,\"teammates\":[{\"id\":\"legionary1\",\"name\":"
            "\"Me\",\"res\":\"r\"}],"
            "\"ApplyFor\":[]}",
            account.legion);
    }));
    rapidjson::Document member = parseValueText(send("legionary1", sign, 300021, "{}"));
    EXPECT_EQ(json_text::getInt(member, "code"), 1);
    EXPECT_EQ(json_text::getInt(member, "state"), 2);
    EXPECT_EQ(json_text::getInt(member, "guildPlace"), 3);
    ASSERT_TRUE(member.HasMember("legion"));
    EXPECT_EQ(json_text::getString(member["legion"], "name"), "Iron");
    EXPECT_EQ(member["teammates"].Size(), 1u);
}

TEST_F(AccountTest, AddedHandlersSeeTheSignedInPlayerAndTheirChangesAreWritten) {
    _server->registerHandler(999001, [](MessageContext& context) {
        int gain = json_text::getInt(*context.msg, "gain");
        rapidjson::Document& record = context.account->record;
        json_text::setInt(record, "diamond", json_text::getInt(record, "diamond") + gain,
                          record.GetAllocator());
        // The handler reports its change to the record through this flag; the restart below checks
        // that the change reached the disk.
        context.changed = true;
        return ServerReply::withText("{\"code\":1}");
    });
    std::string sign = signIn("extension1", "password1");
    int before = json_text::getInt(valueOf(loginUser("extension1", "password1")), "diamond");
    // This login opens another session, and its sign replaces the one from signIn for the message
    // below.
    sign = json_text::getString(valueOf(loginUser("extension1", "password1")), "sign");
    ASSERT_EQ(json_text::getInt(send("extension1", sign, 999001, "{\"gain\":25}"), "code"), 1);
    // After the restart the diamonds can come only from the files, not from the record the handler
    // changed in memory.
    stopServer();
    startServer();
    EXPECT_EQ(json_text::getInt(valueOf(loginUser("extension1", "password1")), "diamond"),
              before + 25);
}

TEST_F(AccountTest, UnknownMessageTypeIsRefused) {
    std::string sign = signIn("unknowntyp", "password1");
    rapidjson::Document reply = send("unknowntyp", sign, 123456, "{}");
    EXPECT_EQ(json_text::getInt(reply, "code", -1), 0);
    // Even a refusal repeats the type it was asked for, so the sender can match it to its request.
    EXPECT_EQ(json_text::getInt(reply, "type"), 123456);
}

}  // namespace
