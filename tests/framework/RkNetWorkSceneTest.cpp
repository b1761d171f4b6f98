/*
 * Drives requests through the network scene and checks what each reply leaves behind. The peer is
 * a scripted server with fixed answers, a loopback port that refuses connections, or the harness's
 * game server, which checks signatures. A test runs a NetScene, subscribes a ReplyCounter to its
 * reply events, sends, waits for the transfer to end and advances frames before it reads any
 * result. The results are shared state: notices, raised types, pending entries, the waiting
 * indicator and reconnection dialogs. That state and the session values outlive a single request,
 * so tests with several requests clear it in between.
 */
#include "Classes/framework/RkNetWorkScene.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkMD5.h"
#include "Classes/Utility/RkRandomSource.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkDialogReconnection.h"
#include "Classes/framework/RkPendingRequestStore.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Os.h"
#include "server/GameServer.h"
#include "tests/support/RkGameHarness.h"
#include "tests/support/RkScriptedServer.h"

namespace {

// Counts the good replies raised on a scene, by type.
class ReplyCounter : public engine::Ref {
public:
    // Events of another class are ignored. A reply whose type is absent or not an integer is
    // recorded as -1, so it still shows up in the comparison instead of vanishing.
    void onNetCallEvent(engine::Ref* event) {
        auto* reply = dynamic_cast<RkNetReplyEvent*>(event);
        if (!reply) return;
        const rapidjson::Document& doc = *reply->getValue();
        types.push_back(doc.HasMember("type") && doc["type"].IsInt() ? doc["type"].GetInt() : -1);
    }
    std::vector<int> types;
};

// Adds only a factory, so the behaviour under test is that of the base class.
class NetScene : public RkNetWorkScene {
public:
    static NetScene* create() { return engine::createWithInit<NetScene>(); }
};

// Looks only at direct children of the running scene and keeps their order; with no scene running
// the list is empty. The pointers are plain and unretained, so don't use them after a tap that
// closes the dialogs.
std::vector<RkDialogReconnection*> reconnectionDialogs() {
    std::vector<RkDialogReconnection*> found;
    if (engine::Scene* running = engine::Director::getInstance().runningScene()) {
        for (engine::Node* child : running->children()) {
            if (auto* dialog = dynamic_cast<RkDialogReconnection*>(child)) found.push_back(dialog);
        }
    }
    return found;
}

class RkNetWorkSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text table is written before anything can raise a notice, since the "Network error"
        // text expected below is looked up in it.
        game.writeDefaultTextTable();
        scene = NetScene::create();
        engine::Director::getInstance().runWithScene(scene);
        // The counter is attached before any request is sent, so no reply can slip past it.
        scene->getReplyEventSource().addEvent(&counter, &ReplyCounter::onNetCallEvent);
        game.advanceFrames(1);
    }
    // Sends one request with the waiting indicator up and waits for it.
    void sendAndSettle(const std::string& url, const std::string& body) {
        RkNetWorkScene::getNetWorkScene()->SendMsg(url, body, "");
        RkViewWaiting::showWaiting();
        // A failed ASSERT returns from this helper only. The calling test runs on and fails in its
        // own checks.
        ASSERT_TRUE(game.waitUntil([] { return RkGameHarness::networkIdle(); }));
        // The transfer has ended by now, but the results are read only after one more frame, in
        // which the reply is handled.
        game.advanceFrames(1);
    }
    // A loopback port where nothing listens: bound for a moment, then
    // closed without listening, so a connection is refused at once.
    static std::string deadUrl() {
        // The port stays 0 in the zeroed address, so the system picks a free one at bind, and
        // getsockname reads back which one it was.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        // The port is held in network byte order and has to be turned round before it is printed.
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) +
               "/simple-server_en/send.do";
    }
    RkGameHarness game{false};
    NetScene* scene = nullptr;
    ReplyCounter counter;
};

