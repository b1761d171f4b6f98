/*
 * Checks the two widgets that guide the player on the battle map: the arrows at the edge of the
 * view that point to objectives and unseen enemies, and the mini map that slides in and out. The
 * fixture puts up a scrolling map with its bottom-left corner in view, and each test then builds a
 * level, adds a widget and steps frames, since arrows and markers are brought up to date by the
 * running engine. A level has to be made before a widget is added. Places on the mini map are
 * battlefield positions times its scale, shifted by the width of its picture.
 */
#include <cmath>
#include <memory>
#include <string>

#include "Classes/battle/screen/RkBattleWidgetMinMap.h"
#include "Classes/battle/screen/RkWidgetIndicateMark.h"
#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"
#include "tests/data/RkDataFakes.h"

namespace {

// A level on the sample mini map "map_01" (205 x 205 for 2048 x 2048), with
// an objective behind a kill condition and a hold condition without one.
const char* kLevel = R"(<item name="L" img="map_01">
  <map width="2048" height="2048" min="%s"/>
  <victory>
    <item name="Rifles" type="1" conditionType="1" value="1" is_show_mark="1" mark_target_point="1500,1600"/>
    <item name="1" type="1" conditionType="2" value="30" is_show_mark="1" mark_target_point="400,300"/>
  </victory>
</item>)";

class BattleMapWidgetsTest : public RkBattleUnitFixture {
protected:
    // The base SetUp comes first because it provides the scene. The view is 1139 by 640 on a field
    // of 2048 by 2048, so members with x up to 1139 and y up to 640 are in sight.
    void SetUp() override {
        RkBattleUnitFixture::SetUp();
        RkTutorialOverlays::reset();
        mapView = engine::ui::ScrollView::create();
        mapView->setContentSize(engine::Size(1139, 640));
        mapView->setInnerContainerSize(engine::Size(2048, 2048));
        // The bottom-left corner of the battlefield in view.
        mapView->setInnerContainerPosition(engine::Vec2(0, 0));
        scene->addChild(mapView);
        world.mapView = mapView;
    }
    void TearDown() override {
        // The overlay queries are static and outlive a test. One test installs lambdas that refer
        // to its own local variables, so they have to be gone before anything asks them again.
        RkTutorialOverlays::reset();
        // Gives back the reference that came with new in makeLevel; a test that makes no level has
        // nothing to release.
        if (level) level->release();
        RkBattleUnitFixture::TearDown();
    }
    // Fills the mini map's picture name into the level text, parses it and makes the result the
    // world's level. Call it at most once in a test, as a second call would overwrite the pointer
    // without releasing the first level.
    RkBattleItem* makeLevel(const std::string& min = "map_01") {
        document.Parse(RkString::FormatString(kLevel, min.c_str()).c_str());
        level = new RkBattleItem();
        level->parseByXML(document.FirstChildElement());
        level->init();
        world.level = level;
        return level;
    }
    RkWidgetIndicateMark* addMarks() {
        RkWidgetIndicateMark* marks = RkWidgetIndicateMark::create();
        marks->loadJsonWithUI();
        scene->addChild(marks, 11);
        return marks;
    }
    // The level and the mover are set before loading, which takes the picture and its scale from
    // the level. The mover only writes down the points it is given, so a test can check where a
    // tap would scroll without moving the map.
    RkBattleWidgetMinMap* addMinMap() {
        RkBattleWidgetMinMap* map = RkBattleWidgetMinMap::create();
        map->setBattleItem(level);
        map->setMapMover([this](const engine::Vec2& point) { scrolledTo.push_back(point); });
        map->loadJsonWithUI();
        scene->addChild(map);
        return map;
    }

    engine::ui::ScrollView* mapView = nullptr;
    tinyxml2::XMLDocument document;
    RkBattleItem* level = nullptr;
    // The kills and seconds set here are what the level's conditions are measured against.
    FakeWorld tallies;
    std::vector<engine::Vec2> scrolledTo;
};

