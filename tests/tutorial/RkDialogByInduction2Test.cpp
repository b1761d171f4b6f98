/*
 * Tests the tutorial overlay that darkens the screen around one button and waits for the player to
 * press it. The fixture writes the steps, a screen layout and a player file, and builds a scene
 * from them; a test then opens a step on a named node and sends touches through the engine's event
 * dispatcher. Outcomes are read from the step records, the button callbacks in `pressed`, the
 * `checks` counter and the requests the test server logged. The current overlay and the touch gate
 * are reached through static calls, so many tests also look at the state left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/tutorial/RkDialogByInduction2.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "engine/ClippingGroup.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "server/GameServer.h"
#include "tests/support/RkGameHarness.h"
#include "tests/tutorial/RkStoryFixtures.h"
#include "tests/tutorial/RkTutorialFixture.h"

namespace {

using RkStoryFixtures::recordState;

// Scale the overlay's root is expected to reach at the height of its pulse.
const float kPulse = 1.2f;

// Each step points at one button of the test screen while that button's
// path resolves.
const char* const kSteps = R"(<induction version="1">
  <inductions>
    <induction id="9001">
      <unlock name="TestScreen/btnTarget" type="1" unlock_type="3" value=""/>
      <do type="1" content="Press here" content_pos="100,120" img="" img_pos="0,0"
          induction_img="" say_direction="0"/>
    </induction>
    <induction id="9002">
      <unlock name="TestScreen/btnOther" type="1" unlock_type="3" value=""/>
      <do type="1" content="" content_pos="0,0" say_direction="0"/>
    </induction>
    <induction id="9003">
      <unlock name="TestScreen/btnTop" type="1" unlock_type="3" value=""/>
      <do type="1" content="Up here" content_pos="300,200" say_direction="1"
          img="ui/icon/icon_warning.png" img_pos="30,40" induction_img="ui/icon/icon_error.png"/>
    </induction>
  </inductions>
  <scenarios/>
</induction>)";

// btnEdge's top is 490 (490 + 150 reaches the window's 640), btnBelowEdge's
// 489.
const char* const kScreen = R"(<layout fps="60">
  <node kind="panel" name="TestScreen" size="1139,640">
    <node kind="button" name="btnTarget" pos="200,200" anchor="0.5,0.5" size="100,50"/>
    <node kind="button" name="btnOther" pos="700,300" anchor="0.5,0.5" size="100,50"/>
    <node kind="button" name="btnTop" pos="500,560" anchor="0.5,0.5" size="100,50"/>
    <node kind="button" name="btnEdge" pos="800,465" anchor="0.5,0.5" size="100,50"/>
    <node kind="button" name="btnBelowEdge" pos="950,464" anchor="0.5,0.5" size="100,50"/>
    <node kind="image" name="imgPlain" pos="400,100" anchor="0.5,0.5" size="60,60" adapt="false"/>
  </node>
</layout>)";

RkGameHarness::Options sampleData() {
    RkGameHarness::Options options;
    options.sampleData = true;
    return options;
}

class RkDialogByInduction2Test : public ::testing::Test {
protected:
    // The order matters: the files are written before the data objects load them, and the scene is
    // running before the screen is added to it.
    void SetUp() override {
        game.writeAsset("xml/induction.xml", kSteps);
        game.writeAsset("layouts/LayerTutorialTestScreen.xml", kScreen);
        game.writeWritable("user.xml", rktest::playerFile(0, 0, ""));
        // Dropping the player data makes the next call build it again, from the file just written
        // and not from an earlier test's state.
        RkUserData::destroyRkUserData();
        ASSERT_NE(RkUserData::getRkUserData(), nullptr);
        ASSERT_TRUE(data()->loadInductionFile());
        RkGameSceneBase::setCanLoadXML(true);
        RkDialogByInduction2::registerWithTutorial();
        // The hook only counts, so a test can tell when, and how often, the overlay asks for the
        // next check.
        data()->setInductionCheck([this] { ++checks; });

        scene = engine::createWithInit<RkNetWorkScene>();
        engine::Director::getInstance().runWithScene(scene);
        screen = RkUILayout::create();
        screen->setJsonName("LayerTutorialTestScreen.csb");
        screen->setUIName("TestScreen");
        screen->loadJsonWithUI();
        scene->addChild(screen);
        screen->addInductionUI(screen);
        // The two edge buttons get no callback, since they serve only to place the hand.
        for (const char* name : {"btnTarget", "btnOther", "btnTop"}) {
            screen->bindButton(name, [this, name](engine::Ref*, engine::ui::TouchEventType type) {
                // Touch events other than Ended are ignored, so `pressed` lists completed presses
                // and not mere touches.
                if (type == engine::ui::TouchEventType::Ended) pressed.push_back(name);
            });
        }
        game.advanceFrames(1);
    }

    static RkInductionData* data() { return RkInductionData::getRkInductionData(); }
    static RkInductionItem* step(int id) { return data()->getInductionItem(id); }
    // Needs `screen`: a test that removes the screen must look up its nodes and points beforehand.
    engine::Node* node(const std::string& name) const { return screen->findInChildByName(name); }
    // Local coordinates start at the node's lower left corner whatever its anchor, so half the
    // size is the middle. For btnTarget the local point (50, 25) comes out at (200, 200).
    static engine::Vec2 centreOf(const engine::Node* n) {
        return n->convertToWorldSpace(
            engine::Vec2(n->contentSize().width / 2, n->contentSize().height / 2));
    }
    // Returns null when the step can't start, which the callers check before they use the overlay.
    RkDialogByInduction2* open(int id, const std::string& target) {
        RkDialogByInduction2* overlay =
            RkDialogByInduction2::getDialogByInduction(step(id), node(target));
        return overlay;
    }
    // Lets the zoom-in end, so the overlay stands as the player sees it.
    void settleZoom(RkDialogByInduction2* overlay) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(game.waitUntil([&] { return overlay->isZoomedIn(); }, 2.0));
    }
    // Step 9001 on btnTarget, zoomed in.
    RkDialogByInduction2* shownOnTarget() {
        RkDialogByInduction2* overlay = open(9001, "btnTarget");
        // A null overlay is passed on, so that the test's own ASSERT_NE reports it.
        if (overlay) settleZoom(overlay);
        return overlay;
    }
    // The lock ids of the 150003 requests the server has received.
    std::vector<std::string> reported() const {
        std::vector<std::string> ids;
        for (const LoggedRequest& r : game.server()->requests().ofType(150003)) {
            const std::string* msg = r.field("msg");
            // A request without the field still takes its place in the list, so a comparison fails
            // on it instead of missing it.
            ids.push_back(msg ? *msg : std::string("(no msg)"));
        }
        return ids;
    }
    // Returns once enough replies have come, or after its time limit. It can't show that no
    // further report follows, so tests that need this run some more frames before they read
    // reported().
    bool waitForReports(size_t count) { return game.waitForReplies(150003, count, 5.0); }
    static engine::EventDispatcher& input() { return engine::EventDispatcher::getInstance(); }

    // Declared before the other members, so it is destroyed after them.
    RkGameHarness game{sampleData()};
    RkNetWorkScene* scene = nullptr;
    RkUILayout* screen = nullptr;
    std::vector<std::string> pressed;
    int checks = 0;
};

TEST_F(RkDialogByInduction2Test, PressingTheTargetCompletesReportsAndRunsItsButton) {
    RkDialogByInduction2* overlay = open(9001, "btnTarget");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), scene);
    EXPECT_EQ(overlay->localZ(), RkDialogByInduction2::kZOrder);
    EXPECT_TRUE(RkTutorialOverlays::isInductionPointerOpen());
    auto* target = static_cast<engine::ui::Widget*>(node("btnTarget"));
    // An open step switches off the target's touch propagation; the same flag is expected back on
    // right after the tap.
    EXPECT_FALSE(target->isPropagateTouchEvents());
    settleZoom(overlay);

    EXPECT_TRUE(engine::testkit::tapAt(centreOf(target)));
    EXPECT_EQ(recordState(9001), 1);
    EXPECT_EQ(pressed, std::vector<std::string>{"btnTarget"});
    EXPECT_TRUE(target->isPropagateTouchEvents());
    // The report goes out in the background, with no waiting view put over the scene.
    EXPECT_EQ(scene->childByTag(RkViewWaiting::kTag), nullptr);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reported(), std::vector<std::string>{R"({"lock_id":9001})"});
    // The overlay does not go within the tap itself, so what it leaves behind is read some frames
    // later.
    game.advanceFrames(2);
    EXPECT_EQ(RkDialogByInduction2::getCurrInduction2(), nullptr);
    EXPECT_FALSE(RkTutorialOverlays::isInductionPointerOpen());
    EXPECT_TRUE(RkDialogByInduction2::isTouchGateOpen());
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    EXPECT_TRUE(input().isEnabled());
}

TEST_F(RkDialogByInduction2Test, APressedStepIsReportedOnceWhenTheNextStartsBeforeItGoes) {
    RkDialogByInduction2* overlay = shownOnTarget();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(engine::testkit::tapAt(centreOf(node("btnTarget"))));
    // The button's own screen asks for the next step while the pressed
    // overlay still stands.
    ASSERT_NE(open(9002, "btnOther"), nullptr);
    ASSERT_TRUE(waitForReports(1));
    // Step 9001 has two occasions to be reported here, the press and its replacement by 9002. The
    // extra frames give a second request time to show up.
    game.advanceFrames(5);
    EXPECT_EQ(reported(), std::vector<std::string>{R"({"lock_id":9001})"});
}

TEST_F(RkDialogByInduction2Test, TheTutorialCheckPointsAtTheFirstPossibleStepsTarget) {
    RkUserConfigItem* setting = RkUserData::getRkUserData()->config.getByName("induction");
    ASSERT_NE(setting, nullptr);
    // The setting is changed before the tutorial's own checks are installed; from then on the
    // scene's check chooses the step and the target.
    setting->value.set(RkStringStruct("1"));
    data()->installChecks();

    scene->checkIndcutions(true);
    RkDialogByInduction2* first = RkDialogByInduction2::getCurrInduction2();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getInductionItem(), step(9001));
    EXPECT_EQ(first->getNode(), node("btnTarget"));
    // A check made while a step is open must leave that overlay in place and not start another.
    scene->checkIndcutions(true);
    EXPECT_EQ(RkDialogByInduction2::getCurrInduction2(), first);

    settleZoom(first);
    EXPECT_TRUE(engine::testkit::tapAt(centreOf(node("btnTarget"))));
    game.advanceFrames(2);
    // Step 9001 is now recorded as done, so the check goes on to the next one in the file whose
    // button exists.
    scene->checkIndcutions(true);
    RkDialogByInduction2* second = RkDialogByInduction2::getCurrInduction2();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getInductionItem(), step(9002));
    EXPECT_EQ(second->getNode(), node("btnOther"));
}

TEST_F(RkDialogByInduction2Test, PressEndingOutsideTheTargetLeavesTheStepAndTheGateOpen) {
    RkDialogByInduction2* overlay = shownOnTarget();
    ASSERT_NE(overlay, nullptr);
    const engine::Vec2 inside = centreOf(node("btnTarget"));
    ASSERT_TRUE(input().touchBegan(inside.x, inside.y));
    // The gate is shut for as long as a press is held, and each way a press can end has to open it
    // again.
    EXPECT_FALSE(RkDialogByInduction2::isTouchGateOpen());
    // The target covers x 150 to 250 and y 175 to 225, so (900, 100) is well outside.
    input().touchMoved(900.f, 100.f);
    input().touchEnded(900.f, 100.f);
    game.advanceFrames(2);

    EXPECT_EQ(recordState(9001), 0);
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(RkDialogByInduction2::isTouchGateOpen());
    EXPECT_EQ(RkDialogByInduction2::getCurrInduction2(), overlay);
    // A cancelled press lets the next one in too.
    ASSERT_TRUE(input().touchBegan(inside.x, inside.y));
    input().touchCancelled(inside.x, inside.y);
    EXPECT_TRUE(RkDialogByInduction2::isTouchGateOpen());
    // The cancel must reach the button too, or it would stay drawn as pressed.
    EXPECT_FALSE(static_cast<engine::ui::Widget*>(node("btnTarget"))->isHighlighted());
    EXPECT_EQ(recordState(9001), 0);
    // The next try goes through.
    EXPECT_TRUE(engine::testkit::tapAt(inside));
    EXPECT_EQ(recordState(9001), 1);
}

TEST_F(RkDialogByInduction2Test, PressEndingInsideATargetThatWasNotPressedReopensTheGate) {
    auto* target = static_cast<engine::ui::Widget*>(node("btnTarget"));
    // A disabled button takes no press of its own, so the release falls inside the target although
    // nothing was pressed.
    target->setEnabled(false);
    RkDialogByInduction2* overlay = shownOnTarget();
    ASSERT_NE(overlay, nullptr);

    // The overlay still takes this tap, but the step may not count as done. Had the gate stayed
    // shut, the second tap below could not get through.
    EXPECT_TRUE(engine::testkit::tapAt(centreOf(target)));
    EXPECT_EQ(recordState(9001), 0);
    EXPECT_TRUE(RkDialogByInduction2::isTouchGateOpen());

    target->setEnabled(true);
    EXPECT_TRUE(engine::testkit::tapAt(centreOf(target)));
    EXPECT_EQ(recordState(9001), 1);
    EXPECT_EQ(pressed, std::vector<std::string>{"btnTarget"});
}

TEST_F(RkDialogByInduction2Test, TapsOnTheDarkAreaReachNothing) {
    RkDialogByInduction2* overlay = shownOnTarget();
    ASSERT_NE(overlay, nullptr);
    for (const char* name : {"btnOther", "btnTop"}) {
        // True means that something took the touch. Both buttons have callbacks, so a tap that got
        // past the overlay would show up in `pressed`.
        EXPECT_TRUE(engine::testkit::tapAt(centreOf(node(name)))) << name;
    }
    EXPECT_TRUE(engine::testkit::tapAt(engine::Vec2(20.f, 20.f)));
    game.advanceFrames(2);
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(recordState(9001), 0);
    EXPECT_TRUE(RkDialogByInduction2::isTouchGateOpen());
    EXPECT_EQ(RkDialogByInduction2::getCurrInduction2(), overlay);
    EXPECT_TRUE(reported().empty());
}

TEST_F(RkDialogByInduction2Test, TheSameStepGivesTheOverlayShown) {
    RkDialogByInduction2* overlay = open(9001, "btnTarget");
    ASSERT_NE(overlay, nullptr);
    // Asked twice, first within the same frame and then after two more, since an overlay that was
    // merely replaced could look right at first.
    EXPECT_EQ(open(9001, "btnTarget"), overlay);
    game.advanceFrames(2);
    EXPECT_EQ(open(9001, "btnTarget"), overlay);
    // Counts the scene's children, because the static getter knows a single overlay and would not
    // reveal a second one left underneath.
    int overlays = 0;
    for (engine::Node* child : scene->children()) {
        if (dynamic_cast<RkDialogByInduction2*>(child)) ++overlays;
    }
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(recordState(9001), 0);
}

TEST_F(RkDialogByInduction2Test, AnotherStepCompletesTheOldOneAndKeepsTheNewOneCurrent) {
    RkDialogByInduction2* first = open(9001, "btnTarget");
    ASSERT_NE(first, nullptr);
    RkDialogByInduction2* second = open(9002, "btnOther");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The old overlay is only marked as closing at this point and leaves the scene in a later
    // frame. Its step is already recorded as done.
    EXPECT_TRUE(first->isClosing());
    EXPECT_EQ(recordState(9001), 1);
    EXPECT_EQ(RkDialogByInduction2::getCurrInduction2(), second);

    // The new overlay holds a touch while the old one goes away.
    const engine::Vec2 other = centreOf(node("btnOther"));
    // The held touch shuts the gate on behalf of the second overlay. When the first one goes, it
    // may neither open that gate nor clear the current overlay, as both now belong to its
    // successor.
    ASSERT_TRUE(input().touchBegan(other.x, other.y));
    game.advanceFrames(3);
    // Only addresses are compared: `first` may be freed by now and must not be followed.
    for (engine::Node* child : scene->children()) EXPECT_NE(child, first);
    EXPECT_EQ(RkDialogByInduction2::getCurrInduction2(), second);
    EXPECT_FALSE(RkDialogByInduction2::isTouchGateOpen());

    input().touchEnded(other.x, other.y);
    EXPECT_EQ(recordState(9002), 1);
    ASSERT_TRUE(waitForReports(2));
    // The replaced step is reported before the pressed one, although its button was not touched.
    EXPECT_EQ(reported(), (std::vector<std::string>{R"({"lock_id":9001})", R"({"lock_id":9002})"}));
    EXPECT_EQ(pressed, std::vector<std::string>{"btnOther"});
}

TEST_F(RkDialogByInduction2Test, TheHandComesFromBelowWhenThereIsNoRoomAbove) {
    struct Case {
        const char* target;
        int direction;
        float rotation;
        float offset;
    };
    // The tops of the buttons are at 225, 489, 490 and 585. With 150 added, 489 gives 639 and the
    // hand stays above, while 490 gives exactly 640 and it comes from below, so the limit itself
    // counts as no room.
    const Case cases[] = {
        {"btnTarget", RkDialogByInduction2::kHandFromAbove, -30.f, 40.f},
        {"btnBelowEdge", RkDialogByInduction2::kHandFromAbove, -30.f, 40.f},
        {"btnEdge", RkDialogByInduction2::kHandFromBelow, 146.f, -40.f},
        {"btnTop", RkDialogByInduction2::kHandFromBelow, 146.f, -40.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Step 9001 serves for each case, though its path names btnTarget: the hand goes to the
        // node passed in.
        RkDialogByInduction2* overlay = open(9001, c.target);
        ASSERT_NE(overlay, nullptr);
        engine::Sprite* hand = overlay->getHand();
        EXPECT_EQ(overlay->getHandDiretion(), c.direction);
        EXPECT_FLOAT_EQ(hand->rotation(), c.rotation);
        EXPECT_FLOAT_EQ(overlay->getHandOffset(), c.offset);
        EXPECT_TRUE(hand->isVisible());
        const engine::Vec2 start = hand->position();
        EXPECT_EQ(start, overlay->getTargetRect().center());
        game.stepFrames(48);  // the whole first bob
        // For btnTarget the hand moves from y 200 to 240, for btnEdge from 465 down to 425.
        EXPECT_NEAR(hand->position().y - start.y, c.offset, 0.01f);
        // The overlay has to be gone before the next case, because opening the step that is
        // already shown gives back the same overlay.
        RkDialogByInduction2::closeDialogByInduction(false);
        game.advanceFrames(2);
        ASSERT_EQ(RkDialogByInduction2::getCurrInduction2(), nullptr);
    }
}

TEST_F(RkDialogByInduction2Test, TheBubbleShowsTheStepsTextOnlyWhenItHasOne) {
    RkDialogByInduction2* overlay = open(9001, "btnTarget");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->getBubble()->isVisible());
    EXPECT_EQ(overlay->getBubbleText()->getString(), "Press here");
    EXPECT_EQ(overlay->getBubble()->position(), engine::Vec2(100.f, 120.f));
    // The step's say_direction of 0 leaves the background as it is, with the text at x 10. A value
    // of 1 mirrors the background, and the text moves to 60 to fit it.
    EXPECT_FALSE(overlay->getBubbleBackground()->isFlippedX());
    EXPECT_FLOAT_EQ(overlay->getBubbleText()->positionX(), 10.f);
    EXPECT_EQ(overlay->getBubbleText()->contentSize(), engine::Size(290.f, 90.f));

    RkDialogByInduction2* mirrored = open(9003, "btnTop");
    ASSERT_NE(mirrored, nullptr);
    EXPECT_TRUE(mirrored->getBubble()->isVisible());
    EXPECT_TRUE(mirrored->getBubbleBackground()->isFlippedX());
    EXPECT_FLOAT_EQ(mirrored->getBubbleText()->positionX(), 60.f);
    // The step's pictures: the mark on the target, the image where it says.
    EXPECT_EQ(mirrored->getMarkImage()->texturePath(), "ui/icon/icon_error.png");
    EXPECT_EQ(mirrored->getMarkImage()->position(), mirrored->getTargetRect().center());
    EXPECT_EQ(mirrored->getImage()->texturePath(), "ui/icon/icon_warning.png");
    EXPECT_EQ(mirrored->getImage()->position(), engine::Vec2(30.f, 40.f));
    EXPECT_TRUE(mirrored->getImage()->isVisible());

    // Step 9002 has empty content and names no pictures, so the bubble and both images must be
    // hidden.
    RkDialogByInduction2* silent = open(9002, "btnOther");
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->getBubble()->isVisible());
    EXPECT_FALSE(silent->getImage()->isVisible());
    EXPECT_FALSE(silent->getMarkImage()->isVisible());
}

TEST_F(RkDialogByInduction2Test, TheWindowIsCutToTheTargetAndZoomsIn) {
    RkDialogByInduction2* overlay = open(9001, "btnTarget");
    ASSERT_NE(overlay, nullptr);
    // The button is 100 x 50 around (200, 200), which puts its lower left corner at (150, 175).
    EXPECT_EQ(overlay->getTargetRect(), engine::Rect(150.f, 175.f, 100.f, 50.f));
    engine::ClippingGroup* clipping = overlay->getClipping();
    // Inverted clipping draws the shade everywhere except where the stencil is, and this leaves
    // the button uncovered.
    EXPECT_TRUE(clipping->isInverted());
    EXPECT_FLOAT_EQ(clipping->alphaThreshold(), 0.f);
    auto* shade = dynamic_cast<engine::ColorLayer*>(clipping->childByTag(1));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->fillColor(), engine::Color4B(64, 64, 64, 200));
    // A button without a picture is cut with the default picture (100 x 100)
    // scaled to the button.
    auto* stencil = dynamic_cast<engine::Sprite*>(clipping->stencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->texturePath(), "image/background/build_upgrade_consume.png");
    // The button's size over the picture's: 100 / 100 across and 50 / 100 up.
    EXPECT_FLOAT_EQ(stencil->scaleX(), 1.f);
    EXPECT_FLOAT_EQ(stencil->scaleY(), 0.5f);
    EXPECT_EQ(stencil->position(), engine::Vec2(200.f, 200.f));

    EXPECT_FLOAT_EQ(overlay->scale(), 20.f);
    // The anchor is the target's centre as a fraction of the 1139 x 640 window. Scaling keeps the
    // anchor point still, so the overlay shrinks from 20 to 1 around the button and not around the
    // middle of the screen.
    EXPECT_NEAR(overlay->anchorPoint().x, 200.f / 1139.f, 1e-6);
    EXPECT_NEAR(overlay->anchorPoint().y, 200.f / 640.f, 1e-6);
    // Zoomed in, the window stands where the target is.
    settleZoom(overlay);
    EXPECT_FLOAT_EQ(overlay->scale(), 1.f);
    // The root is checked as well as the overlay, because the pulse scales the root and a shift
    // there would move the window off the button.
    for (const engine::Node* n :
         {static_cast<engine::Node*>(overlay), static_cast<engine::Node*>(overlay->getUIRoot())}) {
        const engine::Vec2 window = n->convertToWorldSpace(engine::Vec2(200.f, 200.f));
        EXPECT_NEAR(window.x, 200.f, 1e-3);
        EXPECT_NEAR(window.y, 200.f, 1e-3);
    }
    game.stepFrames(24);  // the first half of the pulse: the root grows
    EXPECT_NEAR(overlay->getUIRoot()->scale(), kPulse, 0.01f);
}

TEST_F(RkDialogByInduction2Test, SizesOfZeroTakeTheirFallbacks) {
    // No picture at all for the default stencil, and an overlay layout of
    // size 0.
    engine::TextureCache::getInstance().setFixtureSize("image/background/build_upgrade_consume.png",
                                                       0, 0);
    // The layout has to be replaced before the overlay opens, as it is read for the overlay. With
    // no size given, the panel measures 0 by 0.
    game.writeAsset("layouts/LayerDialogByInduction.xml",
                    R"(<layout fps="60"><node kind="panel" name="DialogByInduction"/></layout>)");
    RkDialogByInduction2* overlay = open(9001, "btnTarget");
    ASSERT_NE(overlay, nullptr);
    engine::Node* stencil = overlay->getClipping()->stencil();
    ASSERT_NE(stencil, nullptr);
    // A scale can't be worked out from a picture of width 0, so the stencil takes the button's
    // size directly and keeps a scale of 1.
    EXPECT_EQ(stencil->contentSize(), engine::Size(100.f, 50.f));
    EXPECT_FLOAT_EQ(stencil->scaleX(), 1.f);
    // A fraction of a zero size has no value either, and the anchor falls back to the middle.
    EXPECT_EQ(overlay->anchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(RkDialogByInduction2Test, AStepWhoseTargetIsNoWidgetIsNotStarted) {
    engine::Node* plain = engine::Node::create();
    screen->addChild(plain);
    // A plain node is not a widget and can't be pressed. It is refused just as null is, with no
    // overlay left open and nothing recorded.
    EXPECT_EQ(RkDialogByInduction2::getDialogByInduction(step(9001), plain), nullptr);
    EXPECT_EQ(RkDialogByInduction2::getDialogByInduction(step(9001), nullptr), nullptr);
    EXPECT_EQ(RkDialogByInduction2::getCurrInduction2(), nullptr);
    EXPECT_EQ(recordState(9001), 0);
}

TEST_F(RkDialogByInduction2Test, AStepThatCanNoLongerBeDoneIsCompletedOnceAndTheNextCheckFollows) {
    RkDialogByInduction2* overlay = open(9001, "btnTarget");
    ASSERT_NE(overlay, nullptr);
    game.advanceFrames(2);
    ASSERT_EQ(recordState(9001), 0);

    // The target's screen closes: its path no longer resolves.
    screen->removeFromParent();
    // The pointer is cleared because the removal can free the screen; node() must not be called
    // from here on.
    screen = nullptr;
    ASSERT_TRUE(game.waitUntil([] { return recordState(9001) == 1; }, 1.0));
    EXPECT_TRUE(overlay->isClosing());
    // The step is recorded first and the next check is asked for one frame later, so the counter
    // is still 0 here.
    EXPECT_EQ(checks, 0);
    game.stepFrames(1);
    EXPECT_EQ(checks, 1);
    ASSERT_TRUE(waitForReports(1));
    // The extra frames would let a repeated report or a second check appear.
    game.advanceFrames(5);
    EXPECT_EQ(reported(), std::vector<std::string>{R"({"lock_id":9001})"});
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(RkDialogByInduction2::getCurrInduction2(), nullptr);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(RkDialogByInduction2Test, AnOverlayThatGoesDuringAPressLetsTheGateOpen) {
    RkDialogByInduction2* overlay = shownOnTarget();
    ASSERT_NE(overlay, nullptr);
    // The point is taken now, while the button still exists.
    const engine::Vec2 inside = centreOf(node("btnTarget"));
    ASSERT_TRUE(input().touchBegan(inside.x, inside.y));
    // The button goes while the finger is down, so no release can reach it to open the gate. The
    // overlay has to do that as it leaves.
    screen->removeFromParent();
    screen = nullptr;
    ASSERT_TRUE(
        game.waitUntil([] { return RkDialogByInduction2::getCurrInduction2() == nullptr; }, 1.0));
    EXPECT_TRUE(RkDialogByInduction2::isTouchGateOpen());
    // The late release finds no overlay and no button, and must not count as a press.
    input().touchEnded(inside.x, inside.y);
    game.advanceFrames(2);
    EXPECT_TRUE(pressed.empty());
    // The step is done because its target disappeared, not because of the touch.
    EXPECT_EQ(recordState(9001), 1);
}

TEST_F(RkDialogByInduction2Test, ThePromptsCloserMarksTheStepDoneWithoutReporting) {
    RkDialogByInduction2* overlay = open(9001, "btnTarget");
    ASSERT_NE(overlay, nullptr);
    // Passing true records the step as done on the spot.
    RkDialogByInduction2::closeDialogByInduction(true);
    EXPECT_EQ(recordState(9001), 1);
    // The button gets its touch propagation back at once, before any frame has run.
    EXPECT_TRUE(static_cast<engine::ui::Widget*>(node("btnTarget"))->isPropagateTouchEvents());
    // A report would need time to reach the server, so the empty list is read only after these
    // frames.
    game.advanceFrames(3);
    EXPECT_EQ(RkDialogByInduction2::getCurrInduction2(), nullptr);
    EXPECT_TRUE(reported().empty());
}

}  // namespace