// The rows fall into three groups. A body that is no JSON object, or has a "code" or refusal "msg"
// of the wrong type, gives the network notice. A refusal with code 0 shows its own "msg", or
// nothing if it has none. Code 1 raises an event and no notice. The code must be a number: "1" in
// quotes counts as unreadable although the type beside it is fine.
TEST_F(RkNetWorkSceneTest, ReplyTable) {
    RkScriptedServer server;
    struct Row {
        const char* body;
        std::vector<std::string> notices;
        std::vector<int> events;
    } rows[] = {
        {"not json at all", {"Network error"}, {}},
        {"[1,2]", {"Network error"}, {}},
        {"{\"code\":0,\"msg\":\"X\"}", {"X"}, {}},
        {"{\"code\":0}", {}, {}},
        {"{\"code\":\"1\",\"type\":1}", {"Network error"}, {}},
        {"{\"code\":0,\"msg\":5}", {"Network error"}, {}},
        // "msg" is read only from a refusal.
        {"{\"code\":1,\"msg\":5,\"type\":1}", {}, {1}},
        {"{\"code\":1,\"msg\":null,\"type\":300044}", {}, {300044}},
        {"{\"code\":1,\"type\":120002,\"value\":\"{}\"}", {}, {120002}},
    };
    for (const Row& row : rows) {
        server.reply(row.body);
        // The counter collects over the whole test, so it is emptied for each row.
        counter.types.clear();
        sendAndSettle(server.url(), "type=1");
        EXPECT_EQ(game.notices(), row.notices) << row.body;
        EXPECT_EQ(counter.types, row.events) << row.body;
        // Every handled reply leaves no pending entries, no waiting
        // indicator and no reconnection dialog.
        EXPECT_EQ(RkPendingRequestStore::getStore().pendingCount(), 0u) << row.body;
        // A good reply leaves the indicator to its receivers.
        EXPECT_EQ(RkViewWaiting::isWaiting(), !row.events.empty()) << row.body;
        // After a good reply the indicator is still up. Left there, it would make the check of a
        // following refusal fail.
        RkViewWaiting::closeWaiting();
        EXPECT_TRUE(reconnectionDialogs().empty()) << row.body;
        // A notice shows for 3.0 s and fades for 1.0 s, so 4.5 s is enough to empty the list
        // before the next row compares it.
        game.advanceSeconds(4.5);  // the notices fade away
    }
}