TEST(IndicateMarkRotateTest, AnglesByQuadrant) {
    struct Case {
        engine::Vec2 to;
        float degrees;
    };
    // Angles run clockwise from straight up: right is 90, down is 180. The lower left goes on past
    // 180, to 225, while left and upper left are negative, -90 and -45, so the result isn't kept
    // within one turn from 0 or from -180.
    const Case cases[] = {{{0, 1}, 0.f},     {{1, 1}, 45.f},   {{1, -1}, 135.f}, {{0, -1}, 180.f},
                          {{-1, -1}, 225.f}, {{-1, 0}, -90.f}, {{1, 0}, 90.f},   {{-1, 1}, -45.f}};
    for (const Case& c : cases) {
        std::optional<float> angle =
            RkWidgetIndicateMark::getRotate({10, 10}, {10 + c.to.x, 10 + c.to.y});
        ASSERT_TRUE(angle.has_value());
        EXPECT_NEAR(*angle, c.degrees, 0.01f) << c.to.x << "," << c.to.y;
    }
    // There is no direction between equal points, so the result is empty and callers have to check
    // it before using it.
    EXPECT_FALSE(RkWidgetIndicateMark::getRotate({10, 10}, {10, 10}).has_value())
        << "coincident points give no angle";
}

TEST_F(BattleMapWidgetsTest, ObjectiveArrowPointsAtTheFirstUnmetShownCondition) {
    makeLevel();
    RkWidgetIndicateMark* marks = addMarks();
    engine::ui::ImageView* arrow = marks->getObjectiveArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->opacity(), 125);

    // 110 frames at 60 a second are about 1.83 seconds, just under the two seconds of waiting; the
    // 20 after them pass that mark.
    engine::testkit::stepFixedFrames(110);
    EXPECT_FALSE(arrow->isVisible()) << "no objective in the first two seconds";
    engine::testkit::stepFixedFrames(20);
    EXPECT_EQ(marks->getObjective(), engine::Vec2(1500, 1600));
    EXPECT_TRUE(arrow->isVisible());
    engine::testkit::stepFixedFrames(60);
    // Worked out from where the arrow is now, since its own position is the start of the
    // direction. The 180 taken off means that a rotation of 0 belongs to a target straight below.
    const float expected =
        *RkWidgetIndicateMark::getRotate(arrow->position(), {1500, 1600}) - 180.f;
    EXPECT_NEAR(arrow->rotation(), expected, 0.5f);

    // One kill of Rifles meets the first condition, whose value is 1. The objective isn't looked
    // up again on each frame, so seven frames are allowed for the change to show.
    tallies.kills = {{"Rifles", 1}};
    engine::testkit::stepFixedFrames(7);
    EXPECT_EQ(marks->getObjective(), engine::Vec2(400, 300)) << "a met condition is skipped";
    // The second condition asks for 30, so now both are met.
    tallies.seconds = 30;
    engine::testkit::stepFixedFrames(7);
    // (-100,-100), a point off the map, stands for having no objective.
    EXPECT_EQ(marks->getObjective(), engine::Vec2(-100, -100));
    EXPECT_FALSE(arrow->isVisible()) << "none left to show";
    // The rotation must stay a number when there is no target left to take an angle from.
    EXPECT_FALSE(std::isnan(arrow->rotation()));
}

TEST_F(BattleMapWidgetsTest, ObjectiveArrowHidesBehindOverlaysAndWhenSwitchedOff) {
    makeLevel();
    RkWidgetIndicateMark* marks = addMarks();
    engine::ui::ImageView* arrow = marks->getObjectiveArrow();
    bool story = false;
    bool pointer = false;
    // The lambdas refer to the local flags, so the loop below can change what the widget sees
    // without installing new queries.
    RkTutorialOverlays::setStoryDialogQuery([&] { return story; });
    RkTutorialOverlays::setInductionPointerQuery([&] { return pointer; });
    engine::testkit::stepFixedFrames(130);
    ASSERT_TRUE(arrow->isVisible());
    struct Case {
        bool story, pointer, show, visible;
    };
    // The first three rows each change one thing that must hide the arrow by itself. The last sets
    // everything back, to show that the arrow returns and isn't hidden for good.
    const Case cases[] = {{true, false, true, false},
                          {false, true, true, false},
                          {false, false, false, false},
                          {false, false, true, true}};
    for (const Case& c : cases) {
        story = c.story;
        pointer = c.pointer;
        marks->setShowObjective(c.show);
        engine::testkit::stepFixedFrames(7);
        EXPECT_EQ(arrow->isVisible(), c.visible) << c.story << c.pointer << c.show;
    }
}

