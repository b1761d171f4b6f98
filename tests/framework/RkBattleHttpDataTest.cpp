/*
 * Checks how requests are signed, form-encoded and addressed, and how the url and body of a
 * pending request are kept under its tag. The signed body depends on the user id, the sign value
 * and the time, so the fixture sets the first two and the tests either fix the clock or pass the
 * time themselves. Both the request data and the pending store are shared instances, which is why
 * they are reset around the tests.
 */
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkPendingRequestStore.h"
#include "engine/Os.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class RkBattleHttpDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = RkBattleHttpData::getHttpData();
        // Both base addresses are set again for each test, since one test changes the server
        // address on the shared instance.
        data->setServerBaseUrl(RkBattleHttpData::defaultBaseUrl());
        data->setWebBaseUrl(RkBattleHttpData::defaultBaseUrl());
        data->setUserId("10001");
        data->setSignValue("abc123");
    }
    void TearDown() override {
        data->setUserId("");
        data->setSignValue("");
    }
    RkBattleHttpData* data = nullptr;
};

TEST_F(RkBattleHttpDataTest, SignedBodyIsGoldenWithAFixedClock) {
    // getSendData takes no time and reads the clock, so the clock must hold the same second that
    // is passed to getSignature; otherwise the two signatures would differ.
    engine::os::setNow(1700000000);
    // md5("10001" "120002" "abc123" "1700000000")
    EXPECT_EQ(data->getSignature("120002", 1700000000), "5132543d00c96cced0723b741b07b583");
    EXPECT_EQ(
        data->getSendData("{}", "120002"),
        "type=120002&name=10001&msg=%7B%7D&sign=5132543d00c96cced0723b741b07b583&time=1700000000");
}

TEST_F(RkBattleHttpDataTest, AmpersandAndEqualsInMsgStayInsideOneField) {
    // The time is passed in here as 42, so this test does not depend on the clock.
    std::string body = data->getSendDataAt("{\"name\":\"a&b=c d\"}", "300044", 42);
    EXPECT_NE(body.find("&msg=%7B%22name%22%3A%22a%26b%3Dc%20d%22%7D&sign="), std::string::npos);
    // Exactly the five fields, whatever the player typed.
    EXPECT_EQ(std::count(body.begin(), body.end(), '&'), 4);
    // Five fields need four separators and five equals signs. A raw & or = from the player's text
    // would push a count up by one and split the message for the receiver.
    EXPECT_EQ(std::count(body.begin(), body.end(), '='), 5);
}

TEST_F(RkBattleHttpDataTest, FormValueEncodingTable) {
    // A space becomes %20 and a plus sign becomes %2B, so the two stay distinct. Text outside
    // ASCII is encoded byte by byte: one character of three UTF-8 bytes gives three escapes.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},     {"AZaz09-._~", "AZaz09-._~"},  {"a b", "a%20b"}, {"%", "%25"},
        {"+", "%2B"}, {"\xE4\xB8\xAD", "%E4%B8%AD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RkBattleHttpData::encodeFormValue(c.in), c.out) << c.in;
    }
}

TEST_F(RkBattleHttpDataTest, AddressesFollowTheBaseUrlSettings) {
    // The given address ends in a slash, and the results must hold a single one before the path.
    // The web address keeps its default, so the legion address below must not follow this change.
    data->setServerBaseUrl("http://10.0.0.5:9000/");
    EXPECT_EQ(data->getSendUrl(), "http://10.0.0.5:9000/simple-server_en/send.do");
    EXPECT_EQ(data->getLoginUrl(), "http://10.0.0.5:9000/simple-server_en/login.do");
    EXPECT_EQ(data->getRegisterUrl(), "http://10.0.0.5:9000/simple-server_en/register.do");
    EXPECT_EQ(data->getVersionUrl(), "http://10.0.0.5:9000/simple-server_en/xmlsafedata.do");
    EXPECT_EQ(data->getFileUrl(), "http://10.0.0.5:9000/simple-server_en/xmlcontent.do");

    engine::os::setNow(77);
    const std::string msg = "%7B%22id%22%3A%2210001%22%2C%22sign%22%3A%22abc123%22%7D";
    EXPECT_EQ(data->getCreateLegionUrl(),
              "http://127.0.0.1:8080/GMTools_en/UIHelpServlet?msg=" + msg + "&type=2001&time=77");
    EXPECT_EQ(data->getJoinLegionUrl().find("&type=2002&"),
              data->getJoinLegionUrl().find("&type="));
    EXPECT_NE(data->getPandect().find("&type=3001&time=77"), std::string::npos);
}

TEST(RkPendingRequestStoreTest, KeepsUrlAndBodyPerTagUntilForgotten) {
    RkPendingRequestStore& store = RkPendingRequestStore::getStore();
    // The store outlives a test, so it is emptied here and again at the end to keep the counts
    // exact.
    store.clear();
    store.remember("_12", "http://a/send.do", "type=1");
    store.remember("_13", "http://b/send.do", "type=2");
    EXPECT_EQ(store.getString("_12_url"), "http://a/send.do");
    EXPECT_EQ(store.getString("_13_data"), "type=2");
    EXPECT_EQ(store.getString("_99_url"), "");
    // The count goes by tag, not by stored string: two tags with a url and a body each give 2, not
    // 4.
    EXPECT_EQ(store.pendingCount(), 2u);
    store.forget("_12");
    EXPECT_EQ(store.urlOf("_12"), "");
    EXPECT_EQ(store.bodyOf("_12"), "");
    EXPECT_EQ(store.bodyOf("_13"), "type=2");
    EXPECT_EQ(store.pendingCount(), 1u);
    store.clear();
}

}  // namespace