// The same random draws for each request must not give two requests in
// flight the same tag: the second would overwrite the first's stored entries.
TEST_F(RkNetWorkSceneTest, TagsStayUniqueWhateverTheRandomDraws) {
    RkScriptedServer server;
    server.reply("{\"code\":1,\"type\":7}");
    // Every draw gives the same number.
    RkRandomSource::set([](long) {}, [] { return 41L; });
    // A set drops duplicates, so its size at the end tells how many different tags were given out.
    std::set<std::string> tags;
    for (int i = 0; i < 3; ++i) {
        const std::string tag =
            RkNetWorkScene::getNetWorkScene()->SendMsg(server.url(), "n=" + std::to_string(i), "p");
        // A tag is the prefix passed to SendMsg, an underscore and a number, such as "p_5".
        // Cutting two characters leaves the number, and stoull would throw if no digits followed.
        ASSERT_EQ(tag.rfind("p_", 0), 0u) << tag;
        EXPECT_GT(std::stoull(tag.substr(2)), 0u) << tag;
        // The body can be read back by its tag as soon as SendMsg returns. With a shared tag, the
        // entry for "n=0" would be replaced by "n=1".
        EXPECT_EQ(RkPendingRequestStore::getStore().bodyOf(tag), "n=" + std::to_string(i));
        tags.insert(tag);
    }
    // The fixed draws end here, so that they don't leak into later tests.
    RkRandomSource::set({}, {});
    EXPECT_EQ(tags.size(), 3u);
    // No frame has been advanced since the sends, so no reply has been handled and all three
    // entries are still stored.
    EXPECT_EQ(RkPendingRequestStore::getStore().pendingCount(), 3u);
    ASSERT_TRUE(game.waitUntil([] { return RkGameHarness::networkIdle(); }));
    game.advanceFrames(1);
    // All three replies carry type 7, so the order in which they arrive doesn't matter.
    EXPECT_EQ(counter.types, (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(RkPendingRequestStore::getStore().pendingCount(), 0u);
}

TEST_F(RkNetWorkSceneTest, SignedBodyArrivesByteExactWithAFixedClock) {
    RkScriptedServer server;
    server.reply("{\"code\":1,\"type\":300044}");
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    http->setUserId("10001");
    http->setSignValue("abc123");
    // The clock is part of both the signature and the body. Frozen, it makes the whole body
    // predictable down to the last byte.
    engine::os::setNow(1700000000);
    sendAndSettle(server.url(), http->getSendData("{\"name\":\"a&b\"}", "300044"));
    // md5("10001" "300044" "abc123" "1700000000"), over the plain values;
    // the same time in the signature and the body.
    const std::string sign = "0ca554dd7474a176b1cbd2100828d5b9";
    // The ampersand inside the JSON arrives as %26, so it can't be taken for the start of a new
    // form field. The "msg" text is not among the signed values, which is why the signature
    // doesn't depend on its encoding.
    EXPECT_EQ(server.received(), "type=300044&name=10001&msg=%7B%22name%22%3A%22a%26b%22%7D&sign=" +
                                     sign + "&time=1700000000");
    EXPECT_EQ(server.receivedType(), "application/x-www-form-urlencoded");
    EXPECT_EQ(counter.types, std::vector<int>{300044});
    // The session values sit in one shared object, so they are emptied again for the tests that
    // follow.
    http->setUserId("");
    http->setSignValue("");
}

TEST_F(RkNetWorkSceneTest, TransportFailureOpensAReconnectionDialogThatResends) {
    RkScriptedServer server;
    // Kept in a variable because each call of deadUrl may give another port, and the dialog's
    // address is compared with this one below.
    const std::string dead = deadUrl();
    sendAndSettle(dead, "type=7&msg=a");
    EXPECT_EQ(game.notices(), std::vector<std::string>{"Network error"});
    // Unlike a good reply, a failure takes the indicator down itself; nobody else would, as no
    // event reaches a receiver.
    EXPECT_FALSE(RkViewWaiting::isWaiting());
    auto dialogs = reconnectionDialogs();
    // ASSERT rather than EXPECT, because the next lines index the list.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getAddress(), dead);
    EXPECT_EQ(dialogs[0]->getBody(), "type=7&msg=a");
    // The entries moved into the dialog.
    EXPECT_EQ(RkPendingRequestStore::getStore().pendingCount(), 0u);
    // "btnClose" resends through the next scene with a new tag.
    dialogs[0]->setAddress(server.url());
    // The dialog still held the dead address, so it was pointed at the scripted server first. Its
    // body is left alone and goes out as it was stored.
    server.reply("{\"code\":1,\"type\":7}");
    EXPECT_TRUE(game.tap("btnClose"));
    // The tap closes the dialog at once, before the answer is there. From here on the pointers in
    // "dialogs" must not be used.
    EXPECT_TRUE(reconnectionDialogs().empty());
    ASSERT_TRUE(game.waitUntil([] { return RkGameHarness::networkIdle(); }));
    game.advanceFrames(1);
    // Exactly one event: the failed first attempt raised none, and the resend raised its own.
    EXPECT_EQ(counter.types, std::vector<int>{7});
    game.assertIdle();
}

TEST_F(RkNetWorkSceneTest, ReconnectionPlayButtonQuitsWithoutSaving) {
    sendAndSettle(deadUrl(), "type=7");
    ASSERT_EQ(reconnectionDialogs().size(), 1u);
    EXPECT_TRUE(game.tap("btnPlay"));
    // The harness records the wish to quit instead of ending the process, so the test can still
    // look at the files afterwards.
    EXPECT_TRUE(game.quitRequested());
    EXPECT_FALSE(game.writableExists("user.xml"));
}

// Every screen reads its replies through these; odd shapes read as absent.
TEST(RkNetWorkSceneReplyReading, TypeCodeValueAndTextsOfEveryShape) {
    // The type may be a number or a string of digits, and the value an object or a string that
    // holds the JSON text of one. Everything else reads as absent: a type of true gives 0, and a
    // value that is an array, a number or broken JSON gives no value. Within a value, a code that
    // isn't a number reads as 0 and a "msg" that isn't a string as empty.
    struct Row {
        const char* reply;
        int type;
        bool hasValue;
        int code;  // of the value
        const char* msg;
    } rows[] = {
        {"{\"type\":120002,\"value\":\"{\\\"code\\\":1,\\\"msg\\\":\\\"ok\\\"}\"}", 120002, true, 1,
         "ok"},
        {"{\"type\":\"300021\",\"value\":{\"code\":2}}", 300021, true, 2, ""},
        {"{\"type\":7,\"value\":{\"code\":\"1\",\"msg\":5}}", 7, true, 0, ""},
        {"{\"type\":true,\"value\":\"[1]\"}", 0, false, 0, ""},
        {"{\"type\":7,\"value\":\"{\\\"code\\\":1\"}", 7, false, 0, ""},
        {"{\"value\":3}", 0, false, 0, ""},
        {"[120002]", 0, false, 0, ""},
    };
    for (const Row& row : rows) {
        rapidjson::Document reply;
        reply.Parse(row.reply);
        // The outer reply must parse in every row. The broken JSON is inside the "value" string,
        // where only getReplyValue meets it.
        ASSERT_FALSE(reply.HasParseError()) << row.reply;
        EXPECT_EQ(RkNetWorkScene::getReplyType(reply), row.type) << row.reply;
        // Filled by getReplyValue when it returns true, whether the value came as an object or as
        // text.
        rapidjson::Document value;
        EXPECT_EQ(RkNetWorkScene::getReplyValue(reply, value), row.hasValue) << row.reply;
        // Without a value there is no object to read a code or a text from.
        if (!row.hasValue) continue;
        EXPECT_EQ(RkNetWorkScene::getReplyCode(value), row.code) << row.reply;
        EXPECT_EQ(RkNetWorkScene::getReplyText(value, "msg"), row.msg) << row.reply;
    }
    rapidjson::Document doc;
    // The event hands back the very document it was given, so the addresses are compared. An event
    // of another kind and a null event both give null, which lets a receiver test the result once.
    RkNetReplyEvent replyEvent(&doc);
    RkAutoDataEvent<int> otherEvent(1);
    EXPECT_EQ(RkNetWorkScene::getReply(&replyEvent), &doc);
    EXPECT_EQ(RkNetWorkScene::getReply(&otherEvent), nullptr);
    EXPECT_EQ(RkNetWorkScene::getReply(nullptr), nullptr);
}

TEST_F(RkNetWorkSceneTest, AGameMessageIsSignedAndSentToTheSendAddress) {
    RkScriptedServer server;
    server.reply("{\"code\":1,\"type\":300046}");
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    // Only the base address is set; the path "/simple-server_en/send.do" is added by the sending
    // code, as the hit count below shows.
    http->setServerBaseUrl(server.baseUrl());
    http->setUserId("10001");
    http->setSignValue("abc123");
    engine::os::setNow(1700000000);
    RkJsonData json;
    json.add("n", 1);
    const std::string tag = RkNetWorkScene::sendGameMessage(json, 300046);
    // A tag that isn't empty is the sign that the request went out.
    EXPECT_FALSE(tag.empty());
    ASSERT_TRUE(game.waitUntil([] { return RkGameHarness::networkIdle(); }));
    game.advanceFrames(1);
    EXPECT_EQ(server.hits("/simple-server_en/send.do"), 1);
    // Building the body again gives the same bytes, because the clock is frozen and the session
    // values haven't changed since the send.
    EXPECT_EQ(server.received(), http->getSendData("{\"n\":1}", "300046"));
    EXPECT_EQ(counter.types, std::vector<int>{300046});
    http->setUserId("");
    http->setSignValue("");
}

// A screen that waits for an answer shows the indicator with the request
// under way, and none when nothing could be sent: the player would wait for
// an answer that never comes.
TEST_F(RkNetWorkSceneTest, AWaitedMessageShowsTheIndicatorOnlyWhenItIsSent) {
    RkScriptedServer server;
    server.reply("{\"code\":1,\"type\":300046}");
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    http->setServerBaseUrl(server.baseUrl());
    RkJsonData json;
    json.add("n", 1);
    // Each row holds its send as a function, so that the same two ways can be run again further
    // down, when no network scene is there.
    const struct Row {
        const char* name;
        std::function<std::string()> send;
    } rows[] = {
        {"message", [&json] { return RkNetWorkScene::sendGameMessageAndWait(json, 300046); }},
        {"text", [] { return RkNetWorkScene::sendGameTextAndWait("{\"n\":1}", 300046); }},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(row.send().empty()) << row.name;
        EXPECT_TRUE(RkViewWaiting::isWaiting()) << row.name;
        ASSERT_TRUE(game.waitUntil([] { return RkGameHarness::networkIdle(); }));
        game.advanceFrames(1);
        EXPECT_EQ(server.received(), http->getSendData("{\"n\":1}", "300046")) << row.name;
        // Closed by hand so that the next row has to raise its own indicator to pass.
        RkViewWaiting::closeWaiting();
    }
    EXPECT_EQ(counter.types, (std::vector<int>{300046, 300046}));

    // A plain game scene sends nothing.
    engine::Director::getInstance().runWithScene(engine::createWithInit<RkGameSceneBase>());
    game.advanceFrames(1);
    // With a plain scene running there is no network scene to send through, so both ways have to
    // return an empty tag and leave the indicator down.
    ASSERT_EQ(RkNetWorkScene::getNetWorkScene(), nullptr);
    for (const Row& row : rows) {
        EXPECT_TRUE(row.send().empty()) << row.name;
        EXPECT_FALSE(RkViewWaiting::isWaiting()) << row.name;
    }
    // Still one hit for each row of the first loop; the second loop added none.
    EXPECT_EQ(server.hits("/simple-server_en/send.do"), 2);
}

// Registers a player on the stand-in server the way the login view does and
// gives the session to the game.
void signIn(GameServer& server, const std::string& id) {
    // The password is hashed first, and that hash goes into both the signature and the form. The
    // signature covers type, id, hash and time joined in this order, with nothing between them.
    const std::string pwd = RkMD5("secret").toString();
    const std::string time = std::to_string(static_cast<long>(engine::os::now()));
    const std::string sign = RkMD5("160002" + id + pwd + time).toString();
    // A blocking client of its own, so that signing in leaves no trace in the game's pending
    // entries or reply events.
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Post(
        "/simple-server_en/register.do",
        "type=160002&id=" + id + "&pwd=" + pwd + "&name=&code=&time=" + time + "&sign=" + sign,
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    rapidjson::Document doc;
    doc.Parse(res->body.c_str());
    ASSERT_TRUE(doc.IsObject() && doc["code"].GetInt() == 1) << res->body;
    // The id from the server's answer is stored, not the one passed in. Both values must be in
    // place before a message is signed.
    RkBattleHttpData::getHttpData()->setUserId(doc["value"]["id"].GetString());
    RkBattleHttpData::getHttpData()->setSignValue(doc["value"]["sign"].GetString());
}

// Runs against the harness's game server with a registered player, so that the signatures are
// checked by a receiver and not only compared with an expected text.
class RkSignedMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.writeDefaultTextTable();
        ASSERT_NE(game.server(), nullptr);
        // Signing in uses the server directly and needs no scene, so it can come before the scene
        // is made.
        signIn(*game.server(), "player01");
        scene = NetScene::create();
        engine::Director::getInstance().runWithScene(scene);
        scene->getReplyEventSource().addEvent(&counter, &ReplyCounter::onNetCallEvent);
        game.advanceFrames(1);
    }
    // The body is signed with the session values of the moment, so a test can change them between
    // two calls.
    void send(const std::string& json, const std::string& type) {
        RkBattleHttpData* http = RkBattleHttpData::getHttpData();
        RkNetWorkScene::getNetWorkScene()->SendMsg(http->getSendUrl(),
                                                   http->getSendData(json, type), "");
    }
    RkGameHarness game;
    NetScene* scene = nullptr;
    ReplyCounter counter;
};

TEST_F(RkSignedMessageTest, TheServerAcceptsTheSignatureAndReadsAnAmpersandAsText) {
    send("{\"name\":\"a&b=c\",\"icon\":\"1.png\"}", "300044");
    ASSERT_TRUE(game.waitForReplies(300044));
    game.advanceFrames(1);
    EXPECT_EQ(counter.types, std::vector<int>{300044});
    auto logged = game.server()->requests().ofType(300044);
    ASSERT_EQ(logged.size(), 1u);
    ASSERT_NE(logged[0].field("msg"), nullptr);
    EXPECT_EQ(*logged[0].field("msg"), "{\"name\":\"a&b=c\",\"icon\":\"1.png\"}");
    // The five fields are type, name, msg, sign and time. An ampersand sent as it is would have
    // cut "msg" short at "a" and added a sixth field, "b".
    EXPECT_EQ(logged[0].fields.size(), 5u);
    // The form's own "name" is the user id. The "name" inside the JSON is just text within "msg"
    // and doesn't collide with it.
    EXPECT_EQ(*logged[0].field("name"), RkBattleHttpData::getHttpData()->getUserId());
}

TEST_F(RkSignedMessageTest, AWrongSigningValueIsRefusedWithItsMessage) {
    // Replaces the value the server gave at sign-in, so the server computes a different signature
    // from the one it receives.
    RkBattleHttpData::getHttpData()->setSignValue("forged");
    send("{}", "300046");
    ASSERT_TRUE(game.waitForReplies(300046));
    game.advanceFrames(1);
    EXPECT_TRUE(counter.types.empty());
    ASSERT_EQ(game.notices().size(), 1u);
    // The refusal's wording belongs to the server, so the test only rules out the text used for
    // unreadable replies and transport failures.
    EXPECT_NE(game.notices()[0], "Network error");
}

TEST_F(RkSignedMessageTest, TwoTransportFailuresGiveTwoDialogsEachResendingItsOwnRequest) {
    // The first two requests of this type lose their connection; the third and fourth, which are
    // the resends, are answered.
    game.server()->faults().set(300046, Fault::drop(2));
    send("{\"n\":1}", "300046");
    send("{\"n\":2}", "300046");
    // Dropped requests count here too, which is why the wait further down asks for 4 and not for
    // 2.
    ASSERT_TRUE(game.waitForReplies(300046, 2));
    game.advanceFrames(1);
    auto dialogs = reconnectionDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    // Which of the two fails first isn't fixed, so the bodies are only required to differ.
    EXPECT_NE(dialogs[0]->getBody(), dialogs[1]->getBody());
    // Each dialog's resend button (the top one is tapped first).
    EXPECT_TRUE(game.tap("btnClose"));
    EXPECT_TRUE(game.tap("btnClose"));
    ASSERT_TRUE(game.waitForReplies(300046, 4));
    game.advanceFrames(1);
    auto logged = game.server()->requests().ofType(300046);
    ASSERT_EQ(logged.size(), 4u);
    // Entries 0 and 1 are the dropped requests, 2 and 3 the resends. A multiset compares them
    // without regard to order, yet would still notice one body sent twice.
    std::multiset<std::string> resent{*logged[2].field("msg"), *logged[3].field("msg")};
    EXPECT_EQ(resent, (std::multiset<std::string>{"{\"n\":1}", "{\"n\":2}"}));
    EXPECT_EQ(counter.types, (std::vector<int>{300046, 300046}));
    EXPECT_TRUE(reconnectionDialogs().empty());
    game.assertIdle();
}

TEST_F(RkSignedMessageTest, ALateReplyIsHandledByTheSceneThatSentIt) {
    // Only the first request is held back, by 300 ms, which leaves time to change the scene while
    // it is under way.
    game.server()->faults().set(300046, Fault::delayBy(std::chrono::milliseconds(300), 1));
    send("{}", "300046");
    // The sending scene is replaced before the reply comes.
    NetScene* next = NetScene::create();
    ReplyCounter nextCounter;
    next->getReplyEventSource().addEvent(&nextCounter, &ReplyCounter::onNetCallEvent);
    RkGameSceneBase::changeScene(next);
    // Longer than the 0.8 s fade, so the new scene is the running one when the results are
    // checked.
    game.advanceSeconds(1.0);
    ASSERT_EQ(engine::Director::getInstance().runningScene(), next);
    ASSERT_TRUE(game.waitForReplies(300046));
    game.advanceFrames(2);
    // The reply follows the scene that sent it: the old scene's counter gets the event although
    // that scene has been replaced, and the new one hears nothing.
    EXPECT_EQ(counter.types, std::vector<int>{300046});
    EXPECT_TRUE(nextCounter.types.empty());
    game.advanceFrames(2);
}

TEST_F(RkSignedMessageTest, ARequestSentDuringTheFadeIsAnsweredOnTheIncomingScene) {
    NetScene* next = NetScene::create();
    ReplyCounter nextCounter;
    next->getReplyEventSource().addEvent(&nextCounter, &ReplyCounter::onNetCallEvent);
    RkGameSceneBase::changeScene(next);
    // The scene change has begun, so the request already belongs to the incoming scene although
    // the fade isn't over.
    send("{}", "300046");
    // The harness holds the game clock while the transfer runs, so the
    // reply is handled well inside the 0.8 s fade.
    ASSERT_TRUE(game.waitForReplies(300046, 1, 0.2));
    // Guards the point of the test: if the fade had ended by now, the reply would say nothing
    // about requests handled during it.
    EXPECT_TRUE(engine::Director::getInstance().isTransitioning());
    EXPECT_EQ(nextCounter.types, std::vector<int>{300046});
    EXPECT_TRUE(counter.types.empty());
    // Lets the fade run to its end before the test leaves.
    game.advanceSeconds(1.0);
}

// Replies built to break the game end as ordinary failures the player is
// told about, never as a crash or a reply raised to the screens.
TEST_F(RkNetWorkSceneTest, DeeplyNestedRepliesAreUnreadable) {
    RkScriptedServer server;
    // A depth of 2 gives "[[]]", so the brackets are balanced and only the depth is unusual.
    auto deepArray = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The first body is never closed. The second is valid JSON with a good code, nested 100000
    // deep. The third is a refusal whose nesting sits in a field nobody reads; its "refused" must
    // still not be shown, because the reply as a whole counts as unreadable.
    const std::vector<std::string> bodies = {
        std::string(300000, '['),
        "{\"code\":1,\"type\":300021,\"value\":" + deepArray(100000) + "}",
        "{\"code\":0,\"msg\":\"refused\",\"extra\":" + deepArray(1000) + "}",
    };
    for (const std::string& body : bodies) {
        server.reply(body);
        sendAndSettle(server.url(), "type=300021");
        // Only the first 60 characters go into a failure message, as the bodies run to hundreds of
        // thousands.
        EXPECT_EQ(game.notices(), std::vector<std::string>{"Network error"}) << body.substr(0, 60);
        EXPECT_TRUE(counter.types.empty()) << body.substr(0, 60);
        EXPECT_FALSE(RkViewWaiting::isWaiting());
        EXPECT_EQ(RkPendingRequestStore::getStore().pendingCount(), 0u);
        // The server did answer, so this isn't a transport failure and no resend is offered.
        EXPECT_TRUE(reconnectionDialogs().empty());
        game.advanceSeconds(4.5);  // the notice fades away
    }
}

TEST_F(RkNetWorkSceneTest, EndlessReplyFailsAsANetworkFailure) {
    engine::HttpClient& client = engine::HttpClient::getInstance();
    // A limit of 1 MiB is reached after 256 chunks of 4096 bytes, which keeps the test short.
    client.setMaxBodySize(1u << 20);
    RkScriptedServer server;
    server.replyEndlessly(std::string(4096, ' '));
    sendAndSettle(server.url(), "type=300021");
    // The client is shared by the whole process, so the normal limit is put back before the
    // checks.
    client.setMaxBodySize(engine::HttpClient::kDefaultMaxBodySize);
    EXPECT_EQ(game.notices(), std::vector<std::string>{"Network error"});
    EXPECT_TRUE(counter.types.empty());
    EXPECT_FALSE(RkViewWaiting::isWaiting());
    // Nothing came back, so the player may send the request again.
    EXPECT_EQ(reconnectionDialogs().size(), 1u);
}

}  // namespace