TEST_F(BattleMapWidgetsTest, EnemyArrowsClingToTheEdgeWhileTheEnemyIsOutOfView) {
    makeLevel();
    RkWidgetIndicateMark* marks = addMarks();
    RkBattlePlayer* near = addMember({500, 300}, kSideEnemy, "");
    RkBattlePlayer* far = addMember({1900, 1900}, kSideEnemy, "");
    RkBattlePlayer* left = addMember({-300, 300}, kSideEnemy, "");
    // Out of view to the right, so it would have an arrow if its squad weren't cloaked.
    RkBattlePlayer* hidden = addMember({1900, 300}, kSideEnemy, "");
    RkBattleSoldier* cloaked = addSquad({hidden}, kSideEnemy);
    RkBufferBase* cloak = cloaked->getBuffers().addBuffer(std::make_unique<RkBufferBase>(3));
    cloak->cloaking = true;
    for (RkBattlePlayer* member : {near, far, left, hidden}) marks->addEnemyMark(member);
    // Marking a member a second time must do no harm.
    marks->addEnemyMark(near);
    engine::testkit::stepFixedFrames(7);

    EXPECT_FALSE(marks->getEnemyMark(near)->isVisible()) << "in view";
    EXPECT_FALSE(marks->getEnemyMark(hidden)->isVisible()) << "cloaked";
    engine::ui::ImageView* farArrow = marks->getEnemyMark(far);
    EXPECT_TRUE(farArrow->isVisible());
    // The member's position is clamped to the view on each axis: (1900,1900) becomes the corner
    // (1139,640), and (-300,300) becomes (0,300) for the one on the left.
    EXPECT_EQ(farArrow->position(), engine::Vec2(1139, 640));
    EXPECT_NEAR(farArrow->rotation(),
                *RkWidgetIndicateMark::getRotate({1139, 640}, {1900, 1900}) - 180.f, 0.01f);
    EXPECT_TRUE(marks->getEnemyMark(left)->isVisible());
    EXPECT_FLOAT_EQ(marks->getEnemyMark(left)->position().x, 0.f);
    EXPECT_FLOAT_EQ(marks->getEnemyMark(left)->position().y, 300.f);

    marks->removeEnemyMark(far);
    EXPECT_EQ(marks->getEnemyMark(far), nullptr);
    EXPECT_EQ(farArrow->parent(), nullptr);
    // Taking off a mark that has already gone, or below one that was never made, must be harmless,
    // so callers needn't keep track of that.
    marks->removeEnemyMark(far);
    RkBattlePlayer* stranger = addMember({0, 0}, kSideEnemy, "");
    marks->removeEnemyMark(stranger);
}

TEST_F(BattleMapWidgetsTest, MiniMapScalesSlidesOnceAndMapsTaps) {
    makeLevel();
    RkBattleWidgetMinMap* map = addMinMap();
    EXPECT_EQ(RkBattleWidgetMinMap::getMinMap(), map);
    EXPECT_EQ(map->getMapSize(), engine::Size(205, 205));
    // 205 picture units for 2048 on the field, so about 0.1 per unit; the frame showing the view
    // is then about 114 by 64.
    EXPECT_FLOAT_EQ(map->getXScale(), 205.f / 2048.f);
    EXPECT_EQ(map->position(), engine::Vec2(0, 200));
    auto* see = static_cast<engine::ui::ImageView*>(map->findInChildByName("img_see"));
    const float ys = map->getYScale();
    EXPECT_FLOAT_EQ(see->contentSize().width, ys * 1139.f);
    EXPECT_FLOAT_EQ(see->contentSize().height, ys * 640.f);

    // Starts the slide. The tap ten frames later comes while the panel is still moving and is
    // ignored; otherwise the panel would turn back and not end up open at x 205.
    ASSERT_TRUE(engine::testkit::tap(map->findInChildByName("Button_1")));
    engine::testkit::stepFixedFrames(10);
    ASSERT_TRUE(engine::testkit::tap(map->findInChildByName("Button_1")));
    engine::testkit::stepFixedFrames(30);
    EXPECT_EQ(map->position(), engine::Vec2(205, 200)) << "the second tap came mid-slide";
    EXPECT_FALSE(map->isClosed());
    ASSERT_TRUE(engine::testkit::tap(map->findInChildByName("Button_1")));
    engine::testkit::stepFixedFrames(40);
    EXPECT_EQ(map->position(), engine::Vec2(0, 200));
    EXPECT_TRUE(map->isClosed());

    map->moveMinMap({0.25f, 0.5f});
    // The fractions are of the map's size, and the contents lie one picture width to the left of
    // the panel's origin: 51.25 less 205 is -153.75, and the height is 102.5. This is why the
    // picture is out of sight with the panel at x 0 and in sight at 205.
    EXPECT_EQ(see->position(), engine::Vec2(205 * 0.25f - 205, 205 * 0.5f));

    auto* picture = static_cast<engine::ui::Widget*>(map->findInChildByName("img_map"));
    ASSERT_TRUE(engine::testkit::tap(picture));
    ASSERT_EQ(scrolledTo.size(), 1u);
    const engine::Vec2 at = picture->touchEndPosition();
    // Turns the touch back into a battlefield point by dividing by the scale. The height first
    // loses the 200 at which the panel sits; x needs no such step, as the open picture begins at
    // the left edge of the screen.
    EXPECT_NEAR(scrolledTo[0].x, at.x / map->getXScale(), 0.01f);
    EXPECT_NEAR(scrolledTo[0].y, (at.y - 200) / ys, 0.01f);
}

