/*
 * Runs the battle scene through its own widgets and checks that the panel, the world and the
 * line-up entries stay in step. Tests that need units fill the line-up first and then call
 * enterBattle(). From there a unit goes from an undeployed id in the world to a squad shared by
 * its entry, the panel and the world's selection. Nodes are found by name under the panel, and
 * frames are stepped by hand between taps, so nothing depends on real time.
 */
#include <algorithm>

#include "Classes/battle/screen/RkBattleWidgetMinMap.h"
#include "Classes/battle/screen/RkBattleWidgetSkillButton.h"
#include "Classes/battle/screen/RkWidgetIndicateMark.h"
#include "Classes/battle/screen/RkWidgetPeopleHPLoadingbar.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/battle/screen/RkBattleScreenFixture.h"

namespace {

class BattleSceneTest : public RkBattleScreenFixture {
protected:
    engine::ui::ListView* list(const char* name) const {
        return dynamic_cast<engine::ui::ListView*>(find(name));
    }
    std::string text(const char* name) const {
        auto* label = dynamic_cast<engine::ui::Text*>(find(name));
        return label ? label->getString() : std::string("<none>");
    }
    // A missing node counts as not visible, so EXPECT_FALSE(visible(...)) holds both for a hidden
    // node and for one that is not there.
    bool visible(const char* name) const {
        engine::Node* node = find(name);
        return node && node->isVisible();
    }
    // A unit's id is in this world list until it is deployed, so false after a deploy means the id
    // was taken out.
    bool undeployed(int tempId) const {
        const auto& ids = world()->undeployedTempIds;
        return std::find(ids.begin(), ids.end(), tempId) != ids.end();
    }
};

TEST_F(BattleSceneTest, EnteringShowsTheLineUpTheRallyPointsAndTheWinLines) {
    copyLineUp();
    enterBattle();
    EXPECT_EQ(RkGameSceneBase::getSceneId(), 2);
    engine::Scene* scene = engine::Director::getInstance().runningScene();
    // Tag 1000 is used at two levels: the HUD carries it under the scene, and the panel carries it
    // under the HUD.
    EXPECT_EQ(scene->childByTag(1000), hud());
    EXPECT_EQ(hud()->localZ(), 0);
    EXPECT_EQ(hud()->childByTag(1000), panel());
    EXPECT_EQ(hud()->getIndicateMark()->localZ(), 11);
    ASSERT_NE(hud()->getMinMap(), nullptr);
    EXPECT_EQ(RkBattleWidgetMinMap::getMinMap(), hud()->getMinMap());
    // The whole audio log is scanned because the order of calls does not matter here. The first
    // flag accepts any operation on its path, while the second also requires PlayMusic.
    bool preloaded = false;
    bool music = false;
    for (const auto& call : engine::AudioEngine::getInstance().getCalls()) {
        preloaded = preloaded || call.path == "music/1.wav";
        music = music || (call.op == engine::AudioEngine::Op::PlayMusic &&
                          call.path == "music/battle_bg.mp3");
    }
    EXPECT_TRUE(preloaded);
    EXPECT_TRUE(music) << "the level plays its music";
    // Looked up from the HUD directly, because visible() begins its search at the panel.
    for (const char* unused : {"btnSkill1", "btnSkill2", "btnSkill3"})
        EXPECT_FALSE(hud()->findInChildByName(unused)->isVisible()) << unused;

    // Heroes and squads make up the whole count, since copyLineUp() adds no tanks.
    const int units = static_cast<int>(user->soldier_fighting.getObject()->super.size() +
                                       user->soldier_fighting.getObject()->soldier.size());
    // With a single unit the count checks below would say little about a line-up of several.
    ASSERT_GT(units, 1);
    EXPECT_EQ(panel()->getCurrSoldierCount(), units);
    EXPECT_EQ(hud()->getCurrSoldierCount(), units);
    // Entering deploys nothing: the world still lists one id for each unit.
    EXPECT_EQ(static_cast<int>(world()->undeployedTempIds.size()), units);
    RkWidgetSoldierPlayedItem* hero = entry("Zhang");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(panel()->getCurrItem(), hero) << "the first entry starts selected";
    EXPECT_NE(list("lstSkill")->childByName("btnPlayed"), nullptr);
    EXPECT_NE(list("lstSkill")->childByName("btnAllPlayed"), nullptr);
    // The level has two rally points.
    EXPECT_TRUE(visible("btnPlayed_1"));
    EXPECT_TRUE(visible("btnPlayed_2"));
    EXPECT_FALSE(visible("btnPlayed_3"));
    EXPECT_FALSE(visible("btnPlayed_4"));
    EXPECT_EQ(list("lstWinCondition")->itemCount(), 2u);
    // The support skills, open to every unit; the counted one shows the
    // player's free uses.
    engine::ui::ListView* support = list("lstSkill_2");
    ASSERT_EQ(support->itemCount(), 2u);
    EXPECT_EQ(support->item(0)->name(), "SKILL_19");
    EXPECT_EQ(support->item(1)->name(), "SKILL_20");
    auto* freeUses = dynamic_cast<engine::ui::Text*>(
        RkUILayout::findInChildByName(support->item(0), "txtSkillFreeInfo"));
    ASSERT_NE(freeUses, nullptr);
    EXPECT_EQ(freeUses->getString(), "1/3");
    EXPECT_EQ(RkWinConditionBoard::getCurrPlayedInfo(), panel());
    EXPECT_EQ(text("txtFighterCD"), "");
    EXPECT_FALSE(visible("imgIconEnemyPCD"));
    engine::testkit::stepFixedFrames(60 * 5);
    // Checked first because two empty strings would satisfy the comparison that follows.
    EXPECT_FALSE(text("txtCountTime").empty());
    EXPECT_EQ(text("txtCountTime"), world()->countdownText.get().text) << "the clock text follows";
    // Zero means each touch lock taken while the scene opened has been given back.
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(BattleSceneTest, DeployOneWithAPressThenAllWithATap) {
    // Two squads join the heroes, so "Group 1" can be chosen by hand while "Group 2" is left for
    // the button that deploys all.
    copyLineUp(2);
    enterBattle();
    RkWidgetSoldierPlayedItem* hero = entry("Zhang");
    ASSERT_NE(hero, nullptr);
    const int heroId = hero->getTempId();
    engine::Node* played = list("lstSkill")->childByName("btnPlayed");
    ASSERT_NE(played, nullptr);
    // The enlarged scale exists only during the press, so a scheduled probe samples it and keeps
    // the peak for the check afterwards. The lambda captures heldScale by reference and therefore
    // must not run once this test body has ended.
    float heldScale = 0.f;
    played->schedule([&](float) { heldScale = std::max(heldScale, played->scale()); }, "probe");
    EXPECT_TRUE(engine::testkit::longPress(played, 0.2));
    EXPECT_FLOAT_EQ(heldScale, 1.08f);

    // The press alone has deployed the unit, without a further tap.
    ASSERT_TRUE(hero->isDeployed());
    RkBattleSoldier* squad = hero->getBattleSoldier();
    ASSERT_NE(squad, nullptr);
    // World, panel and entry must all point to the same squad object, which carries the id the
    // entry had before the deploy.
    EXPECT_EQ(world()->selectedSoldier, squad);
    EXPECT_EQ(panel()->getBattleSoldier(), squad);
    EXPECT_EQ(squad->tempId, heroId);
    EXPECT_FALSE(undeployed(heroId));
    EXPECT_TRUE(hud()->hasPlayedItem(squad));
    ASSERT_FALSE(squad->getPlayers().empty());
    // Members stand around the rally point and not exactly on it, hence a radius of 80 around
    // (200, 200).
    EXPECT_LT(squad->getPlayers().front()->getPosition().distance({200, 200}), 80.f)
        << "at the first rally point";
    // A squad gets one bar per member, unlike a tank group, which leaves this list empty.
    EXPECT_EQ(panel()->getHPBars().size(), squad->getPlayers().size());
    // Once the current entry is deployed, its deploy button leaves the list and the rally buttons
    // hide.
    EXPECT_EQ(list("lstSkill")->childByName("btnPlayed"), nullptr);
    EXPECT_FALSE(visible("btnPlayed_1"));
    engine::testkit::stepFixedFrames(2);
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back(), "Zhang is deployed");

    // The next entry, then every unit left.
    RkWidgetSoldierPlayedItem* second = entry("Group 1");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(engine::testkit::tap(second->childByName("btnTouch")));
    EXPECT_EQ(panel()->getCurrItem(), second);
    // Choosing an entry that has no squad yet clears the world's selection, so the hero's squad
    // does not stay selected behind it.
    EXPECT_EQ(world()->selectedSoldier, nullptr);
    engine::testkit::stepFixedFrames(1);
    ASSERT_TRUE(engine::testkit::tap(list("lstSkill")->childByName("btnAllPlayed")));
    EXPECT_TRUE(world()->undeployedTempIds.empty());
    // Both the current entry and "Group 2", which was never chosen, must be deployed by the one
    // tap.
    EXPECT_TRUE(second->isDeployed());
    EXPECT_TRUE(entry("Group 2")->isDeployed());
    EXPECT_EQ(panel()->getCurrItem(), second) << "the current entry is tapped again";
    EXPECT_EQ(world()->selectedSoldier, second->getBattleSoldier());
    engine::testkit::stepFixedFrames(2);
    // Two units are deployed by one tap, so both texts are searched for in the list and no order
    // between them is assumed.
    const std::vector<std::string> shown = notices();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Group 1 is deployed"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Group 2 is deployed"), shown.end());
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

