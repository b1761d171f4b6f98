/*
 * Prepares a battle from clean global state and gives tests short ways to reach it. SetUp() resets
 * the engine and the static UI state, loads a player into the RkUserData singleton and selects one
 * level. A test then fills the line-up in that player record and calls enterBattle(), after which
 * the accessors return live objects. The line-up has to be complete before that call for its units
 * to be in the battle the scene opens.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/screen/RkBattleScene.h"
#include "Classes/battle/screen/RkMainBattleUI.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/framework/RkWorldBubbleMessage.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "app/board/RkBattleTestBoard.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/JavaBridge.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "tests/support/RkTestAssetRoot.h"

// The battle scene as the battle choice opens it: the shipped data set, the
// stand-in server's starting player, the line-up the troop selection would
// have copied (every hero with HP and every squad with men), then
// changeScene to a new battle scene; taps go through the engine's
// dispatcher.
class RkBattleScreenFixture : public ::testing::Test {
protected:
    // Frames stepped after the scene change. If the fade became longer than this, enterBattle()
    // would return in the middle of it and the first taps would come too early.
    static constexpr int kFadeFrames = 50;

    // Static state outlives a single test, so it is cleared here as well as in TearDown() and a
    // test does not depend on what ran before it.
    void SetUp() override {
        engine::testkit::resetEngine(1700000000, 7);
        engine::FrameCache::getInstance().removeAll();
        RkGameSceneBase::resetSceneState();
        RkUILayout::resetLockTouchNum();
        RkTutorialOverlays::reset();
        RkWidgetSoldierPlayedInfo::setPausePanelCreator(nullptr);
        engine::JavaBridge::getInstance().reset();
        // An empty scene is already running when enterBattle() calls changeScene(), so the battle
        // replaces a scene as it does in play.
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        engine::testkit::stepFixedFrames(1);
        std::string error;
        // A fatal failure here makes the test framework skip the test body, so no test runs with a
        // null user.
        ASSERT_TRUE(RkBattleTestBoard::loadPlayer(
            std::string(RK_SERVER_FIXTURES) + "/player_template.json", "player01", error))
            << error;
        user = RkUserData::getRkUserData();
        user->isPVP.set(false);
        user->battleMode.set(1);
        // The rally-point test edits the level with these two names; change them in both places.
        user->currBattleGroupName.set(RkStringStruct("BATTLE_GROUP_01"));
        user->currBattleName.set(RkStringStruct("BATTLE_01_01"));
    }
    void TearDown() override {
        RkTutorialOverlays::reset();
        RkWidgetSoldierPlayedInfo::setPausePanelCreator(nullptr);
        engine::testkit::resetEngine();
        RkGameSceneBase::resetSceneState();
        RkUILayout::resetLockTouchNum();
        engine::FrameCache::getInstance().removeAll();
        engine::TextureCache::getInstance().removeAllTextures();
    }

    // The line-up copies, each sharing a new deployment id with its unit.
    void copyLineUp(int squads = 100) {
        // The squads argument limits squads only. Heroes with HP are always copied, so 0 gives a
        // line-up of heroes alone.
        RkUserSoldierFighting* lineUp = user->soldier_fighting.getObject();
        ASSERT_NE(lineUp, nullptr);
        for (RkUserSuper* hero : user->super.getRows()) {
            if (hero->curr_hp.get() <= 0) continue;
            // The id is written to the owned unit first and then to its copy, so both answer to
            // the same deployment.
            hero->tempId = user->newTempId();
            RkUserSuper* copy =
                RkUserSuper::createRkUserSuper(*hero, lineUp->super.getXmlElement());
            copy->tempId = hero->tempId;
            lineUp->super.add(copy);
        }
        for (RkUserSoldier* squad : user->soldier.getRows()) {
            // The order of the two conditions matters: a squad without men is skipped before the
            // count goes down. With squads = 1 and squads of 0, 5 and 8 men, the first is passed
            // over, the second is copied and the third finds the count at 0.
            if (squad->curr_peoples.get() <= 0 || squads-- <= 0) continue;
            squad->tempId = user->newTempId();
            RkUserSoldier* copy =
                RkUserSoldier::createRkUserSoldier(*squad, lineUp->soldier.getXmlElement());
            copy->tempId = squad->tempId;
            // The record's copy leaves out the template name the squad's
            // members are made from; the troop selection's copy carries it.
            copy->getXmlRoot()->SetAttribute("title", squad->title.getString().c_str());
            lineUp->soldier.add(copy);
        }
    }

    // An owned tank of the template and its line-up copy.
    void addTankToLineUp(const char* templateName) {
        RkArmamentBase* row =
            RkArmamentData::getRkArmamentData()->getTanks().getByName(templateName);
        ASSERT_NE(row, nullptr);
        // The owned tank is built from the template row and the copy from the owned tank; both
        // then share one new id. Call order sets the tanks' order in the line-up.
        RkUserTank* owned = RkUserTank::createRkUserTank(row, 0);
        ASSERT_NE(owned, nullptr);
        owned->tempId = user->newTempId();
        RkUserSoldierFighting* lineUp = user->soldier_fighting.getObject();
        RkUserTank* copy = RkUserTank::createRkUserTank(*owned, lineUp->tanks.getXmlElement());
        ASSERT_NE(copy, nullptr);
        copy->tempId = owned->tempId;
        lineUp->tanks.add(copy);
    }

    // Opens the battle scene and lets the fade end.
    void enterBattle() {
        RkGameSceneBase::changeScene(RkBattleScene::create());
        engine::testkit::stepFixedFrames(kFadeFrames);
        ASSERT_NE(hud(), nullptr);
    }

    // These three ask for the current object on each call and store nothing, so they stay right
    // when a test opens the scene a second time.
    RkMainBattleUI* hud() const { return RkMainBattleUI::getCurrMainBattleUI(); }
    RkBattleWorld* world() const { return RkBattleWorld::getCurrWorld(); }
    RkWidgetSoldierPlayedInfo* panel() const {
        return RkWidgetSoldierPlayedInfo::getCurrPlayedInfo();
    }
    // Null both when there is no panel yet and when the name is unknown.
    engine::Node* find(const std::string& name) const {
        return panel() ? panel()->findInChildByName(name) : nullptr;
    }
    // Entries are named after their unit, so entry("Group 1") looks for "widgetSoldier_Group 1".
    RkWidgetSoldierPlayedItem* entry(const std::string& unitName) const {
        return dynamic_cast<RkWidgetSoldierPlayedItem*>(find("widgetSoldier_" + unitName));
    }
    // Returns an empty list when no scene or no notice list exists, so check for empty before
    // using back().
    std::vector<std::string> notices() const {
        RkGameSceneBase* running = RkGameSceneBase::getRuningScene();
        RkWorldBubbleMessage* list = running ? running->getNoticeList() : nullptr;
        return list ? list->getMessageTexts() : std::vector<std::string>();
    }
    // Looks for an argument equal to the whole id in the logged "GameEvent" calls. SetUp() resets
    // the bridge, so calls from earlier tests do not count.
    bool analyticsCarry(const std::string& id) const {
        for (const auto& call : engine::JavaBridge::getInstance().getCallsTo("GameEvent")) {
            for (const std::string& arg : call.args) {
                if (arg == id) return true;
            }
        }
        return false;
    }

    // Built with the fixture object, so it exists before SetUp() loads any data and until after
    // TearDown().
    RkTestAssetRoot sample{"rk-battle-screen-", RK_RES_DIR};
    // Borrowed from the singleton and not released here.
    RkUserData* user = nullptr;
};
