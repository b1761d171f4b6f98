#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/battle/world/RkBattleWorld.h"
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
    }
    void TearDown() override {
        session.reset();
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

    RkTestAssetRoot sample{"rk-world-", RK_RES_DIR};
    engine::Scene* scene = nullptr;
    RkUserData* user = nullptr;
    engine::RefPtr<RkBattleSession> session;
};
