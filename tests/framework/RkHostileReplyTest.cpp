/*
 * Sends requests from the game's network scene to a local test server and checks what the player
 * is left with when the reply cannot be used. Each round sends a request, puts up the waiting
 * indicator, waits until the network is idle and then looks at the notices, the reply events, the
 * pending store and the reconnection dialog. An unreadable reply ends with a notice alone, whereas
 * a transfer that fails also offers to send the request again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/RkDialogReconnection.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkPendingRequestStore.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "tests/support/RkGameHarness.h"
#include "tests/support/RkHostileServer.h"

namespace {

class NetScene : public RkNetWorkScene {
public:
    static NetScene* create() { return engine::createWithInit<NetScene>(); }
};

class ReplyCounter : public engine::Ref {
public:
    void onNetCallEvent(engine::Ref* /*event*/) { ++count; }
    int count = 0;
};

size_t reconnectionDialogCount() {
    size_t found = 0;
    // Just the direct children of the running scene are counted, and the result is zero if no
    // scene runs.
    if (engine::Scene* running = engine::Director::getInstance().runningScene()) {
        for (engine::Node* child : running->children()) {
            if (dynamic_cast<RkDialogReconnection*>(child)) ++found;
        }
    }
    return found;
}

// The game's network scene against a server whose replies are built to
// break it: each reply must end as an ordinary failure the player is told
// about, never as a crash or a reply raised to the screens.
class RkHostileReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.writeDefaultTextTable();
        scene = NetScene::create();
        engine::Director::getInstance().runWithScene(scene);
        // The counter stands in for the screens: if it stays at zero, no reply was passed on to
        // them.
        scene->getReplyEventSource().addEvent(&counter, &ReplyCounter::onNetCallEvent);
        game.advanceFrames(1);
    }
    void TearDown() override {
        // The size limit belongs to the shared client and one test lowers it, so it is put back
        // for whichever test follows.
        engine::HttpClient::getInstance().setMaxBodySize(engine::HttpClient::kDefaultMaxBodySize);
    }
    void sendAndSettle() {
        RkNetWorkScene::getNetWorkScene()->SendMsg(server.url(), "type=300021", "");
        // The indicator is put up by hand, so that finding it gone afterwards shows that the
        // failure path closed it.
        RkViewWaiting::showWaiting();
        ASSERT_TRUE(game.waitUntil([] { return RkGameHarness::networkIdle(); }, 30.0));
        game.advanceFrames(1);
    }
    RkGameHarness game{false};
    RkHostileServer server;
    NetScene* scene = nullptr;
    ReplyCounter counter;
};

std::string deepArray(int depth) {
    // A depth of 3 gives "[[[]]]", which is valid JSON, so depth is the one thing that makes it
    // hard to read.
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(RkHostileReplyTest, DeeplyNestedRepliesAreUnreadable) {
    // The first body is never closed, while the other two are well formed but nested deeply inside
    // an otherwise ordinary reply. The last one has its own msg text, yet the player must see
    // "Network error", so no part of such a reply is used.
    const std::vector<std::string> bodies = {
        std::string(300000, '['),
        "{\"code\":1,\"type\":300021,\"value\":" + deepArray(100000) + "}",
        "{\"code\":0,\"msg\":\"refused\",\"extra\":" + deepArray(1000) + "}",
    };
    for (const std::string& body : bodies) {
        server.reply(body);
        sendAndSettle();
        EXPECT_EQ(game.notices(), std::vector<std::string>{"Network error"}) << body.substr(0, 60);
        EXPECT_EQ(counter.count, 0) << body.substr(0, 60);
        EXPECT_FALSE(RkViewWaiting::isWaiting());
        // A reply did arrive, so the request is no longer pending and the player is not asked to
        // send it again.
        EXPECT_EQ(RkPendingRequestStore::getStore().pendingCount(), 0u);
        EXPECT_EQ(reconnectionDialogCount(), 0u);
        // The notice must be gone before the next body is tried, since each round expects the list
        // to hold exactly one.
        game.advanceSeconds(4.5);  // the notice fades away
    }
}

TEST_F(RkHostileReplyTest, EndlessReplyFailsAsANetworkFailure) {
    // The limit becomes 1,048,576 bytes, which 256 of the 4096-byte chunks below fill. Without a
    // limit the transfer would have no end.
    engine::HttpClient::getInstance().setMaxBodySize(1u << 20);
    server.replyEndlessly(std::string(4096, ' '));
    sendAndSettle();
    EXPECT_EQ(game.notices(), std::vector<std::string>{"Network error"});
    EXPECT_EQ(counter.count, 0);
    EXPECT_FALSE(RkViewWaiting::isWaiting());
    // Nothing came back, so the player may send the request again.
    EXPECT_EQ(reconnectionDialogCount(), 1u);
}

}  // namespace