TEST_F(BattleSceneTest, OneRallyButtonShowsPerRallyPointOfTheLevel) {
    for (int points = 0; points <= 4; ++points) {
        SCOPED_TRACE(points);
        // Each pass needs a fresh engine, player and scene, so the fixture's steps are run by
        // hand. The first pass repeats the SetUp() that the test framework has already run, and
        // the framework's own TearDown() closes the last one.
        TearDown();
        SetUp();
        copyLineUp(0);
        // This is the level SetUp() selects. Its rows must be changed before enterBattle(),
        // because the buttons are checked against the scene opened there.
        RkBattleItem* level = RkBattleData::getRkBattleData()
                                  ->getBattles()
                                  .getByName("BATTLE_GROUP_01")
                                  ->battles.getByName("BATTLE_01_01");
        ASSERT_NE(level, nullptr);
        // At most one of the two loops does any work. Starting from two points, a target of 0
        // removes two and a target of 4 adds two.
        auto& rally = level->rally_point;
        while (static_cast<int>(rally.size()) > points) rally.remove(rally.at(rally.size() - 1));
        while (static_cast<int>(rally.size()) < points) {
            // The element is created by the table's own document, since a tinyxml2 document owns
            // the memory of its nodes.
            tinyxml2::XMLElement* e = rally.getXmlElement()->GetDocument()->NewElement("item");
            // The x values keep added points apart: with two rows present the next gets 100 * (2 +
            // 1) = 300, and the one after it 400.
            e->SetAttribute("x", 100 * static_cast<int>(rally.size() + 1));
            e->SetAttribute("y", 400);
            auto* row = new RkBattleMapPoint();
            row->parseByXML(e);
            row->init();
            rally.add(row);
        }
        enterBattle();
        // For points = 2, buttons 1 and 2 must show and 3 and 4 must not; for points = 0 none may
        // show.
        for (int i = 1; i <= 4; ++i) {
            const std::string name = "btnPlayed_" + std::to_string(i);
            EXPECT_EQ(visible(name.c_str()), i <= points) << name;
        }
    }
}

