/*
 * Loads small fixture layouts into a plain scene and checks how a layout finds its widgets by
 * name, binds touches to them, moves the button highlight, counts touch locks and enters the
 * tutorial registry. The fixtures are written before the scene starts; a test then loads and
 * attaches a layout and drives it by frames, seconds and taps. The lock count, the event
 * dispatcher and the registry are shared by the layouts, so tests that change them bring them back
 * to a neutral state.
 */
#include "Classes/framework/RkUILayout.h"

#include <gtest/gtest.h>

#include "Classes/tutorial/RkInductionData.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/framework/RkFrameworkTestScreens.h"

namespace {

class RkUILayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        rktest::writeFixtureLayouts(game);
        scene = rktest::runPlainScene();
    }
    // The name has to be set before the load, which takes no argument and would otherwise leave an
    // empty root. The returned pointer holds no reference, so it must not be used once the layout
    // is removed.
    RkUILayout* loaded(const std::string& json) {
        RkUILayout* layout = RkUILayout::create();
        layout->setJsonName(json);
        layout->loadJsonWithUI();
        scene->addChild(layout);
        return layout;
    }
    RkGameHarness game{false};
    RkGameSceneBase* scene = nullptr;
};

class RootSpy : public RkUILayout {
public:
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override { seenRoot = root; }
    engine::ui::Layout* seenRoot = nullptr;
};

TEST_F(RkUILayoutTest, EmptyJsonNameGivesAnEmptyRootAndStillCallsTheHook) {
    RootSpy* spy = engine::createWithInit<RootSpy>();
    spy->loadJsonWithUI();
    ASSERT_NE(spy->getUIRoot(), nullptr);
    EXPECT_EQ(spy->seenRoot, spy->getUIRoot());
    EXPECT_TRUE(spy->getUIRoot()->children().empty());
    EXPECT_TRUE(spy->isIgnoreAnchorPointForPosition());
}

TEST_F(RkUILayoutTest, LoadTakesTheRootSizeAndFindsWidgetsByName) {
    RkUILayout* layout = loaded("LayerTestView.csb");
    EXPECT_EQ(layout->contentSize(), engine::Size(600.f, 400.f));
    struct Case {
        const char* name;
        const char* expectText;  // nullptr: no hit; "" any node
    } cases[] = {
        {"TestView", ""},   // the root itself
        {"btnB", ""},       // nested
        {"same", "first"},  // depth-first: the nested one comes first
        {"SAME", nullptr},  // exact names only
        {"missing", nullptr},
    };
    for (const auto& c : cases) {
        engine::Node* hit = layout->findInChildByName(c.name);
        // A null expectText ends the case once the miss is confirmed. An empty one passes this
        // test, but its first character is the terminator, so only the name is compared; "first"
        // goes on to compare the text as well.
        if (!c.expectText) {
            EXPECT_EQ(hit, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(hit, nullptr) << c.name;
        EXPECT_EQ(hit->name(), c.name);
        if (*c.expectText) {
            EXPECT_EQ(dynamic_cast<engine::ui::Text*>(hit)->getString(), c.expectText);
        }
    }
    EXPECT_EQ(layout->getChildByName("btnA")->name(), "btnA");
    // getChildByName() looks at direct children only, so it misses btnB, which sits inside group.
    // findChildByName() follows a path of names, and the nullptr marks the end of that list.
    EXPECT_EQ(layout->getChildByName("btnB"), nullptr);
    EXPECT_EQ(layout->findChildByName("group", "btnB", nullptr)->name(), "btnB");
    EXPECT_EQ(layout->findChildByName("group", "nothing", nullptr), nullptr);
}

TEST_F(RkUILayoutTest, BindingLogsAMissingWidgetAndBindsTheRest) {
    RkUILayout* layout = loaded("LayerTestView.csb");
    int taps = 0;
    auto handler = [&](engine::Ref*, engine::ui::TouchEventType t) {
        if (t == engine::ui::TouchEventType::Ended) ++taps;
    };
    engine::LogCapture::clear();
    EXPECT_EQ(layout->bindButton("btnMissing", handler), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("don't find ##var\r"));
    engine::ui::Button* a = layout->bindButton("btnA", handler);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isTouchEnabled());
    EXPECT_TRUE(a->isPressedActionEnabled());
    game.advanceFrames(1);
    EXPECT_TRUE(game.tap("btnA"));
    EXPECT_EQ(taps, 1);

    // A text is not a button: bindWidget binds it, without the pressed zoom.
    engine::LogCapture::clear();
    EXPECT_EQ(layout->bindButton("Same", handler), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("don't find ##var\r"));
    // The same message was logged just above, so without this clear the next check would pass even
    // if bindWidget() logged nothing.
    engine::LogCapture::clear();
    EXPECT_EQ(layout->bindWidget("missing", handler), nullptr);
    EXPECT_TRUE(engine::LogCapture::contains("don't find ##var\r"));
    engine::ui::Widget* text = layout->bindWidget("Same", handler);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(layout->findWidget<engine::ui::Text>("Same"), text);
    EXPECT_TRUE(game.tap("Same"));
    EXPECT_EQ(taps, 2);
    // An empty handler only makes the widget take touches.
    engine::ui::Widget* blocker = layout->bindWidget("TestView", nullptr);
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->isTouchEnabled());
}

