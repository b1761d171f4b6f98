/*
 * Checks both directions of the bridge between the game and Java on a machine without Java.
 * Outgoing calls are recorded by the bridge and compared by method name, signature and arguments.
 * Incoming notifications are routed to a payment or a chat receiver, and those posted from another
 * thread wait in the main-thread queue until it is drained. The bridge, the queue, the log capture
 * and the helper are shared by the tests, so the fixture clears them.
 */
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/data/RkUserData.h"
#include "engine/FileUtils.h"
#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/TempDir.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class RkJniHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Calls recorded by an earlier test would upset the exact counts in expectCalls, and
        // leftover queue or log entries could make later checks pass wrongly.
        engine::JavaBridge::getInstance().reset();
        engine::MainThreadQueue::getInstance().clear();
        engine::LogCapture::clear();
        engine::LogCapture::setEchoToStdout(false);
        RkJniHelper::setPaymentReceiver(nullptr);
        RkJniHelper::setChatReceiver(nullptr);
        // The handler is installed after the bridge has been reset, ready for the test that posts
        // through the bridge from another thread.
        RkJniHelper::installNotificationHandler();
    }
    void TearDown() override {
        // A payment receiver set by a test captures that test's local variables, so it must not
        // stay installed once the test is over.
        RkJniHelper::setPaymentReceiver(nullptr);
        RkJniHelper::removeHelper();
        engine::JavaBridge::getInstance().reset();
    }
    const std::string& cls() { return RkJniHelper::getBridgeClassName(); }

    struct Expect {
        const char* method;
        const char* signature;
        // Arguments are held as text, so numbers are compared in their printed form.
        engine::JavaBridge::Args args;
    };
    // The recorded calls are these, in order, on the bridge class; nothing
    // is registered on a headless machine, so each was a no-op.
    void expectCalls(const std::vector<Expect>& expected) {
        const auto& calls = engine::JavaBridge::getInstance().getCalls();
        // The sizes are asserted first because the loop indexes the expected list by the number of
        // recorded calls.
        ASSERT_EQ(calls.size(), expected.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].className, cls());
            EXPECT_EQ(calls[i].method, expected[i].method);
            EXPECT_EQ(calls[i].signature, expected[i].signature);
            EXPECT_EQ(calls[i].args, expected[i].args);
            EXPECT_FALSE(calls[i].found);
        }
    }
};

TEST_F(RkJniHelperTest, OutgoingCallsReachTheirJavaMethods) {
    RkJniHelper* h = RkJniHelper::getHelper();
    h->GameEvent("button_100001", "click:1");
    // The Java names are not always those of the helper: battles become levels here, and
    // startFacebookActivity below reaches "share".
    h->startBattle("b1");
    h->endBattle("b2");
    h->failedBattle("b3");
    h->pay("code7");
    h->startFeedbackActivity();
    h->startFacebookActivity();
    h->createChatAccountOnServer("u", "n", "p");
    h->loginChatServer("u", "n", "p");

    // The signatures use JNI notation: the parameter types stand in brackets and V after them
    // means no return value. Java finds a method by name and signature together, so a wrong
    // signature misses it even if the name is right.
    expectCalls({
        {"GameEvent", "(Ljava/lang/String;Ljava/lang/String;)V", {"button_100001", "click:1"}},
        {"startLevel", "(Ljava/lang/String;)V", {"b1"}},
        {"endLevel", "(Ljava/lang/String;)V", {"b2"}},
        {"failedLevel", "(Ljava/lang/String;)V", {"b3"}},
        {"pay", "(Ljava/lang/String;)V", {"code7"}},
        {"startFeedbackActivity", "()V", {}},
        {"share", "()V", {}},
        {"createChatAccountOnServer",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"u", "n", "p"}},
        {"loginChatServer",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"u", "n", "p"}},
    });
}

// The calls nothing in the game makes yet are recorded like the others.
TEST_F(RkJniHelperTest, ChatScreenAndPaymentCallsReachTheirJavaMethods) {
    RkJniHelper* h = RkJniHelper::getHelper();
    h->openMainActivity();
    h->buy("gold_pack", 4.99);
    h->buy("", -0.5);
    // This overload takes two integers and a text, and is told apart from pay with a single code
    // by its signature, which starts with II.
    h->pay(7, -2, "order 12");

    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The writable path is shared by the process, so the old one is kept and put back at the end.
    const std::string writable = files.getWritablePath();
    engine::TempDir dir("rk-jni-");
    ASSERT_TRUE(dir.write("user.xml", R"(<config><user nickname="Kestrel 9"/></config>)"));
    files.setWritablePath(dir.path());
    // The store must be dropped after the path has changed, so that the next access loads the
    // player file from the temporary folder. The second openMainActivity then passes that file's
    // nickname, where the first passed an empty text.
    RkUserData::destroyRkUserData();
    RkUserData::getRkUserData();
    h->openMainActivity();
    // The store is dropped again so that the fixture's player does not leak into later tests.
    RkUserData::destroyRkUserData();
    files.setWritablePath(writable);

    expectCalls({
        {"openMainActivity", "(Ljava/lang/String;)V", {""}},
        {"buy", "(Ljava/lang/String;D)V", {"gold_pack", "4.99"}},
        {"buy", "(Ljava/lang/String;D)V", {"", "-0.5"}},
        {"pay", "(IILjava/lang/String;)V", {"7", "-2", "order 12"}},
        {"openMainActivity", "(Ljava/lang/String;)V", {"Kestrel 9"}},
    });
}