TEST_F(BattleSceneTest, TheChosenRallyPointTakesTheNextDeploy) {
    copyLineUp(1);
    enterBattle();
    auto* first = dynamic_cast<engine::ui::Button*>(find("btnPlayed_1"));
    auto* second = dynamic_cast<engine::ui::Button*>(find("btnPlayed_2"));
    ASSERT_TRUE(first && second);
    // The first rally point is the choice until another button is tapped, and then the highlight
    // moves so that only one of the two has it.
    EXPECT_EQ(first->brightStyle(), engine::ui::BrightStyle::Highlight);
    ASSERT_TRUE(engine::testkit::tap(second));
    EXPECT_EQ(second->brightStyle(), engine::ui::BrightStyle::Highlight);
    EXPECT_EQ(first->brightStyle(), engine::ui::BrightStyle::Normal);
    engine::testkit::stepFixedFrames(40);
    ASSERT_TRUE(engine::testkit::tap(list("lstSkill")->childByName("btnPlayed")));
    RkBattleSoldier* squad = panel()->getBattleSoldier();
    ASSERT_NE(squad, nullptr);
    // The first point (200, 200) lies about 316 away from (300, 500), so a radius of 80 cannot
    // mistake one for the other.
    EXPECT_LT(squad->getPlayers().front()->getPosition().distance({300, 500}), 80.f);
}

