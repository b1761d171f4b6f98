/*
 * Checks the overlays a game scene puts above its content: notices, the waiting indicator, the web
 * page, the image reveal, buttons, tips and prompts. Each test runs a plain scene without a
 * network part, opens an overlay and finds it again by tag, name or type. The harness then
 * advances the game clock by set amounts, so opening, showing and fading can be checked at chosen
 * moments. Overlays that must be single are opened twice or counted among the scene's children.
 */
#include <gtest/gtest.h>

#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/framework/RkWebView.h"
#include "Classes/framework/RkWidgetBubbleMessage.h"
#include "Classes/framework/RkWidgetButton.h"
#include "Classes/framework/RkWidgetImageShowLightEffect.h"
#include "Classes/framework/RkWidgetPromptTip.h"
#include "Classes/framework/RkWidgetSecInfoPrompt.h"
#include "Classes/framework/RkWorldBubbleMessage.h"
#include "engine/Director.h"
#include "engine/RadialProgress.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "engine/WebView.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "tests/framework/RkFrameworkTestScreens.h"

namespace {

class RkOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.writeDefaultTextTable();
        scene = rktest::runPlainScene();
        game.advanceFrames(1);
    }
    RkWorldBubbleMessage* noticeList() {
        // The list is found by its tag, and the cast gives null if the child there is of another
        // type, so callers check the result first.
        return dynamic_cast<RkWorldBubbleMessage*>(scene->childByTag(6000));
    }
    RkGameHarness game{false};
    RkGameSceneBase* scene = nullptr;
};

TEST_F(RkOverlaysTest, AtMostThreeNoticesNewestAtTheTopPlaceholder) {
    // Four notices for three places: "1" is the oldest and has to leave when "4" comes.
    for (const char* text : {"1", "2", "3", "4"}) scene->showBubbleMsg(1, text, false);
    EXPECT_EQ(game.notices(), (std::vector<std::string>{"2", "3", "4"}));
    RkWorldBubbleMessage* list = noticeList();
    ASSERT_NE(list, nullptr);
    // The messages are kept oldest first. Entry 0, "2", sits on Node_1 and entry 2, "4", on
    // Node_3, so index k belongs to the placeholder named k + 1.
    const auto& items = list->getMessages();
    for (int k = 0; k < 3; ++k) {
        engine::Node* placeholder = list->findInChildByName("Node_" + std::to_string(k + 1));
        EXPECT_EQ(items[k]->position(), placeholder->position()) << k;
        EXPECT_EQ(items[k]->anchorPoint(), engine::Vec2(0.f, 0.5f));
    }
    // The sound belongs to the showing, so the notice that was pushed out has played its own as
    // well.
    EXPECT_EQ(game.effectsPlayed("music/bubble.ogg").size(), 4u);
}

TEST_F(RkOverlaysTest, EveryNewNoticeRestartsAllTimers) {
    scene->showBubbleMsg(1, "first", false);
    game.advanceSeconds(2.9);
    scene->showBubbleMsg(1, "second", false);
    // The first notice is now 5.8 s old, well beyond the 4.0 s it would last alone. It is still
    // listed because the second one set its timer back at 2.9 s.
    game.advanceSeconds(2.9);
    EXPECT_EQ(game.notices(), (std::vector<std::string>{"first", "second"}));
    game.advanceSeconds(1.3);  // 3.0 s shown + 1.0 s fade since the second
    EXPECT_TRUE(game.notices().empty());
}

TEST_F(RkOverlaysTest, NoticeTextFromTheTextTableOrAsGiven) {
    // With true the text is a key into the text table, and an unknown key gives an empty notice
    // that still takes a place. With false the text is shown as it is, even if it happens to be a
    // key.
    scene->showBubbleMsg(1, "MSG_NET_ERROR", true);
    scene->showBubbleMsg(1, "NO_SUCH_KEY", true);
    scene->showBubbleMsg(1, "MSG_NET_ERROR", false);
    EXPECT_EQ(game.notices(), (std::vector<std::string>{"Network error", "", "MSG_NET_ERROR"}));
}