TEST_F(RkJniHelperTest, MatchesStringAnswersFalseUnlessJavaSaysTrue) {
    RkJniHelper* h = RkJniHelper::getHelper();
    // With no Java method registered there is no answer, and the helper must treat that as false.
    EXPECT_FALSE(h->matchesString("bad"));
    engine::JavaBridge::getInstance().registerMethod(cls(), "matchesString",
                                                     "(Ljava/lang/String;)Z", true);
    EXPECT_TRUE(h->matchesString("bad"));
    // Registering the same name and signature again replaces the earlier answer, so the result
    // turns back to false.
    engine::JavaBridge::getInstance().registerMethod(cls(), "matchesString",
                                                     "(Ljava/lang/String;)Z", false);
    EXPECT_FALSE(h->matchesString("bad"));
}

TEST_F(RkJniHelperTest, NotificationRoutingTable) {
    std::vector<std::string> payments;
    bool shopOpen = false;
    RkJniHelper::setPaymentReceiver(
        [&](const std::string& n, RkJniHelper& helper, const std::string& orderId) {
            // Returning false tells the helper that the payment was not taken, which stands for
            // the shop being closed.
            if (!shopOpen) return false;
            // The entry joins the notification name, the helper's goods and order ids and the id
            // from the notification, as in "pay|3|o9|P1".
            payments.push_back(n + "|" + std::to_string(helper.getGoodsId()) + "|" +
                               helper.getOrderId() + "|" + orderId);
            return true;
        });
    RkJniHelper::getHelper()->setGoodsId(3);
    RkJniHelper::getHelper()->setOrderId("o9");

    RkJniHelper::Values pay{{"OrderId", "P1"}};
    RkJniHelper::postNotification("pay", &pay);
    EXPECT_TRUE(payments.empty());
    // The payment refused above is not kept for later: opening the shop and posting two more gives
    // two entries, not three.
    shopOpen = true;
    RkJniHelper::postNotification("pay", &pay);
    // A notification may come without values. The order id is then empty, which leaves the second
    // entry ending in a bare separator.
    RkJniHelper::postNotification("paySuccess", nullptr);
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0], "pay|3|o9|P1");
    EXPECT_EQ(payments[1], "paySuccess|3|o9|");

    RkJniHelper::Values chat{{"name", "ann"}, {"msg", "hi"}};
    RkJniHelper::postNotification("chat", &chat);
    // With no chat receiver installed the message is dropped and a log line is written instead.
    EXPECT_TRUE(engine::LogCapture::contains("currViewChatMsg is NULL"));
    std::string got;
    RkJniHelper::setChatReceiver([&](const std::string& text) { got = text; });
    RkJniHelper::postNotification("chat", &chat);
    EXPECT_EQ(got, "ann:hi");
    RkJniHelper::postNotification("other", nullptr);
    // A name that is neither of the payment names still goes to the chat receiver. Without values
    // both the name and the message are empty, so what remains is the colon between them.
    EXPECT_EQ(got, ":");
    for (const char* n : {"pay", "paySuccess", "chat", "other"}) {
        EXPECT_TRUE(engine::LogCapture::contains(std::string("android send Notification::") + n))
            << n;
    }
}

TEST_F(RkJniHelperTest, NotificationFromAnotherThreadIsHandledOnTheMainThread) {
    std::string got;
    std::thread::id where;
    RkJniHelper::setChatReceiver([&](const std::string& text) {
        got = text;
        where = std::this_thread::get_id();
    });
    std::thread java([] {
        // These values are gone once the thread ends, before the queue is drained, so the queued
        // notification has to carry its own copy.
        engine::JavaBridge::Values v{{"name", "a"}, {"msg", "b"}};
        engine::JavaBridge::getInstance().postNotification("msg", &v);
    });
    // Joining first means the post has certainly happened, so the empty result below shows that it
    // was queued and not handled on the other thread.
    java.join();
    EXPECT_EQ(got, "");
    // Draining runs the queued work on the calling thread, here the test's own, and the recorded
    // thread id confirms it.
    engine::MainThreadQueue::getInstance().drain();
    EXPECT_EQ(got, "a:b");
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(RkJniHelperTest, RemoveHelperDropsThePaymentFields) {
    RkJniHelper::getHelper()->setGoodsCode("g");
    ASSERT_TRUE(RkJniHelper::hasHelper());
    RkJniHelper::removeHelper();
    EXPECT_FALSE(RkJniHelper::hasHelper());
    // Asking again creates a fresh helper, so the empty goods code shows that the old fields went
    // with the one removed.
    EXPECT_EQ(RkJniHelper::getHelper()->getGoodsCode(), "");
}

}  // namespace
