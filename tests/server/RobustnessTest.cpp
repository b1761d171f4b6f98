/*
 * Sends malformed, oversized and oddly typed requests to a running server and checks that each is
 * refused and that the server keeps working. Plain forms go out through the fixture's post() and
 * postJson(); tests that need another content type, a chunked upload or a GET open their own
 * client on the fixture's port. Where a refusal is parsed, its code must be 0, and the default of
 * -1 makes an absent code fail. The last test starts servers of its own.
 */
#include <gtest/gtest.h>

#include "Classes/Utility/RkMD5.h"
#include "server/FormFields.h"
#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

namespace {

using RobustnessTest = ServerFixture;

struct BadRequestCase {
    const char* endpoint;
    std::string body;
    // A form that decodes but is refused for its contents still gets 200, so only the code in the
    // envelope tells the refusal.
    int status;
};

TEST_F(RobustnessTest, MalformedRequestsGetARefusedEnvelope) {
    // The signed login row hashes type, id, pwd and time in the order accountBody() uses, so its
    // signature fits the form; what stands against it is that no account x was registered.
    const std::string pwd = RkMD5("password1").toString();
    // %7 is a percent escape cut short and gives 400, while type=abc decodes and gives 200 with
    // code 0. The 5000 brackets are encoded so that the form stays valid and only the msg is bad,
    // nested 5000 deep and never closed.
    const BadRequestCase cases[] = {
        {"send.do", "type=300046&name=x&msg=%7", 400},
        {"send.do", "=&=", 400},
        {"send.do", "type=abc&name=x&msg=%7B%7D&sign=s&time=1", 200},
        {"send.do", "type=-5&name=x&msg=%7B%7D&sign=s&time=1", 200},
        {"send.do", "type=300046&msg=%7B%7D&sign=s&time=1", 200},
        {"send.do", "type=300046&name=x&msg=not-json&sign=s&time=1", 200},
        {"send.do", "type=300046&name=x&msg=%5B%5D&sign=s&time=1", 200},
        {"send.do",
         std::string("type=300046&name=x&msg=") + encodeValue(std::string(5000, '[')) +
             "&sign=s&time=1",
         200},
        {"login.do", "type=160001&id=x", 200},
        {"login.do",
         "type=160002&id=x&pwd=" + pwd + "&time=1&sign=" + RkMD5("160002x" + pwd + "1").toString(),
         200},
        {"register.do", "", 200},
        {"nothing.do", "a=1", 404},
    };
    for (const BadRequestCase& c : cases) {
        httplib::Result result = post(c.endpoint, c.body);
        ASSERT_TRUE(result) << c.endpoint << " " << c.body.substr(0, 60);
        EXPECT_EQ(result->status, c.status) << c.body.substr(0, 60);
        rapidjson::Document doc;
        ASSERT_TRUE(json_text::parse(result->body, doc) && doc.IsObject()) << result->body;
        EXPECT_EQ(json_text::getInt(doc, "code", -1), 0) << c.body.substr(0, 60);
        EXPECT_FALSE(json_text::getString(doc, "msg").empty()) << c.body.substr(0, 60);
    }
    // The register row with an empty body must not leave an account behind either.
    EXPECT_EQ(_server->accountCount(), 0u);
}

TEST_F(RobustnessTest, OversizedBodyIsRefusedAndTheServerGoesOn) {
    httplib::Result result = post("send.do", "msg=" + std::string(512 * 1024, 'a'));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
    rapidjson::Document doc;
    ASSERT_TRUE(json_text::parse(result->body, doc) && doc.IsObject()) << result->body;
    EXPECT_EQ(json_text::getInt(doc, "code", -1), 0);
    EXPECT_EQ(json_text::getInt(postJson("xmlsafedata.do", ""), "code"), 1);
}

TEST_F(RobustnessTest, BodiesOfOtherShapesAreRefusedWithoutHarm) {
    httplib::Client client("127.0.0.1", _server->port());
    const std::string path = "/simple-server_en/send.do";
    httplib::MultipartFormDataItems parts = {{"type", "300046", "", ""}, {"name", "x", "", ""}};
    std::vector<httplib::Result> results;
    results.push_back(client.Post(path.c_str(), parts));
    results.push_back(client.Post(path.c_str(), {{"Content-Encoding", "gzip"}}, "garbage",
                                  "application/x-www-form-urlencoded"));
    // The explicit length of 6 is needed because the third byte is NUL; from the literal alone the
    // string would end after two bytes.
    results.push_back(client.Post(path.c_str(), std::string("\xff\xfe\0abc", 6), "text/plain"));
    for (size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(results[i]) << i;
        rapidjson::Document doc;
        ASSERT_TRUE(json_text::parse(results[i]->body, doc) && doc.IsObject()) << results[i]->body;
        EXPECT_EQ(json_text::getInt(doc, "code", -1), 0) << i;
    }
    EXPECT_EQ(json_text::getInt(postJson("xmlsafedata.do", ""), "code"), 1);
}

// A body without a declared length is read only up to the bound; the
// server may then close the connection before the sender has finished, so
// the client sees either the refusal or the connection end.
TEST_F(RobustnessTest, OversizedChunkedBodyIsCutOff) {
    httplib::Client client("127.0.0.1", _server->port());
    std::string big(512 * 1024, 'a');
    httplib::Result result = client.Post(
        "/simple-server_en/send.do",
        [&](size_t offset, httplib::DataSink& sink) {
            // offset counts the bytes already sent, so 524288 bytes go out as 128 pieces of 4096,
            // and the call after the last piece ends the stream.
            if (offset < big.size()) {
                sink.write(big.data() + offset, std::min<size_t>(4096, big.size() - offset));
            } else {
                sink.done();
            }
            return true;
        },
        "application/x-www-form-urlencoded");
    if (result) {
        EXPECT_EQ(result->status, 413);
        EXPECT_NE(result->body.find("\"code\":0"), std::string::npos) << result->body;
    }
    // Read before the closing postJson(), so only the cut-off request can be in the log. It must
    // be there even if the client saw no reply.
    auto logged = _server->requests().snapshot();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_FALSE(logged[0].wellFormed);
    EXPECT_TRUE(logged[0].fields.empty());
    EXPECT_EQ(json_text::getInt(postJson("xmlsafedata.do", ""), "code"), 1);
}

TEST_F(RobustnessTest, OverlongAccountFieldsAreRefused) {
    EXPECT_EQ(json_text::getInt(registerUser(std::string(65, 'a'), "password1"), "code", -1), 0);
    // The hex escape ends at 01 because n is no hex digit; a letter from a to f in its place would
    // be drawn into the escape.
    EXPECT_EQ(json_text::getInt(registerUser("ctrl\x01name", "password1"), "code", -1), 0);
    EXPECT_EQ(_server->accountCount(), 0u);
}

struct HelpCase {
    int type;
    bool liveSession;
    int status;
    const char* title;
};

TEST_F(RobustnessTest, HelpPagesPerTypeForALiveSession) {
    std::string sign = signIn("helpreader", "password1");
    // Puts markup into the live account's name for the pages to escape. It returns false, unlike
    // editRecord(), which returns true to have the record written.
    _server->withAccount("helpreader", [](PlayerAccount& account) {
        json_text::setString(account.record, "name", "<b>Lee</b>", account.record.GetAllocator());
        return false;
    });
    const HelpCase cases[] = {
        // The create page makes the player a leader, so the join page that
        // follows turns the application down.
        {2001, true, 200, "Create a legion"}, {2002, true, 409, "Join a legion"},
        {3001, true, 200, "Player overview"}, {3001, false, 403, "Session expired"},
        {9999, true, 404, "Page not found"},
    };
    httplib::Client client("127.0.0.1", _server->port());
    for (const HelpCase& c : cases) {
        std::string msg = "{\"id\":\"helpreader\",\"sign\":\"" +
                          (c.liveSession ? sign : std::string("stale")) + "\"}";
        std::string path = "/GMTools_en/UIHelpServlet?msg=" + encodeValue(msg) +
                           "&type=" + std::to_string(c.type) + "&time=1700000000";
        httplib::Result result = client.Get(path.c_str());
        ASSERT_TRUE(result) << c.type;
        EXPECT_EQ(result->status, c.status) << c.type;
        EXPECT_NE(result->body.find(c.title), std::string::npos) << result->body;
        // The raw tag must be absent from refusal pages too; only pages with status 200 have to
        // show the escaped name.
        EXPECT_EQ(result->body.find("<b>Lee"), std::string::npos) << result->body;
        if (c.status == 200) {
            EXPECT_NE(result->body.find("&lt;b&gt;Lee"), std::string::npos) << result->body;
        }
    }
}

}  // namespace

// A stop issued the moment start() returns must still end the server
// thread; before start() waited for the accept loop this hung now and then.
TEST(GameServerLifetime, StopRightAfterStartAlwaysEnds) {
    // Whether stop() meets a half-started server depends on thread timing, so one round could pass
    // by luck.
    for (int round = 0; round < 50; ++round) {
        GameServerOptions options;
        GameServer server(options);
        ASSERT_TRUE(server.start());
        server.stop();
        EXPECT_FALSE(server.isRunning());
    }
}
