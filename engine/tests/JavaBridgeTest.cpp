/*
 * Checks the bridge between the engine and Java without a Java side: calls are recorded, and
 * boolean calls are answered from methods registered by the test. In the other direction,
 * notifications posted from any thread wait on the main-thread queue until it is drained and then
 * reach a single handler. The bridge and the queue are both process-wide, so the fixture clears
 * them around each test.
 */
#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::JavaBridge;
using engine::MainThreadQueue;

const char* const kClass = "org.example.rk.AppBridge";

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogCapture::setEchoToStdout(false);
        engine::LogCapture::clear();
        // Notifications left by an earlier test are run off before the reset, so they cannot reach
        // a handler installed by this test.
        MainThreadQueue::getInstance().drain();
        bridge().reset();
    }
    // Also drops the handler, whose lambda refers to locals of the test that has just ended.
    void TearDown() override { bridge().reset(); }
    static JavaBridge& bridge() { return JavaBridge::getInstance(); }
};

TEST_F(JavaBridgeTest, UnregisteredVoidCallsAreRecordedWithTheirArguments) {
    struct Case {
        const char* method;
        const char* signature;
        JavaBridge::Args args;
    };
    // The signatures are JNI descriptors: each Ljava/lang/String; is one string parameter and V
    // means no result. The argument lists match them in number, and include an empty string and
    // non-ASCII bytes that must come back unchanged.
    const std::vector<Case> cases = {
        {"GameEvent", "(Ljava/lang/String;Ljava/lang/String;)V", {"button_100001", "click:1"}},
        {"startLevel", "(Ljava/lang/String;)V", {"level_1"}},
        {"endLevel", "(Ljava/lang/String;)V", {"level_1"}},
        {"failedLevel", "(Ljava/lang/String;)V", {"level_2"}},
        {"pay", "(Ljava/lang/String;)V", {"goods_6"}},
        {"share", "()V", {}},
        {"startFeedbackActivity", "()V", {}},
        {"createChatAccountOnServer",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"a", "b", "c"}},
        {"loginChatServer",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"a", "", "\xe5\x90\x8d"}},
        {"openMainActivity", "(Ljava/lang/String;)V", {"nick"}},
    };
    for (const auto& c : cases) bridge().callVoid(kClass, c.method, c.signature, c.args);

    const auto& calls = bridge().getCalls();
    ASSERT_EQ(calls.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(calls[i].className, kClass);
        EXPECT_EQ(calls[i].method, cases[i].method);
        EXPECT_EQ(calls[i].signature, cases[i].signature);
        EXPECT_EQ(calls[i].args, cases[i].args) << cases[i].method;
        // Nothing is registered here, so each call is recorded but marked as not found.
        EXPECT_FALSE(calls[i].found);
    }
    ASSERT_EQ(bridge().getCallsTo("GameEvent").size(), 1u);
    EXPECT_EQ(bridge().getCallsTo("GameEvent")[0].args[1], "click:1");
}

TEST_F(JavaBridgeTest, BooleanAnswerNeedsTheExactClassMethodAndSignature) {
    const char* const sig = "(Ljava/lang/String;)Z";
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        bool answer;
    };
    // Only the exact method registered to answer true does.
    bridge().registerMethod(kClass, "matchesString", sig, true);
    // No answer is given, so it defaults to false. The method counts as found all the same, which
    // tells it apart from an unknown one.
    bridge().registerMethod(kClass, "isReady", "()Z");
    // The second row differs from the first only in its result type, V in place of Z, and the
    // third only in its class; either is enough to miss the registered method.
    const Case cases[] = {
        {kClass, "matchesString", sig, true},
        {kClass, "matchesString", "(Ljava/lang/String;)V", false},
        {"org.example.Other", "matchesString", sig, false},
        {kClass, "isReady", "()Z", false},
        {kClass, "unknown", "()Z", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bridge().callBoolean(c.className, c.method, c.signature, {"name"}), c.answer)
            << c.className << " " << c.method << c.signature;

    const auto& calls = bridge().getCalls();
    // All five calls are recorded, found or not. Entries 0 and 3 match registered methods, and
    // entry 3 still answered false.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_TRUE(calls[0].found);
    EXPECT_FALSE(calls[1].found);
    EXPECT_TRUE(calls[3].found);
    EXPECT_EQ(calls[0].args, JavaBridge::Args{"name"});

    // Registering the same method again replaces its answer and does not remove it.
    bridge().registerMethod(kClass, "matchesString", sig, false);
    EXPECT_FALSE(bridge().callBoolean(kClass, "matchesString", sig, {"name"}));
    EXPECT_TRUE(bridge().hasMethod(kClass, "matchesString", sig));
}

