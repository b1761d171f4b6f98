#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkAnimationData.h"
#include "Classes/data/RkArmamentData.h"
#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "tests/data/RkDataFakes.h"
#include "tests/support/RkTestAssetRoot.h"
#include "tests/support/RkTestBattleWorld.h"
#include "tests/support/RkTestHudLink.h"

// A shot as a bullet carries it; it records when it is let go.
class RkTestShot : public RkEffectsBase {
public:
    static RkTestShot* make(int harm, const engine::Vec2& from, int side = kSideEnemy) {
        auto* shot = engine::createWithInit<RkTestShot>();
        shot->attack = harm;
        shot->startPoint = from;
        shot->side = side;
        return shot;
    }
    void play() override {
        ++plays;
        RkEffectsBase::play();
    }
    int plays = 0;
};

// Members on the sample data set (layouts, atlases, tables), a scene for
// their outer nodes, the test world and a recording HUD link.
class RkBattleUnitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testkit::resetEngine(1700000000, 7);
        engine::FrameCache::getInstance().removeAll();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testkit::stepFixedFrames(1);
        // Effects go on the map while they play, as the battle puts them.
        world.onEffectPlayed = [this](RkEffectsBase* effect) {
            effectLayouts.push_back(effect->getJsonName().getString());
            if (!effect->parent())
                scene->addChild(effect, 5000 + static_cast<int>(effect->position().y));
        };
        world.onEffectEnded = [](RkEffectsBase* effect) {
            if (effect->parent()) effect->removeFromParent();
        };
    }
    void TearDown() override {
        squads.clear();
        engine::testkit::resetEngine();
        engine::FrameCache::getInstance().removeAll();
        engine::TextureCache::getInstance().removeAllTextures();
    }

    // A member of the sample soldier layout at `at`, with the weapon and
    // max HP given, on the scene and in the world's list.
    RkBattlePlayer* addMember(const engine::Vec2& at, int side, const std::string& weapon,
                              int maxHp = 100, const char* layout = "LayerBattlePlayer.csb") {
        RkBattlePlayer* member = RkBattlePlayer::create();
        member->side = side;
        member->setJsonName(layout);
        if (!weapon.empty()) member->setAttAngle(weapon);
        member->getAttributes()->maxHp.set(maxHp);
        member->getAttributes()->speed.set(1.f);
        member->hp.set(maxHp);
        member->setMapPosition(at);
        member->loadJsonWithUI();
        member->init(false);
        scene->addChild(member->getOuterNode());
        world.players.push_back(member);
        return member;
    }

    RkBattleSoldier* addSquad(const std::vector<RkBattlePlayer*>& members, int side = kSideOwn) {
        squads.push_back(std::make_unique<RkBattleSoldier>());
        RkBattleSoldier* squad = squads.back().get();
        squad->side = side;
        for (RkBattlePlayer* member : members) squad->addPlayer(member);
        world.soldiers.push_back(squad);
        return squad;
    }

    RkTestAssetRoot assets{"units", RK_RES_DIR};
    FakePlayer player;
    RkTestBattleWorld world;
    RkTestHudLink hud;
    engine::Scene* scene = nullptr;
    std::vector<std::unique_ptr<RkBattleSoldier>> squads;
    // The layout of each effect as it started.
    std::vector<std::string> effectLayouts;
};
