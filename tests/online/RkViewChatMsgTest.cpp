#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/online/RkViewChatMsg.h"
#include "Classes/online/RkWidgetChatMsgItem.h"
#include "engine/Director.h"
#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "tests/support/RkGameHarness.h"

// The chat overlay: chat notifications of the Java part reach it through
// the bridge, as the application registers it at launch.
namespace {

class RkViewChatMsgTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.boot();
        game.advanceFrames(1);
        engine::LogCapture::clear();
    }

    static void notify(const std::string& name, const std::string& msg) {
        RkJniHelper::Values values{{"name", name}, {"msg", msg}};
        RkJniHelper::postNotification("chat", &values);
    }
    // An overlay on the running scene, as something would open it.
    RkViewChatMsg* openOverlay() {
        RkViewChatMsg* overlay = RkViewChatMsg::create();
        overlay->loadJsonWithUI();
        engine::Director::getInstance().runningScene()->addChild(overlay, 2000);
        return overlay;
    }
    static std::vector<std::string> rowTexts(const RkViewChatMsg& overlay) {
        std::vector<std::string> out;
        for (RkWidgetChatMsgItem* row : overlay.shownRows())
            out.push_back(row->content.get() ? row->content.get()->getString() : "?");
        return out;
    }

    RkGameHarness game{false};
};

TEST_F(RkViewChatMsgTest, WithNoOverlayAChatTextEndsInTheLogLine) {
    ASSERT_EQ(RkViewChatMsg::getCurrViewChatMsg(), nullptr);
    notify("ann", "hello");
    EXPECT_TRUE(engine::LogCapture::contains("currViewChatMsg is NULL"));
    EXPECT_FALSE(engine::LogCapture::contains("pMsg:"));
    game.assertIdle();
}

TEST_F(RkViewChatMsgTest, TextsShowOneEveryHalfSecondOldestFirstAndFiveAtMost) {
    RkViewChatMsg* overlay = openOverlay();
    ASSERT_EQ(RkViewChatMsg::getCurrViewChatMsg(), overlay);
    for (int i = 1; i <= 7; ++i) notify("ann", "m" + std::to_string(i));
    EXPECT_TRUE(engine::LogCapture::contains("pMsg:ann:m1"));
    EXPECT_EQ(overlay->pendingTexts().size(), 7u);
    EXPECT_TRUE(overlay->shownRows().empty());
    game.advanceSeconds(0.55);
    EXPECT_EQ(rowTexts(*overlay), std::vector<std::string>{"ann:m1"});
    game.advanceSeconds(0.5 * 7);
    EXPECT_EQ(rowTexts(*overlay),
              (std::vector<std::string>{"ann:m3", "ann:m4", "ann:m5", "ann:m6", "ann:m7"}));
    EXPECT_EQ(overlay->msgList.get()->itemCount(), 5u);
    EXPECT_TRUE(overlay->pendingTexts().empty());

    // Gone with the overlay: the next text ends in the log line again.
    overlay->removeFromParent(true);
    game.advanceFrames(2);
    EXPECT_EQ(RkViewChatMsg::getCurrViewChatMsg(), nullptr);
    engine::LogCapture::clear();
    notify("ann", "late");
    EXPECT_TRUE(engine::LogCapture::contains("currViewChatMsg is NULL"));
    game.assertIdle();
}

TEST_F(RkViewChatMsgTest, TheButtonSlidesTheOverlayAndATapOpensTheChatScreen) {
    RkViewChatMsg* overlay = openOverlay();
    game.advanceFrames(1);
    ASSERT_TRUE(game.tap("panButton"));
    EXPECT_TRUE(overlay->shown.get());
    game.advanceSeconds(0.5);
    ASSERT_TRUE(game.tap("panButton"));
    EXPECT_FALSE(overlay->shown.get());
    game.advanceSeconds(0.5);
    engine::JavaBridge::getInstance().reset();
    ASSERT_TRUE(game.tap("panClick"));
    EXPECT_EQ(engine::JavaBridge::getInstance().getCallsTo("openMainActivity").size(), 1u);
    game.assertIdle();
}

}  // namespace