TEST_F(JavaBridgeTest, DefaultMatchesStringIsFalse) {
    EXPECT_FALSE(bridge().callBoolean(kClass, "matchesString", "(Ljava/lang/String;)Z", {"nick"}));
    // The unanswered call is recorded too, so a test can see that the question was asked.
    ASSERT_EQ(bridge().getCallsTo("matchesString").size(), 1u);
}

TEST_F(JavaBridgeTest, NotificationFromAnotherThreadIsHandledOnTheMainThread) {
    // Keeps whether a values pointer was passed apart from the values themselves, since a null
    // pointer and an empty map would otherwise look alike.
    struct Received {
        std::string name;
        bool hadValues;
        JavaBridge::Values values;
        std::thread::id thread;
    };
    std::vector<Received> received;
    bridge().setNotificationHandler(
        [&received](const std::string& name, const JavaBridge::Values* values) {
            received.push_back({name, values != nullptr, values ? *values : JavaBridge::Values(),
                                std::this_thread::get_id()});
        });

    std::thread platform([] {
        JavaBridge::Values values = {{"OrderId", "77"}};
        bridge().postNotification("paySuccess", &values);
        // Changed after posting and before the drain, so the handler sees 77 only if the bridge
        // copied the map when it was posted.
        values["OrderId"] = "changed after posting";
        bridge().postNotification("chat", nullptr);
    });
    // Joined before the check, so both notifications have been posted, and an empty list means
    // they are waiting on the queue.
    platform.join();
    EXPECT_TRUE(received.empty());

    MainThreadQueue::getInstance().drain();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].name, "paySuccess");
    EXPECT_TRUE(received[0].hadValues);
    EXPECT_EQ(received[0].values, (JavaBridge::Values{{"OrderId", "77"}}));
    // The handler ran on the draining thread, not on the one that posted.
    EXPECT_EQ(received[0].thread, std::this_thread::get_id());
    EXPECT_EQ(received[1].name, "chat");
    EXPECT_FALSE(received[1].hadValues);
}

TEST_F(JavaBridgeTest, NotificationWithoutHandlerIsLogged) {
    bridge().postNotification("pay", nullptr);
    // The missing handler is noticed when the queued notification is run, so the log is read after
    // the drain.
    MainThreadQueue::getInstance().drain();
    EXPECT_TRUE(engine::LogCapture::contains("notification pay has no handler"));
}

TEST_F(JavaBridgeTest, ResetForgetsMethodsCallsAndHandler) {
    bridge().registerMethod(kClass, "matchesString", "(Ljava/lang/String;)Z", true);
    bridge().callVoid(kClass, "share", "()V", {});
    bool handled = false;
    bridge().setNotificationHandler(
        [&handled](const std::string&, const JavaBridge::Values*) { handled = true; });
    bridge().reset();
    EXPECT_TRUE(bridge().getCalls().empty());
    EXPECT_FALSE(bridge().hasMethod(kClass, "matchesString", "(Ljava/lang/String;)Z"));
    // Posted after the reset and then drained, so a handler that had survived would set the flag.
    bridge().postNotification("pay", nullptr);
    MainThreadQueue::getInstance().drain();
    EXPECT_FALSE(handled);
}

}  // namespace
