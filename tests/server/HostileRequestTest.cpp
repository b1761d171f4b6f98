/*
 * Sends the server requests that are misdirected, malformed, out of date, repeated or oversized
 * and checks how it refuses, answers or bounds them. Game forms are signed with the session sign
 * from signIn, and the server's time follows the fixture's _now, which tests move instead of
 * waiting. Tests that need other log limits restart the server with changed options before they
 * sign in.
 */
#include <gtest/gtest.h>

#include "Classes/Utility/RkMD5.h"
#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

namespace {

using HostileRequestTest = ServerFixture;

// Builds the send.do form by hand so that a test can choose the time. The digest runs over id,
// type, session sign and time in that order and as plain text, while the form carries id and msg
// percent-encoded.
std::string signedGameBody(const std::string& id, const std::string& sign, int type,
                           const std::string& msg, const std::string& time) {
    const std::string typeText = std::to_string(type);
    return "type=" + typeText + "&name=" + encodeValue(id) + "&msg=" + encodeValue(msg) +
           "&sign=" + RkMD5(id + typeText + sign + time).toString() + "&time=" + time;
}

// A game message form carries no "id" or "pwd"; the account handlers must
// never see one.
TEST_F(HostileRequestTest, AccountTypesAreAnsweredOnlyAtTheirOwnAddresses) {
    const std::string sign = signIn("hostile01", "password1");
    for (int type : {GameServer::kLoginType, GameServer::kRegisterType}) {
        rapidjson::Document reply =
            postJson("send.do", signedGameBody("hostile01", sign, type, "{}", "1700000100"));
        EXPECT_EQ(json_text::getInt(reply, "code", -1), 0) << type;
        EXPECT_FALSE(json_text::getString(reply, "msg").empty()) << type;
    }
    EXPECT_EQ(_server->accountCount(), 1u);
    EXPECT_EQ(json_text::getInt(send("hostile01", sign, 300046, "{}"), "code"), 1);
}

TEST_F(HostileRequestTest, HandlersReadMissingFieldsAsEmpty) {
    // Replaces the login handler with one that asks for two fields a login form lacks. Both read
    // as empty, which leaves a lone "|", and the quoting puts it in the value together with its
    // quotation marks.
    _server->registerHandler(GameServer::kLoginType, [](MessageContext& context) {
        return ServerReply::withText(json_text::quote(
            context.form.text("code") + "|" + json_text::getString(context.message(), "name")));
    });
    rapidjson::Document reply = loginUser("nobody01", "password1");
    EXPECT_EQ(json_text::getInt(reply, "code"), 1);
    EXPECT_EQ(json_text::getString(reply, "value"), "\"|\"");
}

TEST_F(HostileRequestTest, MultipartBodyGetsTheNormalRefusal) {
    httplib::Client client("127.0.0.1", _server->port());
    httplib::MultipartFormDataItems parts = {{"type", "160001", "", ""}, {"id", "x", "", ""}};
    for (const char* endpoint : {"send.do", "login.do", "xmlcontent.do"}) {
        httplib::Result result =
            client.Post((std::string("/simple-server_en/") + endpoint).c_str(), parts);
        ASSERT_TRUE(result) << endpoint;
        EXPECT_EQ(result->status, 400) << endpoint;
        // cpp-httplib sets this header when a handler throws, so its absence shows that the
        // refusal was a regular reply.
        EXPECT_FALSE(result->has_header("EXCEPTION_WHAT")) << endpoint;
        rapidjson::Document doc;
        ASSERT_TRUE(json_text::parse(result->body, doc) && doc.IsObject()) << result->body;
        EXPECT_EQ(json_text::getInt(doc, "code", -1), 0) << endpoint;
        EXPECT_FALSE(json_text::getString(doc, "msg").empty()) << endpoint;
    }
    EXPECT_EQ(json_text::getInt(postJson("xmlsafedata.do", ""), "code"), 1);
}

// Offset in seconds from the server clock, and whether a form signed for that moment is let in.
struct TimeCase {
    long long offset;
    bool accepted;
};

// The fixture's clock stands at 1700000100 and the window is the default.
TEST_F(HostileRequestTest, SignedTimesOutsideTheWindowAreRefused) {
    const long long now = _now.load();
    const long long window = GameServerOptions().signedTimeWindowSeconds;
    const std::string sign = signIn("timely01", "password1");
    const std::string pwd = RkMD5("password1").toString();
    // Both ends of the window are accepted and one second beyond either is refused. The last two
    // rows cancel now out and send fixed times: 1 - now gives time 1.
    const TimeCase cases[] = {
        {0, true},
        {-window, true},
        {window, true},
        {-window - 1, false},
        {window + 1, false},
        {1 - now, false},
        {4102444800 - now, false},
    };
    for (const TimeCase& c : cases) {
        const std::string time = std::to_string(now + c.offset);
        // The same sign serves every row although logins succeed in between, so a new login must
        // leave it valid.
        rapidjson::Document game =
            postJson("send.do", signedGameBody("timely01", sign, 300046, "{}", time));
        EXPECT_EQ(json_text::getInt(game, "code", -1), c.accepted ? 1 : 0) << time;
        rapidjson::Document login =
            postJson("login.do", accountBody(GameServer::kLoginType, "timely01", pwd, time));
        EXPECT_EQ(json_text::getInt(login, "code", -1), c.accepted ? 1 : 0) << time;
    }
    for (const char* time : {"", "-", "17000001x0", "99999999999999999999"}) {
        rapidjson::Document game =
            postJson("send.do", signedGameBody("timely01", sign, 300046, "{}", time));
        EXPECT_EQ(json_text::getInt(game, "code", -1), 0) << time;
    }
}

// The reconnection dialog sends the very same body again.
TEST_F(HostileRequestTest, ResendOfTheSameBodyIsAnsweredAgain) {
    const std::string sign = signIn("resender1", "password1");
    // Signed ten seconds before the fixture's clock; after the step of 60 the same body is 70
    // seconds old and still has to be answered.
    const std::string body = signedGameBody("resender1", sign, 300046, "{}", "1700000090");
    EXPECT_EQ(json_text::getInt(postJson("send.do", body), "code"), 1);
    _now += 60;
    EXPECT_EQ(json_text::getInt(postJson("send.do", body), "code"), 1);
}

TEST_F(HostileRequestTest, RegistrationDateComesFromTheServerClock) {
    _now = 1262304000 + 5 * 86400;  // 2010-01-06 00:00:00 UTC
    // The form's time equals the moved clock, 1262304000 + 432000 = 1262736000, so it falls within
    // the window. The stored date has no leading zeros.
    rapidjson::Document reply = postJson(
        "register.do",
        accountBody(GameServer::kRegisterType, "dated01", RkMD5("pw").toString(), "1262736000"));
    ASSERT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
    _server->withAccount("dated01", [](PlayerAccount& account) {
        EXPECT_EQ(json_text::getString(account.record, "signDate"), "2010-1-6");
        return false;
    });
}

TEST_F(HostileRequestTest, RepeatedFailedLoginsHoldTheAccountBack) {
    signIn("guarded01", "password1");
    const std::string good = RkMD5("password1").toString();
    const std::string bad = RkMD5("wrong").toString();
    // Stamps the form with the current clock, so moving _now does not make a login stale. The
    // message is returned beside the code because it is what tells a hold from a wrong password.
    auto login = [&](const std::string& pwd) {
        rapidjson::Document reply = postJson(
            "login.do",
            accountBody(GameServer::kLoginType, "guarded01", pwd, std::to_string(_now.load())));
        return std::make_pair(json_text::getInt(reply, "code", -1),
                              json_text::getString(reply, "msg"));
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login(bad).second, "wrong password") << i;
    // The fourth failure in a row starts the hold but is itself still answered as a wrong
    // password.
    EXPECT_EQ(login(bad).second, "wrong password");
    // Held now: even the right password waits, and is not checked.
    EXPECT_EQ(login(good).first, 0);
    EXPECT_NE(login(good).second, "wrong password");
    // Other accounts are not held.
    registerUser("bystander1", "password1");
    EXPECT_EQ(json_text::getInt(loginUser("bystander1", "password1"), "code"), 1);
    _now += 2;
    EXPECT_EQ(login(good).first, 1);
    // A good login ends the count.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login(bad).second, "wrong password") << i;
    // Three failures after a good login stay below the four that start a hold; had the earlier
    // ones still counted, this login would be refused.
    EXPECT_EQ(login(good).first, 1);
}

TEST_F(HostileRequestTest, RequestLogIsBoundedInBytesAndKeepsTheNewest) {
    restartServer([](GameServerOptions& options) { options.requestLogBytes = 8 * 1024; });
    const std::string sign = signIn("logged01", "password1");
    // Forty messages of over 1000 bytes each exceed the 8192-byte bound several times, so old
    // entries must go, while the last one sent, n 39, has to remain.
    for (int i = 0; i < 40; ++i) {
        send("logged01", sign, 300046,
             "{\"n\":" + std::to_string(i) + ",\"pad\":\"" + std::string(1000, 'p') + "\"}");
    }
    EXPECT_LE(_server->requests().byteSize(), 8u * 1024);
    std::vector<LoggedRequest> kept = _server->requests().ofType(300046);
    ASSERT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), 40u);
    ASSERT_NE(kept.back().field("msg"), nullptr);
    EXPECT_EQ(kept.back().field("msg")->substr(0, 8), "{\"n\":39,");

    // One request larger than the whole bound is kept without its fields.
    post("send.do", "msg=" + std::string(16 * 1024, 'a'));
    kept = _server->requests().snapshot();
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(kept.back().fields.empty());
    EXPECT_LE(_server->requests().byteSize(), 8u * 1024);
}

TEST_F(HostileRequestTest, NoRequestsAreKeptWhenTheLogIsOff) {
    // A bound of 0 switches the log off; it does not mean unlimited.
    restartServer([](GameServerOptions& options) { options.requestLogBytes = 0; });
    signIn("unlogged1", "password1");
    EXPECT_TRUE(_server->requests().snapshot().empty());
    EXPECT_EQ(_server->requests().byteSize(), 0u);
}

}  // namespace
