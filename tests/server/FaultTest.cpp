/*
 * Plants faults in a running test server and checks what an HTTP client gets back. A fault is set
 * under a message type and then acts on requests of that type, here mostly 200001, which
 * xmlsafedata.do answers. The cases run from refusals and unusable bodies to delays, a dropped
 * connection and shutdown, and the last one reads the server's request log.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

namespace {

using FaultTest = ServerFixture;

TEST_F(FaultTest, RefusalCarriesTheGivenMessage) {
    std::string sign = signIn("faultuser1", "password1");
    _server->faults().set(300046, Fault::refuse("server busy"));
    rapidjson::Document reply = send("faultuser1", sign, 300046, "{}");
    // The fallback of -1 keeps a reply without a code from passing as the refusal code 0.
    EXPECT_EQ(json_text::getInt(reply, "code", -1), 0);
    EXPECT_EQ(json_text::getString(reply, "msg"), "server busy");
    EXPECT_EQ(json_text::getInt(reply, "type"), 300046);
}

TEST_F(FaultTest, BodiesThatAreNotAnEnvelope) {
    struct Case {
        Fault fault;
        bool json;
    };
    // The first body does not parse at all; the second parses as JSON but is no object, so a
    // client has to check for both.
    const Case cases[] = {{Fault::notJson(), false}, {Fault::notObject(), true}};
    for (const Case& c : cases) {
        _server->faults().set(200001, c.fault);
        httplib::Result result = post("xmlsafedata.do", "");
        ASSERT_TRUE(result);
        rapidjson::Document doc;
        bool parsed = json_text::parse(result->body, doc);
        EXPECT_EQ(parsed, c.json) << result->body;
        EXPECT_FALSE(parsed && doc.IsObject()) << result->body;
    }
}

TEST_F(FaultTest, DelayAnswersNormallyAfterTheDelay) {
    _server->faults().set(200001, Fault::delayBy(std::chrono::milliseconds(300)));
    auto start = std::chrono::steady_clock::now();
    rapidjson::Document reply = postJson("xmlsafedata.do", "");
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(json_text::getInt(reply, "code"), 1);
    EXPECT_GE(waited, std::chrono::milliseconds(300));
}

TEST_F(FaultTest, DroppedConnectionGivesNoReply) {
    _server->faults().set(GameServer::kLoginType, Fault::drop());
    httplib::Result result =
        post("login.do", accountBody(GameServer::kLoginType, "someone1", "x", "1"));
    EXPECT_FALSE(result);
    // Other types still answer.
    EXPECT_EQ(json_text::getInt(postJson("xmlsafedata.do", ""), "code"), 1);
}

TEST_F(FaultTest, CountedFaultsRunOutAndClearedFaultsStop) {
    // The count of 1 is used up by the first request, so the second gets the normal code 1 without
    // a clear.
    _server->faults().set(200001, Fault::refuse("once", 1));
    EXPECT_EQ(json_text::getInt(postJson("xmlsafedata.do", ""), "code", -1), 0);
    EXPECT_EQ(json_text::getInt(postJson("xmlsafedata.do", ""), "code"), 1);
    _server->faults().set(200001, Fault::refuse("always"));
    EXPECT_EQ(json_text::getInt(postJson("xmlsafedata.do", ""), "code", -1), 0);
    _server->faults().clear(200001);
    EXPECT_EQ(json_text::getInt(postJson("xmlsafedata.do", ""), "code"), 1);
}

TEST_F(FaultTest, RefusedAccountRequestChangesNothing) {
    _server->faults().set(GameServer::kRegisterType, Fault::refuse("closed", 1));
    EXPECT_EQ(json_text::getInt(registerUser("faultuser2", "password1"), "code", -1), 0);
    // The refused registration must leave the name free, or the second attempt with it would fail.
    EXPECT_EQ(_server->accountCount(), 0u);
    EXPECT_EQ(json_text::getInt(registerUser("faultuser2", "password1"), "code"), 1);
}

TEST_F(FaultTest, StopEndsADelayInProgress) {
    _server->faults().set(200001, Fault::delayBy(std::chrono::seconds(60)));
    std::thread client([this] { post("xmlsafedata.do", ""); });
    // Gives the client time to get its request into the delay; a stop before that would not test
    // an interrupted wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto start = std::chrono::steady_clock::now();
    stopServer();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // The thread has to be joined before it goes out of scope, since destroying a joinable
    // std::thread ends the program.
    client.join();
}

TEST_F(FaultTest, EveryRequestIsLoggedWithDecodedFields) {
    std::string sign = signIn("loggeduser", "password1");
    send("loggeduser", sign, 300046, "{\"a\":\"x&y\"}");
    post("send.do", "bad=%zz");
    auto all = _server->requests().snapshot();
    // One registration from signIn, one game message and one malformed post, in the order sent;
    // the size is asserted before the entries are indexed.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].path, "/simple-server_en/register.do");
    EXPECT_EQ(all[0].type, GameServer::kRegisterType);
    ASSERT_NE(all[0].field("id"), nullptr);
    EXPECT_EQ(*all[0].field("id"), "loggeduser");
    EXPECT_EQ(all[1].type, 300046);
    EXPECT_EQ(*all[1].field("msg"), "{\"a\":\"x&y\"}");
    EXPECT_FALSE(all[2].wellFormed);
    _server->requests().clear();
    EXPECT_TRUE(_server->requests().snapshot().empty());
}

}  // namespace
