/*
 * Puts a hero's summary card on a running home screen and compares what it draws with the hero's
 * record. In both tests a card gets its hero first, then loads its layout, then joins the scene,
 * and its child nodes are looked up by name. The card listens to the record: changing the hero's
 * weapon must change the badge with no reload. The second test covers the fallbacks, a head name
 * that is no picture and a card with no hero at all.
 */
#include <gtest/gtest.h>

#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/base/RkWidgetSoldierSimpleInfoItem.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "tests/Utility/RkEventRecorder.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

using RkHeroCardTest = RkVeteranHomeTest;

std::string boxPicture(RkWidgetSoldierSimpleInfoItem* card, int i) {
    auto* box = dynamic_cast<engine::ui::ImageView*>(
        card->findInChildByName("nodeAtt")->childByName("lvBox" + std::to_string(i)));
    return box ? box->texturePath() : "<none>";
}

// The expected pictures come from RkWidgetLevelBox's own functions, so this checks that the card
// hands the level to its five boxes and not how a level is split into steps.
void expectBadge(RkWidgetSoldierSimpleInfoItem* card, int level) {
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxPicture(card, i),
                  RkWidgetLevelBox::boxPicture(4, RkWidgetLevelBox::boxStep(i, level)));
    }
}

TEST_F(RkHeroCardTest, ShowsTheHeroAndRedrawsOnAWeaponChange) {
    reachHome();
    RkUserSuper* hero = RkUserData::getRkUserData()->getUserSuper("Zhang");
    ASSERT_NE(hero, nullptr);
    RkWidgetSoldierSimpleInfoItem* card = RkWidgetSoldierSimpleInfoItem::create();
    // The hero has to be set before the layout is loaded: a card loaded without one hides its
    // container, as the next test shows.
    card->super.set(hero);
    card->loadJsonWithUI();
    // The lookups "card/bmFontName" and "card" below find the widget by this name.
    card->setName("card");
    card->setPosition(engine::Vec2(400, 300));
    home()->addChild(card, 100);
    RkEventRecorder<RkWidgetSoldierSimpleInfoItem*> clicks;
    card->getClickEventSource().addEvent(&clicks,
                                         &RkEventRecorder<RkWidgetSoldierSimpleInfoItem*>::onEvent);
    game->advanceFrames(1);

    EXPECT_EQ(game->textOf("card/bmFontName"), "Zhang");
    auto* head = dynamic_cast<engine::ui::ImageView*>(card->findInChildByName("imgHead"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->texturePath(), "image/super/SUPER_zhang_1001.png");
    // Level 1: one medal of 1.
    auto* medals = dynamic_cast<engine::ui::ScrollView*>(card->findInChildByName("svMedal"));
    ASSERT_NE(medals, nullptr);
    EXPECT_EQ(medals->innerContainer()->children().size(), 1u);
    // The attack level in the red oblate set, before and after the
    // bazooka's attack of 90 lifts it.
    const int before = hero->getAttLevel();
    expectBadge(card, before);
    hero->weapon_name.set(RkStringStruct("WEAPON_bazooka"));
    // The level has to move, or the second badge check would pass on a card that never redrew.
    EXPECT_GT(hero->getAttLevel(), before);
    expectBadge(card, hero->getAttLevel());

    EXPECT_TRUE(game->tap("card"));
    game->advanceFrames(1);
    // One tap must raise one event, and its argument is the card itself, so one handler can serve
    // many cards.
    ASSERT_EQ(clicks.seen.size(), 1u);
    EXPECT_EQ(clicks.seen[0], card);

    card->setSelected(true);
    EXPECT_FALSE(card->findInChildByName("imgBg")->isVisible());
    EXPECT_TRUE(card->findInChildByName("imgBgSelect")->isVisible());
    card->setSelected(false);
    EXPECT_TRUE(card->findInChildByName("imgBg")->isVisible());
    EXPECT_FALSE(card->findInChildByName("imgBgSelect")->isVisible());
    card->removeFromParent();
    game->advanceFrames(1);
    game->assertIdle();
}

TEST_F(RkHeroCardTest, AHeroHeadThatIsNoPlainPictureNameShowsTheDefaultAndNoHeroHidesTheCard) {
    reachHome();
    RkUserSuper* hero = RkUserData::getRkUserData()->getUserSuper("Li");
    ASSERT_NE(hero, nullptr);
    // Slashes and dots make this a path and not a bare picture name, so the card must fall back to
    // kDefaultHead and not load it.
    hero->head_img.set(RkStringStruct("../../etc/passwd"));
    RkWidgetSoldierSimpleInfoItem* card = RkWidgetSoldierSimpleInfoItem::create();
    card->super.set(hero);
    card->loadJsonWithUI();
    home()->addChild(card, 100);
    auto* head = dynamic_cast<engine::ui::ImageView*>(card->findInChildByName("imgHead"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->texturePath(), RkWidgetSoldierSimpleInfoItem::kDefaultHead);

    RkWidgetSoldierSimpleInfoItem* empty = RkWidgetSoldierSimpleInfoItem::create();
    empty->loadJsonWithUI();
    home()->addChild(empty, 100);
    EXPECT_FALSE(empty->findInChildByName("panContainer")->isVisible());

    // The hero leaves the record before its card goes.
    RkUserData::getRkUserData()->super.remove(hero);
    // The card is taken down while its hero is already out of the user's record, and the frame
    // below runs whatever the removal left to do.
    card->removeFromParent();
    empty->removeFromParent();
    game->advanceFrames(1);
}

}  // namespace