TEST_F(BattleSceneTest, TanksAreNumberedAndShowOneBar) {
    copyLineUp(0);
    // The order of these two calls decides the numbering checked below: the first tank added
    // becomes number one.
    addTankToLineUp("TANK_sherman");
    addTankToLineUp("TANK_pershing");
    enterBattle();
    // One hero and two tanks, as copyLineUp(0) leaves out the squads.
    EXPECT_EQ(panel()->getCurrSoldierCount(), 3);
    RkWidgetSoldierPlayedItem* tank = entry("Tank group 一");
    ASSERT_NE(tank, nullptr) << "the first tank is number one";
    EXPECT_NE(entry("Tank group 二"), nullptr);
    auto* weapon = dynamic_cast<engine::ui::ImageView*>(tank->findInChildByName("imgWeapon"));
    // The template name is part of the image path, so this also shows that the entry belongs to
    // the first tank.
    EXPECT_EQ(weapon->texturePath(), "image/weapon/TANK_sherman_MIN.png");

    engine::testkit::stepFixedFrames(1);
    ASSERT_TRUE(engine::testkit::tap(tank->childByName("btnTouch")));
    engine::testkit::stepFixedFrames(1);
    ASSERT_TRUE(engine::testkit::tap(list("lstSkill")->childByName("btnPlayed")));
    RkBattleSoldier* squad = tank->getBattleSoldier();
    ASSERT_NE(squad, nullptr);
    EXPECT_FALSE(undeployed(tank->getTempId()));
    EXPECT_TRUE(visible("imgLbarHPTank"));
    EXPECT_TRUE(panel()->getHPBars().empty());
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(find("lbarHPTank"));
    ASSERT_NE(bar, nullptr);
    // Full HP is one member's HP times the template's number of people: 100 HP and 4 people would
    // give 400. A current sum of 300 would then fill the bar to 75 percent, and a sum above 400 is
    // capped at 100.
    const int full =
        squad->getPlayers().front()->getAttributes()->getHp() * tank->getTank()->peoples.get();
    int sum = 0;
    for (RkBattlePlayer* member : squad->getPlayers()) sum += member->hp.get();
    // A full HP of 0 (a member without max HP) shows 0.
    const float expected = full > 0 ? std::min(sum, full) * 100.f / full : 0.f;
    // The panel's bar and the entry's own bar must show the same share, each within one percent.
    EXPECT_NEAR(bar->percent(), expected, 1.f);
    EXPECT_NEAR(tank->findWidget<engine::ui::LoadingBar>("lbarHP")->percent(), expected, 1.f);
    engine::testkit::stepFixedFrames(2);
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back(), "Tank group 一 is deployed");
}

