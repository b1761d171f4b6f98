/*
 * Plays real battles frame by frame and checks what the world answers about points, members and
 * ranges. Taps go in through the session, as a player's would, and their effect is read back from
 * the selection, the squads' target points, the tap marker and the recorded sound calls. Other
 * tests put members or a shot at chosen points and call the world directly. One test fills the
 * player's PVP layout first and checks what a battle on it places on the field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/map/RkBattleGrid.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkWorldMouseClick.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkSoldierData.h"
#include "engine/AudioEngine.h"
#include "engine/ui/ScrollView.h"
#include "tests/battle/world/RkBattleWorldFixture.h"

namespace {

// Counts the map taps and keeps the last point.
class TapCounter : public engine::Ref {
public:
    // An event that carries no Vec2 still counts as a tap but leaves the last point as it was.
    void on(engine::Ref* event) {
        ++count;
        if (auto* point = dynamic_cast<RkAutoDataEvent<engine::Vec2>*>(event))
            last = point->getValue();
    }
    int count = 0;
    engine::Vec2 last;
};

class BattleWorldQueryTest : public RkBattleWorldFixture {
protected:
    // The sound engine is a singleton whose call log keeps growing, so callers compare the count
    // before and after a tap.
    int warnings() const {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance().getCalls())
            n += call.path == "music/warning.ogg" ? 1 : 0;
        return n;
    }
    // A squad carries the id that was passed to deploy as its tempId. The result is null when no
    // squad on the field has that id.
    RkBattleSoldier* squadOf(int tempId) const {
        for (RkBattleSoldier* squad : world()->getSoldiers()) {
            if (squad->tempId == tempId) return squad;
        }
        return nullptr;
    }
};

TEST_F(BattleWorldQueryTest, MapTapsMoveTheSelectionOnlyWhereItCanStand) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    stepUntilStarted();
    battle->deploy(2);
    RkBattleSoldier* squad = squadOf(2);
    ASSERT_NE(squad, nullptr);
    TapCounter taps;
    world()->clickMapEvent.addEvent(&taps, &TapCounter::on);
    struct Case {
        const char* what;
        bool selected;
        engine::Vec2 point;
        bool moves;
        int warnings;
    };
    // (1000, 960) lies in the map's first infantry polygon.
    const Case cases[] = {
        {"no selection", false, engine::Vec2(600, 600), false, 0},
        {"a free point", true, engine::Vec2(600, 600), true, 0},
        {"an obstacle", true, engine::Vec2(1000, 960), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world()->setSelectedSoldier(c.selected ? squad : nullptr);
        // Read afresh in each pass, because the free point has already moved the squad's target by
        // the time the obstacle is tapped.
        const engine::Vec2 before = squad->targetPoint;
        const int warned = warnings();
        const int tapped = taps.count;
        battle->tapMap(c.point);
        EXPECT_EQ(taps.count, tapped + 1);
        EXPECT_EQ(taps.last, c.point);
        EXPECT_EQ(warnings() - warned, c.warnings);
        EXPECT_EQ(squad->targetPoint != before, c.moves);
        RkWorldMouseClick* marker = RkWorldMouseClick::peekWorldMouseClick();
        if (c.selected) {
            // With a squad selected the marker goes to the tapped point even when the squad cannot
            // stand there; the warning sound and the unchanged target tell the two cases apart.
            ASSERT_NE(marker, nullptr);
            EXPECT_TRUE(marker->isVisible());
            EXPECT_EQ(marker->position(), c.point);
        }
        battle->step();
    }
    // A selected squad whose last member went ignores the tap.
    for (RkBattlePlayer* member : squad->getPlayers()) kill(member);
    // The squad is selected and then emptied by hand with no step in between, so the tap meets a
    // selection without members. The loop asks for the front again each time because removePlayer
    // shrinks the list.
    world()->setSelectedSoldier(squad);
    while (!squad->getPlayers().empty()) squad->removePlayer(squad->getPlayers().front());
    battle->tapMap(engine::Vec2(700, 700));
    // Three taps from the table and this one: the map tap is announced even when the squad cannot
    // act on it.
    EXPECT_EQ(taps.count, 4);
    // The counter is a local, so it has to be unregistered before it goes out of scope.
    world()->clickMapEvent.releaseEvent(&taps);
}

TEST_F(BattleWorldQueryTest, TappingMembersSelectsOwnSquadsAndTargetsEnemiesInRange) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    stepUntilStarted();
    battle->deploy(2);
    battle->deploy(3);
    RkBattleSoldier* first = squadOf(2);
    RkBattleSoldier* second = squadOf(3);
    ASSERT_TRUE(first && second);
    // Stands in for an order the squad is still carrying out. Selecting another squad must clear
    // both fields.
    first->targetOrdered = true;
    first->orderState = 1;
    world()->setSelectedSoldier(first);
    // Members are tapped by their arrival number, so getArrival translates the pointer first.
    ASSERT_TRUE(battle->tapMember(world()->getArrival(second->getPlayers().front())));
    EXPECT_EQ(world()->getSelectedSoldier(), second);
    EXPECT_FALSE(first->targetOrdered);
    EXPECT_EQ(first->orderState, 0);

    // The fort stands at (1400, 1700); two own members within their range
    // of it take it as their target, one out of range does not.
    RkBattlePlayer* fort = world()->players.front();
    ASSERT_EQ(fort->side, kSideEnemy);
    // The tap above moved the selection to the second squad, yet the two members that take the
    // target belong to the first. What decides is each member's range to the fort, not the
    // selection.
    RkBattlePlayer* near1 = first->getPlayers()[0];
    RkBattlePlayer* near2 = first->getPlayers()[1];
    RkBattlePlayer* far = second->getPlayers()[0];
    for (RkBattlePlayer* member : {near1, near2}) {
        member->setMapPosition(fort->getPosition() -
                               engine::Vec2(member->getAttackRange() * 0.5f, 0.f));
    }
    // About 2060 from the fort: 1300 across and 1600 up.
    far->setMapPosition(engine::Vec2(100, 100));
    ASSERT_TRUE(battle->tapMember(world()->getArrival(fort)));
    EXPECT_EQ(near1->getTarget(), fort);
    EXPECT_EQ(near2->getTarget(), fort);
    EXPECT_NE(far->getTarget(), fort);
}

TEST_F(BattleWorldQueryTest, EdgesAndScrollingHoldAtTheMapsBounds) {
    // The map is 2048 by 2048. The point (2000, 1000) is 48 from the right edge and (1000, 30) is
    // 30 from the edge at y 0; the other coordinate is kept in the answer.
    startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    // The centre of the square map is nearest to every edge: the left wins.
    EXPECT_EQ(world()->getMinEdgePoint(engine::Vec2(1024, 1024)), engine::Vec2(0, 1024));
    EXPECT_EQ(world()->getMinEdgePoint(engine::Vec2(2000, 1000)), engine::Vec2(2048, 1000));
    EXPECT_EQ(world()->getMinEdgePoint(engine::Vec2(1000, 30)), engine::Vec2(1000, 0));
    engine::ui::ScrollView* view = world()->getMapView();
    struct Case {
        engine::Vec2 point;
        engine::Vec2 percent;
    };
    // The vertical percentage runs against the map's y: y 0 is 100 percent and y 2048 is 0. The
    // last point lies outside the map and is held at the nearest corner, (0, 2048), which reads
    // (0, 0).
    const Case cases[] = {{engine::Vec2(0, 0), engine::Vec2(0, 100)},
                          {engine::Vec2(2048, 2048), engine::Vec2(100, 0)},
                          {engine::Vec2(-500, 5000), engine::Vec2(0, 0)}};
    for (const Case& c : cases) {
        world()->moveMap(c.point);
        // The scroll is given 40 frames to arrive before the position is read.
        for (int i = 0; i < 40; ++i) session->step();
        const engine::Vec2 percent = view->percentForPosition();
        EXPECT_NEAR(percent.x, c.percent.x, 0.01f);
        EXPECT_NEAR(percent.y, c.percent.y, 0.01f);
    }
    // A map exactly the view's size has nothing to scroll.
    world()->mapWidth.set(static_cast<int>(view->contentSize().width));
    world()->mapHeight.set(static_cast<int>(view->contentSize().height));
    world()->moveMap(engine::Vec2(300, 300));
    for (int i = 0; i < 40; ++i) session->step();
    // The distance left to scroll is 0 here, and 0 divided by 0 is NaN, which would stay in the
    // container's position once written there.
    EXPECT_FALSE(std::isnan(view->innerContainerPosition().x));
    EXPECT_FALSE(std::isnan(view->innerContainerPosition().y));
}

TEST_F(BattleWorldQueryTest, TheGridAnswersAsAWalkOverTheFieldWould) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    stepUntilStarted();
    battle->deployAll();
    // The fixed seed makes the same positions and queries come up in each run, so a mismatch can
    // be repeated. The ranges reach past the map's 0 to 2048 on purpose, to cover members and
    // points outside it.
    RkUtility::seedRandom(11);
    for (RkBattlePlayer* member : world()->players) {
        member->setMapPosition(engine::Vec2(static_cast<float>(RkUtility::random(-100, 2150)),
                                            static_cast<float>(RkUtility::random(-100, 2150))));
        // The world is told of the move at once, so that its lookup by place agrees with the
        // position the plain walk reads.
        world()->onPlayerMoved(member);
    }
    std::vector<RkBattlePlayer*> near;
    for (int i = 0; i < 300; ++i) {
        const engine::Vec2 point(static_cast<float>(RkUtility::random(-200, 2250)),
                                 static_cast<float>(RkUtility::random(-200, 2250)));
        const float range = static_cast<float>(RkUtility::random(0, 900));
        // The same vector serves all 300 queries, so getPlayersNear has to empty it before filling
        // it.
        world()->getPlayersNear(point, range, near);
        std::vector<RkBattlePlayer*> walked;
        for (RkBattlePlayer* member : world()->players) {
            if (RkUtility::inPointRange(member->getPosition(), point, range))
                walked.push_back(member);
        }
        // Comparing the vectors checks the order too: the answer must come in the order of the
        // players list, not cell by cell.
        ASSERT_EQ(near, walked) << point.x << "," << point.y << " r " << range;
    }
}

TEST_F(BattleWorldQueryTest, ABulletHitsTheFirstMemberOfAnotherSideInItsBlast) {
    RkBattleSession* battle = startBattle("BATTLE_GROUP_01", "BATTLE_01_01");
    stepUntilStarted();
    battle->deploy(2);
    std::vector<RkBattlePlayer*> members = squadOf(2)->getPlayers();
    ASSERT_GE(members.size(), 2u);
    auto* shot = engine::createWithInit<RkEffectsBase>();
    shot->side = kSideEnemy;
    shot->attack = 1;
    shot->blastRadius = 40.f;
    shot->penetration = 2;
    shot->damageFactor = 0.5f;
    shot->setPosition(members[1]->getPosition());
    // Member 1 stands exactly on the shot and member 0 ten units away, both inside the radius of
    // 40. Choosing the nearest would pick member 1, so the hit on member 0 proves that arrival
    // order decides.
    members[0]->setMapPosition(members[1]->getPosition() + engine::Vec2(10, 0));
    world()->onPlayerMoved(members[0]);
    world()->hitSoldier(shot);
    // The first in arrival order inside the blast.
    EXPECT_TRUE(shot->hasHit(members[0]));
    EXPECT_FALSE(shot->hasHit(members[1]));
    EXPECT_EQ(shot->penetration, 1);
    EXPECT_FLOAT_EQ(shot->damageFactor, 0.25f);
    // The shot remembers whom it has hit, so a second call at the same spot passes member 0 and
    // goes on to member 1.
    world()->hitSoldier(shot);
    EXPECT_TRUE(shot->hasHit(members[1]));
    // Own shots pass own members.
    shot->side = kSideOwn;
    const int left = shot->penetration;
    world()->hitSoldier(shot);
    EXPECT_EQ(shot->penetration, left);
}

TEST_F(BattleWorldQueryTest, APvpLayoutPlacesItsDefendersBunkersMinesAndFlags) {
    RkPVPData* layout = user->pvp.getObject();
    ASSERT_NE(layout, nullptr);
    // The layout is emptied and filled before the battle starts, because the start reads it to
    // place the defenders.
    layout->clearAllData();
    RkPVPSoldier* squad = layout->createRkPVPSoldier(
        RkSoldierData::getRkSoldierData()->getSoldier("SOLDIER_assault"), "Outpost Guard");
    ASSERT_NE(squad, nullptr);
    squad->point.set(RkStringStruct("1500,900"));
    squad->curr_peoples.set(3);
    layout->createRkPVPOtherTemplate(4, "1600,1000", 6);
    layout->createRkPVPOtherTemplate(5, "1000,1000", 1);
    layout->createRkPVPOtherTemplate(6, "1200,1400", 1);
    // Type 9 adds neither a bunker nor an object nor an effect; the counts of one below would show
    // it.
    layout->createRkPVPOtherTemplate(9, "1200,1200", 1);
    RkBattleSession* battle = startPvp("PVP_MAP_01");
    EXPECT_EQ(user->currBattleName.get().text, "PVP_MAP_01");
    int guards = 0;
    int bunkers = 0;
    for (RkBattlePlayer* member : world()->players) {
        guards += member->playerName == "Outpost Guard" ? 1 : 0;
        bunkers += member->playerName == "BUNKER" ? 1 : 0;
        EXPECT_EQ(member->side, kSideEnemy);
    }
    EXPECT_GT(guards, 0);
    EXPECT_EQ(bunkers, 1);
    ASSERT_EQ(world()->otherObjects.size(), 1u);
    EXPECT_EQ(world()->otherObjects.front()->side, kSideNeutral);
    // The object's node stays at the origin and getPosition gives its place on the map, whereas
    // the effect further down is placed by its node position.
    EXPECT_EQ(world()->otherObjects.front()->position(), engine::Vec2());
    EXPECT_EQ(world()->otherObjects.front()->getPosition(), engine::Vec2(1200, 1400));
    ASSERT_EQ(world()->effects.size(), 1u);
    EXPECT_EQ(world()->effects.front()->position(), engine::Vec2(1000, 1000));
    // The bunker dies like a fort: an explosion, then off the field.
    stepUntilStarted();
    for (RkBattlePlayer* member : world()->players) {
        if (member->playerName == "BUNKER") member->hp.set(0);
    }
    // Removal takes more than one step, so the bunker is looked for after the second. Its loss is
    // then tallied under its name.
    battle->step();
    battle->step();
    for (RkBattlePlayer* member : world()->players) EXPECT_NE(member->playerName, "BUNKER");
    EXPECT_EQ(world()->getBattleResult("BUNKER"), 1);
}

}  // namespace
