/*
 * Checks a squad entry: what it shows of its unit, how it answers a press, and when its fire and
 * mark icons appear. The fixture builds a unit from XML, puts an entry for it on the scene and
 * collects the entry's clicks in a counter. The icons are driven by a battle squad bound to the
 * entry, whose members' AI state events make it look again.
 */
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

namespace {

struct ClickCounter : engine::Ref {
    std::vector<RkWidgetSoldierPlayedItem*> clicked;
    // The handler receives a plain Ref, so the cast picks out events that carry an entry; others
    // are ignored and not counted.
    void onClick(engine::Ref* event) {
        auto* data = dynamic_cast<RkAutoDataEvent<RkWidgetSoldierPlayedItem*>*>(event);
        if (data) clicked.push_back(data->getValue());
    }
};

class SoldierPlayedItemTest : public RkBattleUnitFixture {
protected:
    // Call it once per test: the unit is created with a reference of its own, and the fixture
    // remembers just the latest one for release.
    RkUserSoldier* makeUnit(int level) {
        document.Parse(RkString::FormatString(R"(<soldier name="Group 1" title="SOLDIER_rifle")"
                                              R"( weapon_name="WEAPON_garand" level="%d"/>)",
                                              level)
                           .c_str());
        unit = new RkUserSoldier();
        unit->parseByXML(document.FirstChildElement());
        unit->init();
        return unit;
    }
    RkWidgetSoldierPlayedItem* addItem(RkUserSoldier* soldier) {
        RkWidgetSoldierPlayedItem* item = RkWidgetSoldierPlayedItem::create();
        item->setSoldier(soldier);
        item->loadJsonWithUI();
        item->setPosition(200, 200);
        scene->addChild(item);
        item->getClickEvent().addEvent(&counter, &ClickCounter::onClick);
        return item;
    }
    // The unit is released before the base fixture is torn down; the null check covers a test that
    // made none.
    void TearDown() override {
        if (unit) unit->release();
        RkBattleUnitFixture::TearDown();
    }
    template <class T>
    static T* child(RkWidgetSoldierPlayedItem* item, const char* name) {
        return dynamic_cast<T*>(item->findInChildByName(name));
    }

    tinyxml2::XMLDocument document;
    RkUserSoldier* unit = nullptr;
    ClickCounter counter;
};

TEST_F(SoldierPlayedItemTest, ShowsTheUnitWithItsWeaponAndLevel) {
    RkWidgetSoldierPlayedItem* item = addItem(makeUnit(3));
    EXPECT_EQ(child<engine::ui::BitmapText>(item, "bmFontName")->getString(), "Group 1");
    auto* weapon = child<engine::ui::ImageView>(item, "imgWeapon");
    EXPECT_EQ(weapon->texturePath(), "image/weaponShadow/WEAPON_garand_MIN.png");
    EXPECT_EQ(weapon->contentSize(), engine::Size(64, 32));
    // The picture number is one below the level: level 3 shows lv2. Level 1 has no star at all.
    auto* star = child<engine::ui::ImageView>(item, "img_player_lv");
    EXPECT_TRUE(star->isVisible());
    EXPECT_EQ(star->texturePath(), "image/soldierLevel/icon_player_lv2.png");
    item->setLevelStar(1);
    EXPECT_FALSE(star->isVisible());
    item->setHPProgress(40);
    EXPECT_FLOAT_EQ(child<engine::ui::LoadingBar>(item, "lbarHP")->percent(), 40.f);
}

TEST_F(SoldierPlayedItemTest, ATapScalesTheEntryAndRaisesItsClickWhileEnabled) {
    RkWidgetSoldierPlayedItem* item = addItem(makeUnit(1));
    engine::Node* container = item->findInChildByName("panContainer");
    engine::Node* touch = item->childByName("btnTouch");
    ASSERT_NE(touch, nullptr);
    float heldScale = 0.f;
    // The scale is back to 1 when the press returns, so a probe samples it during the press and
    // keeps the largest value, which catches a pressed scale above 1. It captures locals by
    // reference and must be unscheduled before they go out of scope.
    scene->schedule([&](float) { heldScale = std::max(heldScale, container->scale()); }, "probe");
    EXPECT_TRUE(engine::testkit::longPress(touch, 0.2));
    scene->unschedule("probe");
    EXPECT_FLOAT_EQ(heldScale, RkWidgetSoldierPlayedItem::kPressedScale);
    ASSERT_EQ(counter.clicked.size(), 1u);
    EXPECT_EQ(counter.clicked[0], item);
    EXPECT_FLOAT_EQ(container->scale(), 1.f);

    item->setCanEnabled(false);
    EXPECT_EQ(container->opacity(), RkWidgetSoldierPlayedItem::kDisabledOpacity);
    // The tap still counts as delivered, so it is the entry that holds the click back.
    EXPECT_TRUE(engine::testkit::tap(touch));
    EXPECT_EQ(counter.clicked.size(), 1u) << "a disabled entry raises nothing";
    item->setCanEnabled(true);
    EXPECT_EQ(container->opacity(), 255);
}

TEST_F(SoldierPlayedItemTest, MarksFollowTheSquadStateAndItsFoes) {
    RkWidgetSoldierPlayedItem* item = addItem(makeUnit(1));
    RkBattlePlayer* a = addMember({100, 100}, kSideOwn, "");
    RkBattlePlayer* b = addMember({120, 100}, kSideOwn, "");
    RkBattleSoldier* own = addSquad({a, b});
    RkBattlePlayer* e1 = addMember({400, 100}, kSideEnemy, "");
    RkBattlePlayer* e2 = addMember({420, 100}, kSideEnemy, "");
    RkBattlePlayer* f1 = addMember({400, 300}, kSideEnemy, "");
    addSquad({e1, e2}, kSideEnemy);
    addSquad({f1}, kSideEnemy);
    item->setBattleSoldier(own);
    auto* fire = item->findInChildByName("imgFire");
    auto* mark = item->findInChildByName("imgMark");
    EXPECT_FALSE(fire->isVisible());

    // Two foes, but e1 and e2 share a squad, so one enemy squad is counted and the fire icon stays
    // hidden. The foes are set before the AI state because the state's event is what makes the
    // entry look again.
    a->addFoe(e1);
    b->addFoe(e2);
    a->aiState.set(128);
    EXPECT_FALSE(fire->isVisible()) << "foes of one squad";
    // Now b also fights f1 from the second squad, which makes two enemy squads. The squad state
    // changes as well, before the event from b, so that both are in place when the entry looks.
    b->addFoe(f1);
    own->squadAIState = 8;
    b->aiState.set(64);
    EXPECT_TRUE(fire->isVisible()) << "foes of two squads";
    EXPECT_TRUE(mark->isVisible());

    // A member that dies while watched is let go; the squad may then go.
    own->removePlayer(b);
    // Here b must still be in the world's list, since erasing the end iterator is undefined;
    // leaving the squad does not take it out of the world.
    world.players.erase(std::find(world.players.begin(), world.players.end(), b));
    b->getOuterNode()->removeFromParent();
    engine::testkit::stepFixedFrames(1);
    // With b gone, the foe left from this test is e1, in a single squad, and the squad state has
    // moved on too. The event now has to come from a, the remaining member.
    own->squadAIState = 32;
    a->aiState.set(256);
    EXPECT_FALSE(fire->isVisible());
    EXPECT_FALSE(mark->isVisible());
    // Binding null has to drop the subscription on the member that is still alive.
    item->setBattleSoldier(nullptr);
    EXPECT_EQ(a->aiState.event.getEventFunctionCount(), 0);
}

}  // namespace
