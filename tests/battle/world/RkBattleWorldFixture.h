#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>

#include "Classes/battle/ai/RkBattleUnitAIFactory.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUnitAIFactory.h"
#include "Classes/data/RkUserData.h"
#include "app/board/RkBattleSession.h"
#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "tests/support/RkTestAssetRoot.h"

// The shipped data set, the stand-in server's starting player and a
// running scene: the ground every world test plays a battle on.
class RkBattleWorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testkit::resetEngine(1700000000, 7);
        engine::FrameCache::getInstance().removeAll();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testkit::stepFixedFrames(1);
        std::string error;
        ASSERT_TRUE(RkBattleTestBoard::loadPlayer(
            std::string(RK_SERVER_FIXTURES) + "/player_template.json", "player01", error))
            << error;
        user = RkUserData::getRkUserData();
        // Members get their AI as the application makes them.
        RkUnitAIFactory::install(&RkBattleUnitAIFactory::getInstance());
    }
    void TearDown() override {
        session.reset();
        RkUnitAIFactory::install(nullptr);
        engine::testkit::resetEngine();
        engine::FrameCache::getInstance().removeAll();
        engine::TextureCache::getInstance().removeAllTextures();
    }

    // A session on a campaign battle (mode 1), an instance (2) or a PVP map.
    RkBattleSession* startBattle(const std::string& group, const std::string& name, long seed = 5,
                                 int mode = 1) {
        RkBattleSession::Setup setup;
        setup.battleMode = mode;
        setup.group = group;
        setup.name = name;
        setup.seed = seed;
        return begin(setup);
    }
    RkBattleSession* startPvp(const std::string& map, long seed = 5) {
        RkBattleSession::Setup setup;
        setup.pvpMap = map;
        setup.seed = seed;
        return begin(setup);
    }
    RkBattleSession* begin(const RkBattleSession::Setup& setup) {
        session.reset();
        session = engine::RefPtr<RkBattleSession>(new RkBattleSession(setup));
        session->release();
        std::string error;
        EXPECT_TRUE(session->start(error)) << error;
        return session.get();
    }
    RkBattleWorld* world() const { return session ? session->world() : nullptr; }

    // A level row of the text of one battle element ("item" with its
    // children), kept for the test.
    RkBattleItem* levelFromXml(const std::string& xml) {
        levelDocument = std::make_unique<tinyxml2::XMLDocument>();
        EXPECT_EQ(levelDocument->Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        level = engine::RefPtr<RkBattleItem>(new RkBattleItem());
        level->release();
        level->parseByXML(levelDocument->RootElement());
        level->init();
        return level.get();
    }
    RkBattleSession* startLevel(const std::string& xml, int maxPeople = 0, long seed = 5) {
        RkBattleSession::Setup setup;
        setup.level = levelFromXml(xml);
        setup.maxPeople = maxPeople;
        setup.seed = seed;
        return begin(setup);
    }
    // Frames until the battle has started (the level's countdown).
    void stepUntilStarted() {
        for (int i = 0; i < 60 * 10 && !world()->isStarted(); ++i) session->step();
    }
    // A member shot dead: its death's end marks it for the next step.
    static void kill(RkBattlePlayer* member) {
        member->hp.set(0);
        member->retreatEvent.raiseEvent(member);
    }

    RkTestAssetRoot sample{"rk-world-", RK_RES_DIR};
    engine::Scene* scene = nullptr;
    RkUserData* user = nullptr;
    engine::RefPtr<RkBattleSession> session;
    std::unique_ptr<tinyxml2::XMLDocument> levelDocument;
    engine::RefPtr<RkBattleItem> level;
};