TEST_F(RkOverlaysTest, WaitingIndicatorIsSingleAndSwallowsTouches) {
    RkViewWaiting::closeWaiting();  // none: nothing happens
    RkViewWaiting::showWaiting();
    // The second call has to find the first indicator and add nothing. With two of them, one
    // closeWaiting might leave the other covering the screen.
    RkViewWaiting::showWaiting();
    int indicators = 0;
    for (engine::Node* child : scene->children()) {
        if (dynamic_cast<RkViewWaiting*>(child)) {
            ++indicators;
            EXPECT_EQ(child->tag(), RkViewWaiting::kTag);
            // Higher than the web page (1500), the image reveal (299999) and the prompts (400000),
            // so the indicator covers them all.
            EXPECT_EQ(child->localZ(), 9999999);
            auto* waiting = static_cast<RkViewWaiting*>(child);
            ASSERT_NE(waiting->getProgress(), nullptr);
        }
    }
    EXPECT_EQ(indicators, 1);
    game.advanceFrames(1);
    // The full-screen panel takes a tap meant for anything below.
    EXPECT_TRUE(engine::testkit::tapAt(engine::Vec2(10.f, 10.f)));
    // Just over a second, by which time the first fill is complete and the progress has been
    // flipped.
    game.advanceSeconds(1.1);
    auto* waiting = dynamic_cast<RkViewWaiting*>(scene->childByTag(RkViewWaiting::kTag));
    EXPECT_LT(waiting->getProgress()->scaleX(), 0.f);  // mirrored after the fill
    // The indicator has no end of its own; it stays until it is closed.
    RkViewWaiting::closeWaiting();
    EXPECT_FALSE(RkViewWaiting::isWaiting());
    game.assertIdle();
}

TEST_F(RkOverlaysTest, WebPageIsRecordedUntilClosed) {
    // An empty address opens no page, so there is nothing to close afterwards.
    RkWebView::OpenUrl("");
    EXPECT_FALSE(RkWebView::canCloseWebView());
    engine::TextureCache::getInstance().setFixtureSize("image/button/btn_back.png", 40, 40);
    RkWebView::OpenUrl("http://127.0.0.1:8080/GMTools_en/UIHelpServlet?type=3001");
    ASSERT_TRUE(RkWebView::canCloseWebView());
    RkWebView* page = RkWebView::getOpenPage();
    // Child of a lower order than the prompts and the waiting indicator, so both can still appear
    // above an open page.
    EXPECT_EQ(page->localZ(), 1500);
    EXPECT_TRUE(page->getWebView()->scalePagesToFit());
    // The page takes the full visible width and leaves 60 units of the height free, so the
    // expected size follows the screen instead of being fixed.
    const engine::Size visible = engine::Director::getInstance().visibleSize();
    EXPECT_EQ(page->getWebView()->contentSize(),
              engine::Size(visible.width, visible.height - 60.f));
    EXPECT_EQ(game.webPagesOpened(),
              std::vector<std::string>{"http://127.0.0.1:8080/GMTools_en/UIHelpServlet?type=3001"});
    game.advanceFrames(1);
    EXPECT_TRUE(game.tap("btnBack"));
    // The record is cleared by the tap itself. The button's node is only looked for after another
    // frame.
    EXPECT_FALSE(RkWebView::canCloseWebView());
    game.advanceFrames(1);
    EXPECT_EQ(game.findNode("btnBack"), nullptr);
}

TEST_F(RkOverlaysTest, ImageRevealReplacesARunningOneAndLeavesByItself) {
    engine::TextureCache::getInstance().setFixtureSize("image/weapon/w.png", 100, 80);
    RkWidgetImageShowLightEffect::showImage("image/weapon/w.png");
    auto* first = dynamic_cast<RkWidgetImageShowLightEffect*>(
        scene->childByTag(RkWidgetImageShowLightEffect::kTag));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->localZ(), 299999);
    // The light starts at -100, as far to the left as the picture is wide.
    EXPECT_EQ(first->getLight()->position(), engine::Vec2(-100.f, 0.f));
    game.advanceSeconds(0.3);
    // Called 0.3 s into the first reveal, while that one is still running.
    RkWidgetImageShowLightEffect::showImage("image/weapon/w.png");
    // Each comparison adds 1 or 0, so this counts the reveals among the children. A lookup by tag
    // alone would find one and miss a second.
    int reveals = 0;
    for (engine::Node* child : scene->children())
        reveals += child->tag() == RkWidgetImageShowLightEffect::kTag;
    EXPECT_EQ(reveals, 1);
    // Looked up afresh, since "first" points to the reveal that was replaced and must not be used
    // any more.
    auto* second = dynamic_cast<RkWidgetImageShowLightEffect*>(
        scene->childByTag(RkWidgetImageShowLightEffect::kTag));
    // Timed from the second call: 0.7 s later the picture has reached its full scale, and 3.0 s
    // after that the reveal has removed itself.
    game.advanceSeconds(0.7);
    EXPECT_FLOAT_EQ(second->getImage()->scaleX(), 1.0f);
    game.advanceSeconds(3.0);
    EXPECT_EQ(scene->childByTag(RkWidgetImageShowLightEffect::kTag), nullptr);
}