// Screens fill their texts by name; a name the layout lacks, or one that
// is not a text, is logged and the screen goes on.
TEST_F(RkUILayoutTest, SetTextByNameFillsAFoundTextAndLogsAMissingOne) {
    RkUILayout* layout = loaded("LayerTestView.csb");
    auto textOf = [](engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::Text*>(node);
        return text ? text->getString() : std::string("<none>");
    };
    engine::LogCapture::clear();
    EXPECT_TRUE(layout->setTextByName("Same", "changed"));
    // Found depth-first, as findWidget finds it: the nested one first.
    EXPECT_TRUE(layout->setTextByName("same", "nested"));
    EXPECT_FALSE(engine::LogCapture::contains("don't find ##var\r"));
    EXPECT_EQ(textOf(layout->getChildByName("Same")), "changed");
    EXPECT_EQ(textOf(layout->findChildByName("group", "same", nullptr)), "nested");
    EXPECT_EQ(textOf(layout->getChildByName("same")), "second");

    // One name is absent and the other belongs to a button; both have to be refused in the same
    // way. The check after the loop shows that btnA exists, so its refusal is due to its type.
    for (const char* name : {"missing", "btnA"}) {
        engine::LogCapture::clear();
        EXPECT_FALSE(layout->setTextByName(name, "lost")) << name;
        EXPECT_TRUE(engine::LogCapture::contains("don't find ##var\r")) << name;
    }
    EXPECT_NE(layout->findInChildByName("btnA"), nullptr);
}

TEST_F(RkUILayoutTest, CurrButtonMovesTheHighlight) {
    RkUILayout* layout = loaded("LayerTestView.csb");
    auto* a = dynamic_cast<engine::ui::Button*>(layout->findInChildByName("btnA"));
    auto* b = dynamic_cast<engine::ui::Button*>(layout->findInChildByName("btnB"));
    layout->setCurrButton(a);
    EXPECT_TRUE(a->isHighlighted());
    // The layout remembers one current button: choosing b takes the highlight off a, and null
    // clears it from the last one.
    layout->setCurrButton(b);
    EXPECT_FALSE(a->isHighlighted());
    EXPECT_TRUE(b->isHighlighted());
    layout->setCurrButton(nullptr);
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(RkUILayoutTest, ListTouchButtonCoversTheItem) {
    RkUILayout* layout = loaded("LayerTestBare.csb");
    int ended = 0;
    // Setting the listener is what creates btnTouch. It gets the item's full 200 by 100 size, and
    // its z of 1000 puts it above siblings with a lower z.
    layout->setListViewTouchListener([&](engine::Ref*, engine::ui::TouchEventType t) {
        if (t == engine::ui::TouchEventType::Ended) ++ended;
    });
    auto* touch = dynamic_cast<engine::ui::Button*>(layout->childByName("btnTouch"));
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->contentSize(), engine::Size(200.f, 100.f));
    EXPECT_EQ(touch->localZ(), 1000);
    game.advanceFrames(1);
    EXPECT_TRUE(game.tap("btnTouch"));
    EXPECT_EQ(ended, 1);
}

