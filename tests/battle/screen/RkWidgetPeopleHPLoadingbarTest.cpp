/*
 * Checks that an HP bar shows its member's HP as a percentage and stays in step through the
 * member's HP and destroy events. The tests change the HP or remove one of the two objects, then
 * read the percentage, the panel height and the subscription counts. Either side may go first, and
 * neither may leave the other holding a stale link.
 */
#include "Classes/battle/screen/RkWidgetPeopleHPLoadingbar.h"

#include "engine/Actions.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

namespace {

class PeopleHPLoadingbarTest : public RkBattleUnitFixture {
protected:
    // The member is bound before the layout is loaded, so its current HP has to show once the
    // widgets exist.
    RkWidgetPeopleHPLoadingbar* addBar(RkBattlePlayer* player) {
        RkWidgetPeopleHPLoadingbar* bar = RkWidgetPeopleHPLoadingbar::create();
        bar->setPlayer(player);
        bar->loadJsonWithUI();
        scene->addChild(bar);
        return bar;
    }
    static float shownHeight(RkWidgetPeopleHPLoadingbar* bar) {
        return RkUILayout::findInChildByName(bar, "panLbarPeople")->contentSize().height;
    }
};

TEST_F(PeopleHPLoadingbarTest, FollowsItsMemberAndBlinksOnceWhenLow) {
    RkBattlePlayer* member = addMember({100, 100}, kSideOwn, "", 80);
    // 60 of 80 is 75 percent, so the panel, 32 high when full, shrinks to 24.
    member->hp.set(60);
    RkWidgetPeopleHPLoadingbar* bar = addBar(member);
    EXPECT_EQ(bar->getHPProgress(), 75) << "shows the HP the member has when bound";
    EXPECT_FLOAT_EQ(shownHeight(bar), 32.f * 0.75f);

    member->hp.set(24);
    EXPECT_EQ(bar->getHPProgress(), 30);
    EXPECT_TRUE(bar->hasBlinked());
    EXPECT_EQ(bar->numberOfRunningActions(), 1u);
    // Eighty frames outlast the blink, so an action found later would be a second blink.
    engine::testkit::stepFixedFrames(80);
    EXPECT_EQ(bar->numberOfRunningActions(), 0u);

    member->hp.set(16);
    EXPECT_EQ(bar->getHPProgress(), 20);
    EXPECT_EQ(bar->numberOfRunningActions(), 0u) << "blinks only the first time";

    member->hp.set(0);
    EXPECT_EQ(bar->getHPProgress(), 0);
    EXPECT_EQ(bar->getPlayer(), nullptr) << "a fallen member is let go";
    EXPECT_EQ(member->hp.event.getEventFunctionCount(), 0);
    EXPECT_EQ(member->destroyEvent.getEventFunctionCount(), 0);
}

TEST_F(PeopleHPLoadingbarTest, ZeroMaxHPShowsZero) {
    // A maximum of 0 would make the percentage a division by zero; the bar has to show 0 and let
    // the member go.
    RkBattlePlayer* member = addMember({100, 100}, kSideOwn, "", 0);
    RkWidgetPeopleHPLoadingbar* bar = addBar(member);
    EXPECT_EQ(bar->getHPProgress(), 0);
    EXPECT_EQ(bar->getPlayer(), nullptr);
}

TEST_F(PeopleHPLoadingbarTest, WithoutAMemberShowsThePercentItIsGiven) {
    RkWidgetPeopleHPLoadingbar* bar = addBar(nullptr);
    EXPECT_EQ(bar->getHPProgress(), 100);
    bar->setHPProgress(40);
    EXPECT_FLOAT_EQ(shownHeight(bar), 32.f * 0.4f);
    // A negative percentage is clamped, so the panel never gets a negative height.
    bar->setHPProgress(-5);
    EXPECT_FLOAT_EQ(shownHeight(bar), 0.f);
}

TEST_F(PeopleHPLoadingbarTest, AMemberThatGoesFirstIsForgotten) {
    RkBattlePlayer* member = addMember({100, 100}, kSideOwn, "", 80);
    // The extra reference keeps the bar valid for the checks after the member has gone.
    engine::RefPtr<RkWidgetPeopleHPLoadingbar> bar(addBar(member));
    world.players.clear();
    member->getOuterNode()->removeFromParent();
    engine::testkit::stepFixedFrames(1);
    EXPECT_EQ(bar->getPlayer(), nullptr);
    bar->setHPProgress(50);
}

TEST_F(PeopleHPLoadingbarTest, ABarThatGoesFirstDropsItsSubscriptions) {
    RkBattlePlayer* member = addMember({100, 100}, kSideOwn, "", 80);
    addBar(member)->removeFromParent();
    engine::testkit::stepFixedFrames(1);
    EXPECT_EQ(member->hp.event.getEventFunctionCount(), 0);
    EXPECT_EQ(member->destroyEvent.getEventFunctionCount(), 0);
    // With no subscription left, this change must not reach the removed bar.
    member->hp.set(10);
}

}  // namespace
