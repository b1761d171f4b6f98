/*
 * Checks how a level is drawn as a badge in two forms, on nodes built by hand. RkWidgetLevelBox
 * fills five named image boxes, where one level is half a box. RkWidgetMedalLevelBox breaks the
 * level into icons worth 16, 4 and 1 and lays them out in a list view or a scroll view. The table
 * tests take their expected pictures from the classes' own path functions, so separate tests
 * compare those functions with literal paths. The fixtures clear the shared pool and texture cache
 * after each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Utility/RkString.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/base/RkWidgetMedalLevelBox.h"
#include "engine/AutoreleasePool.h"
#include "engine/Node.h"
#include "engine/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

namespace {

// Nodes made here stand in no scene: the pool lets them go after each case.
class RkBadgeTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

// A badge container with five image boxes named by format.
engine::RefPtr<engine::Node> makeBadge(const char* format = "lvBox%d") {
    // Box names count from 1. The returned RefPtr keeps the badge, and through it the boxes, alive
    // for the test.
    engine::RefPtr<engine::Node> badge(engine::Node::create());
    for (int i = 1; i <= 5; ++i) {
        engine::ui::ImageView* box = engine::ui::ImageView::create();
        box->setName(RkString::FormatString(format, i));
        badge->addChild(box);
    }
    return badge;
}

std::string boxPath(engine::Node* badge, const std::string& name) {
    auto* box = dynamic_cast<engine::ui::ImageView*>(badge->childByName(name));
    return box ? box->texturePath() : "<none>";
}

using Step = RkWidgetLevelBox::Step;

// The icon set is a plain int so that values without pictures can be tried. The steps run from box
// 1 to box 5.
struct LevelCase {
    int iconSet;
    int level;
    std::vector<Step> steps;  // empty: nothing drawn
};

class RkWidgetLevelBoxTable : public RkBadgeTest,
                              public ::testing::WithParamInterface<LevelCase> {};

TEST_P(RkWidgetLevelBoxTable, EachBoxShowsItsTwoSteps) {
    const LevelCase& c = GetParam();
    engine::RefPtr<engine::Node> badge = makeBadge();
    RkWidgetLevelBox box;
    box.iconType.set(static_cast<RkWidgetLevelBoxType>(c.iconSet));
    // Two levels fill one box: level 7 gives three full boxes for 6, a half box for the one left
    // over and an empty fifth.
    box.reload(badge.get(), c.level);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "lvBox" + std::to_string(i);
        if (c.steps.empty()) {
            // An icon set without pictures must leave the boxes untouched.
            EXPECT_EQ(boxPath(badge.get(), name), "");
        } else {
            EXPECT_EQ(boxPath(badge.get(), name),
                      RkWidgetLevelBox::boxPicture(c.iconSet, c.steps[i - 1]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RkWidgetLevelBoxTable,
    ::testing::Values(
        LevelCase{1, 7, {Step::Full, Step::Full, Step::Full, Step::Half, Step::Empty}},
        LevelCase{1, 0, {Step::Empty, Step::Empty, Step::Empty, Step::Empty, Step::Empty}},
        LevelCase{4, 10, {Step::Full, Step::Full, Step::Full, Step::Full, Step::Full}},
        LevelCase{2, 1, {Step::Half, Step::Empty, Step::Empty, Step::Empty, Step::Empty}},
        LevelCase{5, 7, {}}, LevelCase{0, 7, {}}));

TEST_F(RkBadgeTest, LevelBoxPicturesFollowTheIconSetTable) {
    // The paths are written out here because the table test would not notice a wrong picture: it
    // calls the same function for its expected values. A set outside the table gives a null
    // pointer.
    EXPECT_STREQ(RkWidgetLevelBox::boxPicture(1, Step::Half), "image/icon/icon_green_box_half.png");
    EXPECT_STREQ(RkWidgetLevelBox::boxPicture(2, Step::Empty), "image/icon/icon_red.png");
    EXPECT_STREQ(RkWidgetLevelBox::boxPicture(3, Step::Full),
                 "image/icon/icon_level_red_normal.png");
    EXPECT_STREQ(RkWidgetLevelBox::boxPicture(4, Step::Half),
                 "image/icon/icon_level_red_none_oblate_half.png");
    EXPECT_EQ(RkWidgetLevelBox::boxPicture(5, Step::Full), nullptr);
}

TEST_F(RkBadgeTest, LevelBoxTakesDirectChildrenByTheGivenFormatOnly) {
    engine::RefPtr<engine::Node> badge = makeBadge("star%d");
    // A box of the default name one level down is not the badge's.
    engine::Node* inner = engine::Node::create();
    engine::ui::ImageView* deep = engine::ui::ImageView::create();
    deep->setName("lvBox1");
    inner->addChild(deep);
    badge->addChild(inner);

    RkWidgetLevelBox box;
    // With the default format no direct child matches: the badge's own boxes are called star, and
    // the one lvBox1 lies a level deeper.
    box.reload(badge.get(), 3);
    EXPECT_EQ(deep->texturePath(), "");
    EXPECT_EQ(boxPath(badge.get(), "star1"), "");

    box.reload(badge.get(), 3, "star%d");
    // Level 3 is one full box and one half box. The icon type was left at its default, which draws
    // the green set.
    EXPECT_EQ(boxPath(badge.get(), "star1"), "image/icon/icon_green_box.png");
    EXPECT_EQ(boxPath(badge.get(), "star2"), "image/icon/icon_green_box_half.png");
    // reload also records the format and the container it was last given.
    EXPECT_EQ(box.boxNameFormat.get().text, "star%d");
    EXPECT_EQ(box.container.get(), badge.get());
}

class RkWidgetMedalLevelBoxTest : public RkBadgeTest {
protected:
    // Gives the three icon textures a known size of 32 x 32 without reading image files. The
    // layouts below expect 24 and 19, which shows that the icons are resized.
    void SetUp() override {
        for (int position = 1; position <= 3; ++position)
            engine::TextureCache::getInstance().setFixtureSize(
                RkWidgetMedalLevelBox::getIconPath(position), 32, 32);
    }
    // The texture cache is shared by the whole process, so sizes left in it would reach other
    // tests.
    void TearDown() override {
        engine::TextureCache::getInstance().removeAllFixtureSizes();
        RkBadgeTest::TearDown();
    }

    // Expects every item of the list to be an ImageView and keeps their order.
    static std::vector<std::string> listIcons(engine::ui::ListView* list) {
        std::vector<std::string> paths;
        for (engine::ui::Widget* item : list->items())
            paths.push_back(dynamic_cast<engine::ui::ImageView*>(item)->texturePath());
        return paths;
    }
};

// Positions stand in drawing order, the most valuable first: position 1 is worth 16, position 2 is
// worth 4 and position 3 is worth 1.
struct MedalCase {
    int level;
    std::vector<int> positions;
};

class RkWidgetMedalListTable : public RkWidgetMedalLevelBoxTest,
                               public ::testing::WithParamInterface<MedalCase> {};

TEST_P(RkWidgetMedalListTable, TheListHoldsTheIconsAndFitsThem) {
    const MedalCase& c = GetParam();
    engine::RefPtr<engine::ui::ListView> list(engine::ui::ListView::create());
    list->setItemsMargin(3);
    list->setContentSize(engine::Size(300, 40));
    // A previous level's icons go first.
    RkWidgetMedalLevelBox::reload(list.get(), 63);
    RkWidgetMedalLevelBox::reload(list.get(), c.level);

    std::vector<std::string> expected;
    for (int position : c.positions)
        expected.push_back(RkWidgetMedalLevelBox::getIconPath(position));
    EXPECT_EQ(listIcons(list.get()), expected);
    const float n = static_cast<float>(c.positions.size());
    // The list shrinks from its 300 x 40 to fit the icons: four of them take 4 x 24 + 3 x 3 = 105.
    // No icons is a separate case, as the formula would give -3.
    EXPECT_EQ(list->contentSize().width, n > 0 ? n * 24 + (n - 1) * 3 : 0.f);
    EXPECT_EQ(list->contentSize().height, n > 0 ? 24.f : 0.f);
    for (engine::ui::Widget* item : list->items()) {
        EXPECT_EQ(item->contentSize().width, 24);
        EXPECT_EQ(item->contentSize().height, 24);
    }
}

// 37 is 2 x 16 + 4 + 1 and 7 is 4 + 3. Zero and negative levels draw nothing.
INSTANTIATE_TEST_SUITE_P(Levels, RkWidgetMedalListTable,
                         ::testing::Values(MedalCase{37, {1, 1, 2, 3}}, MedalCase{16, {1}},
                                           MedalCase{0, {}}, MedalCase{-5, {}},
                                           MedalCase{7, {2, 3, 3, 3}}));

TEST_F(RkBadgeTest, MedalCountsAndPathsByPosition) {
    // Each position counts what the higher ones leave over: 37 holds 16 twice, 5 holds 4 once and
    // 3 leaves three ones. A position past 3 counts 0.
    EXPECT_EQ(RkWidgetMedalLevelBox::getIconCount(37, 1), 2);
    EXPECT_EQ(RkWidgetMedalLevelBox::getIconCount(5, 2), 1);
    EXPECT_EQ(RkWidgetMedalLevelBox::getIconCount(3, 3), 3);
    EXPECT_EQ(RkWidgetMedalLevelBox::getIconCount(0, 3), 0);
    EXPECT_EQ(RkWidgetMedalLevelBox::getIconCount(40, 4), 0);
    // Picture numbers run against positions: position 3 uses medal1. Position 0 has no picture and
    // gives an empty path.
    EXPECT_EQ(RkWidgetMedalLevelBox::getIconPath(2), "image/icon/icon_medal2.png");
    EXPECT_EQ(RkWidgetMedalLevelBox::getIconPath(3), "image/icon/icon_medal1.png");
    EXPECT_EQ(RkWidgetMedalLevelBox::getIconPath(0), "");
}

TEST_F(RkWidgetMedalLevelBoxTest, TheScrollFormStartsItsSecondRowAtTheSixthIcon) {
    engine::RefPtr<engine::ui::ScrollView> view(engine::ui::ScrollView::create());
    // Five icons of 19 with four gaps of 2 take exactly 103, so the sixth has to start a new row.
    view->setContentSize(engine::Size(103, 60));
    // 16 x 2 + 4 x 3 + 1 x 3: eight icons in two rows.
    RkWidgetMedalLevelBox::reload(view.get(), 47);
    const auto& icons = view->innerContainer()->children();
    ASSERT_EQ(icons.size(), 8u);
    EXPECT_EQ(view->contentSize().width, 103);
    EXPECT_EQ(view->contentSize().height, 2 * 19 + 2);
    EXPECT_EQ(view->innerContainerSize().height, 2 * 19 + 2);
    // An icon and its gap take 21, so the fifth stands at 4 x 21 = 84 and the eighth, third in its
    // row, at 42. y counts down from the 60 set above: 41 for the first row and 20 for the second.
    EXPECT_EQ(icons[4]->position(), engine::Vec2(84, 60 - 19));
    EXPECT_EQ(icons[5]->position(), engine::Vec2(0, 60 - 2 * 19 - 2));
    EXPECT_EQ(icons[7]->position(), engine::Vec2(42, 60 - 2 * 19 - 2));
    // 47 holds 16 twice, so icon 1 is the last of the sixteens and icon 2 the first of the fours.
    EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(icons[1])->texturePath(),
              RkWidgetMedalLevelBox::getIconPath(1));
    EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(icons[2])->texturePath(),
              RkWidgetMedalLevelBox::getIconPath(2));
    EXPECT_EQ(icons[0]->contentSize(), engine::Size(19, 19));
    EXPECT_EQ(icons[0]->anchorPoint(), engine::Vec2(0, 0));

    // Level 0 has to remove the icons already there and bring the height down to 0.
    RkWidgetMedalLevelBox::reload(view.get(), 0);
    EXPECT_TRUE(view->innerContainer()->children().empty());
    EXPECT_EQ(view->contentSize().height, 0);
}

}  // namespace