// Counts how often a skill reports its use. It derives from engine::Ref so that it can be the
// target of an event.
struct UseCounter : engine::Ref {
    int uses = 0;
    void onUse(engine::Ref*) { ++uses; }
};

TEST_F(BattleSceneTest, ADeployedSquadShowsItsSkillButtonsAndOneFires) {
    copyLineUp(1);
    enterBattle();
    engine::testkit::stepFixedFrames(1);
    ASSERT_TRUE(engine::testkit::tap(list("lstSkill")->childByName("btnPlayed")));
    RkBattleSoldier* squad = panel()->getBattleSoldier();
    ASSERT_NE(squad, nullptr);
    // The hero's learned skills come with its squad.
    const auto& skills = squad->getSkills();
    ASSERT_FALSE(skills.empty());
    engine::ui::ListView* buttons = list("lstSkill");
    // The list may hold more than the skills, but the skills come first and in the squad's order,
    // so index i matches in both.
    ASSERT_GE(buttons->itemCount(), skills.size());
    for (size_t i = 0; i < skills.size(); ++i) {
        auto* button =
            dynamic_cast<RkBattleWidgetSkillButton*>(buttons->item(static_cast<long>(i)));
        ASSERT_NE(button, nullptr);
        // Pointers are compared: the button must work on the squad's own skill and not on an equal
        // one.
        EXPECT_EQ(button->skill.get(), skills[i].get());
        EXPECT_EQ(button->name(), skills[i]->getRow()->name.getString());
    }
    UseCounter counter;
    skills[0]->usedEvent.addEvent(&counter, &UseCounter::onUse);
    engine::testkit::stepFixedFrames(1);
    ASSERT_TRUE(engine::testkit::tap(buttons->item(0)->childByName("btnTouch")));
    EXPECT_EQ(counter.uses, 1);
    // The counter lives on the stack, so it is unsubscribed before it goes out of scope while the
    // skill lives on.
    skills[0]->usedEvent.releaseEvent(&counter);

    // Choosing another entry takes the hero's buttons away.
    ASSERT_TRUE(engine::testkit::tap(entry("Group 1")->childByName("btnTouch")));
    // The skill buttons were matched to their row names above, so a lookup by that name finding
    // nothing shows the button is gone.
    EXPECT_EQ(buttons->childByName(skills[0]->getRow()->name.getString()), nullptr);
}

TEST_F(BattleSceneTest, TappingAUnitOnTheMapSelectsItsEntry) {
    copyLineUp(1);
    enterBattle();
    engine::testkit::stepFixedFrames(1);
    ASSERT_TRUE(engine::testkit::tap(list("lstSkill")->childByName("btnPlayed")));
    RkBattleSoldier* hero = panel()->getBattleSoldier();
    ASSERT_NE(hero, nullptr);
    engine::testkit::stepFixedFrames(1);
    ASSERT_TRUE(engine::testkit::tap(entry("Group 1")->childByName("btnTouch")));
    // The selection must first be elsewhere, or the checks after the click would pass without it
    // doing anything.
    ASSERT_NE(panel()->getCurrItem(), entry("Zhang"));
    engine::testkit::stepFixedFrames(30);
    RkBattlePlayer* member = hero->getPlayers().front();
    // The event is raised directly on the member, so the test covers what the click leads to and
    // not the hit test on the map.
    member->clickEvent.raiseEvent(member);
    EXPECT_EQ(hud()->getSelectedSoldier(), hero);
    EXPECT_EQ(panel()->getCurrItem(), entry("Zhang"));
    EXPECT_EQ(world()->selectedSoldier, hero);
}

TEST_F(BattleSceneTest, AnEmptyLineUpLoadsWithNothingSelected) {
    // No line-up is copied, so the panel runs 120 frames with no current entry, and the touch
    // locks must still return to zero.
    enterBattle();
    EXPECT_EQ(panel()->getCurrSoldierCount(), 0);
    EXPECT_EQ(panel()->getCurrItem(), nullptr);
    engine::testkit::stepFixedFrames(120);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}

}  // namespace