// Stores the button carried by each click, so a test can tell which one was pressed as well as how
// often.
class ClickCounter : public engine::Ref {
public:
    void onClick(engine::Ref* event) {
        if (auto* e = dynamic_cast<RkAutoDataEvent<RkWidgetButton*>*>(event))
            clicked.push_back(e->getValue());
    }
    std::vector<RkWidgetButton*> clicked;
};

TEST_F(RkOverlaysTest, TextButtonRaisesItsClickOnTouchEndOnly) {
    engine::TextureCache::getInstance().setFixtureSize("image/button/btn_n.png", 120, 50);
    RkWidgetButton* button = RkWidgetButton::create("Buy", "image/button/btn_n.png", "", "");
    // The parts are loaded before the button is added or its label is read.
    button->loadJsonWithUI();
    scene->addChild(button);
    ClickCounter counter;
    button->getClickEventSource().addEvent(&counter, &ClickCounter::onClick);
    // The button takes its size from its picture, which was set to 120 by 50 above.
    EXPECT_EQ(button->contentSize(), engine::Size(120.f, 50.f));
    EXPECT_EQ(button->getLabel()->getString(), "Buy");
    EXPECT_FLOAT_EQ(button->getLabel()->scaleX(), 0.75f);
    game.advanceFrames(1);
    EXPECT_TRUE(game.tap("btnTouch"));
    // One complete tap gives one entry. A click raised on touch begin as well would give two.
    EXPECT_EQ(counter.clicked, std::vector<RkWidgetButton*>{button});
}

TEST_F(RkOverlaysTest, ResourceTipIsSizedFromIconAndTextOnce) {
    RkWidgetPromptTip* tip = RkWidgetPromptTip::createTip("abcd", 0);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->imgIcon.value->isVisible());  // no icon for the type
    const float text = tip->txtContent.value->contentSize().width;
    EXPECT_GT(text, 0.f);
    // The icon is hidden but its width still counts in the background, which is that width plus
    // the text's width plus 45.
    const float icon = tip->imgIcon.value->contentSize().width;
    EXPECT_EQ(tip->imgBack.value->contentSize(), engine::Size(icon + text + 45.f, 46.f));
    // Sizing the tip a second time must not make it grow: the height stays 46.
    tip->resetBackSize();
    EXPECT_EQ(tip->imgBack.value->contentSize().height, 46.f);
    tip->show();
    // show finds the running scene itself, so the caller doesn't have to pass a parent.
    EXPECT_EQ(tip->parent(), scene);
}

TEST_F(RkOverlaysTest, TimedPromptClosesItselfAndModalPromptWaitsForOK) {
    RkWidgetSecInfoPrompt::showPrompt("saved");
    auto* timed =
        dynamic_cast<RkWidgetSecInfoPrompt*>(scene->childByTag(RkWidgetSecInfoPrompt::kPromptTag));
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->localZ(), 400000);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);  // the timed kind never locks
    // The times add up to 2.7 s for opening, showing and closing, after which the prompt has
    // removed itself.
    game.advanceSeconds(0.3 + 2.0 + 0.4);
    EXPECT_EQ(scene->childByTag(RkWidgetSecInfoPrompt::kPromptTag), nullptr);

    RkWidgetSecInfoPrompt* modal = RkWidgetSecInfoPrompt::create(RkSecInfoPromptTypeModal);
    modal->loadJsonWithUI();
    modal->setContent("learn?");
    int oks = 0;
    // A local struct can't reach the test's local variables, so it is given a pointer to the
    // count.
    struct OK : engine::Ref {
        int* count;
        void on(engine::Ref*) { ++*count; }
    } ok;
    ok.count = &oks;
    modal->getOKEventSource().addEvent(&ok, &OK::on);
    scene->addChild(modal);
    // Adding the modal prompt takes one touch lock, which is given back once it has opened. Until
    // then a tap on OK isn't tried.
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 1);
    game.advanceSeconds(0.4);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    EXPECT_EQ(game.textOf("txtContent"), "learn?");
    // Nearly twice the 2.7 s a timed prompt lasts, so finding the OK button afterwards shows that
    // this kind doesn't close by itself.
    game.advanceSeconds(5.0);
    EXPECT_TRUE(game.tap("btnOK"));
    // The handler has run by the time the tap returns, while the prompt itself needs another 0.4 s
    // to go away.
    EXPECT_EQ(oks, 1);
    game.advanceSeconds(0.4);
    EXPECT_EQ(game.findNode("btnOK"), nullptr);
    game.assertIdle();
}

}  // namespace