TEST_F(RkUILayoutTest, TouchLockIsAnUnclampedCounterReappliedEveryFrame) {
    RkUILayout* layout = loaded("LayerTestBare.csb");
    engine::EventDispatcher& input = engine::EventDispatcher::getInstance();
    game.advanceFrames(1);

    // The count belongs to all layouts, not to this one. Input goes off at 1 and comes back on
    // when the count returns to 0.
    layout->lockTouch();
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 1);
    EXPECT_FALSE(input.isEnabled());
    // An engine re-enable at count 1 is undone by the layouts' update.
    input.setEnabled(true);
    game.advanceFrames(1);
    EXPECT_FALSE(input.isEnabled());
    layout->unlockTouch();
    EXPECT_TRUE(input.isEnabled());

    // An unlock without a lock drives the count below 0; one lock then
    // leaves input on.
    layout->unlockTouch();
    EXPECT_EQ(RkUILayout::getLockTouchNum(), -1);
    // -1 + 1 = 0, so this lock only cancels the surplus unlock; one more would be needed to turn
    // input off.
    layout->lockTouch();
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    EXPECT_TRUE(input.isEnabled());
}

TEST_F(RkUILayoutTest, AutomaticReleaseFiresAndSurvivesTheLayoutGoingAway) {
    RkUILayout* layout = loaded("LayerTestBare.csb");
    game.advanceFrames(1);
    // Asks for a release by itself after 0.6 seconds: at 0.5 the count is still 1, at 0.5 + 0.2 =
    // 0.7 it is 0, with no call to unlockTouch().
    layout->lockTouch(true, 0.6f);
    game.advanceSeconds(0.5);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 1);
    game.advanceSeconds(0.2);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);

    RkUILayout* doomed = loaded("LayerTestBare.csb");
    game.advanceFrames(1);
    doomed->lockTouch(true, 0.6f);
    // The layout leaves the scene while its lock is still held. As the count is shared, a release
    // that depended on the layout's own updates would be lost and input would stay off for the
    // other screens.
    doomed->removeThis();
    game.advanceSeconds(1.0);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    game.assertIdle();
}

// Removal by name takes whichever screen holds the name; a screen that dies
// takes out only its own entries, under whatever name it registered.
TEST_F(RkUILayoutTest, TutorialRegistryNeverKeepsADeadScreenNorDropsALiveOne) {
    RkInductionData* registry = RkInductionData::getRkInductionData();
    auto registered = [&](const std::string& name) {
        RkUILayout* layout = loaded("LayerTestBare.csb");
        layout->setUIName(name);
        layout->addInductionUI(layout);
        return layout;
    };

    RkUILayout* older = registered("Panel");
    // Takes over the entry "Panel" from the older layout. When the older one dies, the name alone
    // is not enough to decide the removal, or the newer one would be dropped.
    RkUILayout* newer = registered("Panel");
    older->removeThis();
    game.advanceFrames(1);  // the older one is destroyed
    EXPECT_EQ(registry->getUI("Panel"), newer);

    RkUILayout* renamed = registered("Before");
    // The entry stays under "Before" after the rename. A removal by the current name would look
    // for "After" and leave a dangling pointer behind.
    renamed->setUIName("After");
    renamed->removeThis();
    game.advanceFrames(1);
    EXPECT_FALSE(registry->existsUI("Before"));

    RkUILayout* stranger = loaded("LayerTestBare.csb");
    stranger->setUIName("Panel");
    // This layout was never registered, but the explicit removal goes by name alone, so it drops
    // the entry of newer, which is still alive. That leaves the registry empty.
    stranger->removeInductionUI(stranger);
    EXPECT_FALSE(registry->existsUI("Panel"));
    EXPECT_EQ(registry->getUICount(), 0u);
}

}  // namespace
