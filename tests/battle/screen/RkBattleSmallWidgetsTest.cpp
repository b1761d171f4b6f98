/*
 * Checks two small battle widgets without opening the battle scene: the line that shows a win
 * condition and the announcement text. Conditions are parsed from XML written in the test, and a
 * fake world supplies the tally they display. Widgets are placed in a bare scene, and the
 * announcement's lifetime is measured by stepping fixed frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/battle/screen/RkWidgetBattleText.h"
#include "Classes/battle/screen/RkWidgetWinConditionItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "tests/data/RkDataFakes.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

class BattleSmallWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testkit::resetEngine();
        // The last announcement is remembered statically, so a text left by an earlier test could
        // otherwise suppress a unique one here.
        RkWidgetBattleText::resetLastText();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testkit::advanceFrames(1);
    }
    void TearDown() override {
        // Releases the reference that conditions() created with new; it stays null in tests that
        // build no conditions.
        if (condition) condition->release();
        engine::testkit::resetEngine();
    }

    // The victory items of a battle element of the given items.
    RkBattleResultCondition* conditions(const std::string& items) {
        // The document is a member, so the parsed nodes outlive this call. Call this once per
        // test: only one condition is kept for release, and parsing again replaces the document's
        // contents.
        document.Parse(("<battle><victory>" + items + "</victory></battle>").c_str());
        condition = new RkBattleResultCondition();
        condition->parseByXML(document.FirstChildElement());
        condition->init();
        return condition;
    }

    RkWidgetWinConditionItem* line(RkBattleResultConditionItem* item) {
        RkWidgetWinConditionItem* widget = RkWidgetWinConditionItem::create();
        // The condition is set before the layout is loaded, so the item is known when the widget's
        // parts are built.
        widget->setCondition(item);
        widget->loadJsonWithUI();
        scene->addChild(widget);
        return widget;
    }
    static std::string iconOf(RkWidgetWinConditionItem* widget) {
        return static_cast<engine::ui::ImageView*>(widget->findInChildByName("imgIcon"))
            ->texturePath();
    }
    static std::string textOf(RkWidgetWinConditionItem* widget) {
        return static_cast<engine::ui::Text*>(widget->findInChildByName("txtContent"))->getString();
    }

    RkTestAssetRoot assets{"battle-widgets", RK_RES_DIR};
    engine::Scene* scene = nullptr;
    tinyxml2::XMLDocument document;
    RkBattleResultCondition* condition = nullptr;
};

TEST_F(BattleSmallWidgetsTest, WinLineShowsItsTextAndTallyAndStar) {
    FakeWorld world;
    world.kills = {{"Rifles", 3}};
    world.seconds = 10;
    RkBattleResultCondition* rules = conditions(
        R"(<item type="1" conditionType="1" name="Rifles" value="5" desc="Kill riflemen"/>)"
        R"(<item type="1" conditionType="2" name="1" value="300" desc="Hold out"/>)");
    RkWidgetWinConditionItem* kills = line(rules->victory.at(0));
    RkWidgetWinConditionItem* hold = line(rules->victory.at(1));
    // The 3 comes from the fake world's kills and the 5 from the item's value.
    EXPECT_EQ(textOf(kills), "Kill riflemen(3/5)");
    EXPECT_EQ(textOf(hold), "Hold out") << "no tally: the text alone";
    EXPECT_EQ(iconOf(kills), "image/icon/icon_star_red.png");
    EXPECT_FALSE(kills->isFinish());

    world.kills = {{"Rifles", 5}};
    kills->setFinish(1);
    EXPECT_TRUE(kills->isFinish());
    EXPECT_EQ(iconOf(kills), "image/icon/icon_star_green.png");
    EXPECT_EQ(textOf(kills), "Kill riflemen(5/5)");

    // The tally is not capped at the target, so 6 kills of 5 are shown as they are. The text is
    // read after setFinish(), which is what refreshes it.
    world.kills = {{"Rifles", 6}};
    kills->setFinish(1);
    EXPECT_EQ(textOf(kills), "Kill riflemen(6/5)") << "the same value still refreshes the text";
    // Finishing can be undone: 0 brings the red star back.
    kills->setFinish(0);
    EXPECT_EQ(iconOf(kills), "image/icon/icon_star_red.png");
}

TEST_F(BattleSmallWidgetsTest, AnnouncementShowsOnceWhenUniqueAndGoesAfterFourSeconds) {
    struct Step {
        const char* text;
        bool unique;
        bool shown;
    };
    // A unique text is refused only if it equals the last one. "Wave 1" is therefore refused on
    // its second try, accepted when uniqueness is not asked for, and accepted as unique again once
    // "Wave 2" has come between.
    const Step steps[] = {
        {"Wave 1", true, true}, {"Wave 1", true, false}, {"Wave 1", false, true},
        {"Wave 2", true, true}, {"Wave 1", true, true},
    };
    for (const Step& step : steps) {
        RkWidgetBattleText* widget = RkWidgetBattleText::show(step.text, step.unique);
        EXPECT_EQ(widget != nullptr, step.shown) << step.text << " " << step.unique;
        EXPECT_EQ(RkWidgetBattleText::getLastText(), step.text);
        // A refused announcement returns null and leaves nothing to add.
        if (widget) scene->addChild(widget);
    }

    RkWidgetBattleText* widget = RkWidgetBattleText::show("Wave 3", true);
    ASSERT_NE(widget, nullptr);
    auto* label = static_cast<engine::ui::Text*>(widget->findInChildByName("text"));
    EXPECT_EQ(label->getString(), "Wave 3");
    EXPECT_FLOAT_EQ(label->fontSize(), 48.f);
    EXPECT_EQ(label->color().g, 0);
    const engine::Size& win = engine::Director::getInstance().winSize();
    // Half the widget's size is subtracted to centre it: a width of 400 in a window of 960 would
    // give x = 480 - 200 = 280.
    EXPECT_FLOAT_EQ(widget->position().x, win.width / 2 - widget->contentSize().width / 2);
    EXPECT_FLOAT_EQ(widget->position().y, win.height / 2 - widget->contentSize().height / 2);
    // Holds a reference of its own, so parent() can still be read after the scene has let the
    // widget go.
    engine::RefPtr<RkWidgetBattleText> keep(widget);
    scene->addChild(widget);
    engine::testkit::stepFixedFrames(60 * 2);
    EXPECT_EQ(widget->opacity(), 255);
    EXPECT_EQ(widget->parent(), scene);
    // Together with the first 120 frames this makes 242, two more than four seconds at 60 frames
    // each, which leaves room for the removal.
    engine::testkit::stepFixedFrames(60 * 2 + 2);
    EXPECT_EQ(widget->parent(), nullptr);
}

}  // namespace