TEST_F(BattleMapWidgetsTest, MiniMapMarkersFollowTheirMembers) {
    makeLevel();
    RkBattleWidgetMinMap* map = addMinMap();
    RkBattlePlayer* own = addMember({1024, 512}, kSideOwn, "");
    RkBattlePlayer* enemy = addMember({100, 100}, kSideEnemy, "");
    RkBattlePlayer* flag = addMember({300, 300}, kSideNeutral, "");
    map->loadSoldier(own);
    map->loadSoldier(enemy);
    map->loadFlag(flag);
    const float xs = map->getXScale();
    const float ys = map->getYScale();
    RkBattleWidgetMinMapPlayer* marker = map->getMarker(own);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getIcon()->texturePath(), "image/icon/icon_role_chn.png");
    EXPECT_EQ(map->getMarker(enemy)->getIcon()->texturePath(), "image/icon/icon_role_usa.png");
    EXPECT_EQ(map->getMarker(flag)->getIcon()->texturePath(), "image/icon/icon_red_flag.png");
    // Flags are drawn above the soldiers' markers, so a crowd around one doesn't hide it.
    EXPECT_EQ(map->getMarker(flag)->getIcon()->localZ(), 10);
    // 1024 is half the field, so x is 102.5 less 205, or -102.5, and 512 gives a height of 51.25.
    EXPECT_EQ(marker->position(), engine::Vec2(1024 * xs - 205, 512 * ys));
    map->setMarkerPoint(own, {2048, 0});
    // The right edge of the field comes out at x 0, the right edge of the picture.
    EXPECT_EQ(marker->position(), engine::Vec2(2048 * xs - 205, 0));

    map->removeMarker(enemy);
    EXPECT_EQ(map->getMarker(enemy), nullptr);
    // Removing a marker twice must be harmless.
    map->removeMarker(enemy);
    // A member that goes without being taken off takes its marker along.
    world.players.pop_back();
    flag->getOuterNode()->removeFromParent();
    // The marker isn't taken off by a call here, so a frame has to pass for the map to notice that
    // the member has left.
    engine::testkit::stepFixedFrames(1);
    EXPECT_EQ(map->getMarker(flag), nullptr);
}

TEST_F(BattleMapWidgetsTest, MiniMapRefusesAPictureNameThatIsNotBare) {
    // A name with a path in it must not be used to load a picture, so the image stays without a
    // texture.
    makeLevel("../../secret");
    RkBattleWidgetMinMap* map = addMinMap();
    auto* picture = static_cast<engine::ui::ImageView*>(map->findInChildByName("img_map"));
    EXPECT_EQ(picture->texturePath(), "");
    // Without a picture the size and so the scale are 0, and a tap can't be turned into a field
    // point because that divides by the scale. The tap must therefore not reach the mover at all.
    EXPECT_FLOAT_EQ(map->getXScale(), 0.f);
    engine::testkit::tap(picture);
    EXPECT_TRUE(scrolledTo.empty());
}

}  // namespace
