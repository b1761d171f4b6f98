#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/Scene.h"
#include "engine/Testing.h"

// The benchmarks' battles: the members and squads each one lists, and
// otherwise an empty field, which is how they answer the unit AI too (no
// map objects or planes, no charge, nobody relaxed, every shot free). Each
// benchmark world overrides the calls it measures.
class RkBenchBattleWorld : public RkBattleWorldAccess {
public:
    const std::vector<RkBattlePlayer*>& getPlayers() const override { return players; }
    const std::vector<RkBattleSoldier*>& getSoldiers() const override { return soldiers; }
    const std::vector<engine::Vec2>& getOccupyPoints() const override { return _points; }
    void addOccupyPoint(const engine::Vec2& /*point*/) override {}
    void removeOccupyPoint(const engine::Vec2& /*point*/) override {}
    engine::ui::ScrollView* getMapView() const override { return nullptr; }
    RkMapObstacleData* getObstacleData() const override { return nullptr; }
    RkBattleItem* getBattleItem() const override { return nullptr; }
    void onPlayEffect(RkEffectsBase* /*effect*/) override {}
    void onPlayEffectEnd(RkEffectsBase* /*effect*/) override {}
    void hitSoldier(RkEffectsBase* /*effect*/) override {}
    int getBattleSeconds() const override { return 0; }
    const std::vector<RkBattleFighter*>& getRemainFighters() const override { return _rows; }
    void removeDataFromRemainFighters(RkBattleFighter* /*row*/) override {}
    void removeDataFromCurrFighters(RkBattleFighter* /*row*/) override {}
    void removeFighter(RkBattlePlayer* /*plane*/) override {}

    const std::vector<RkBattlePlayer*>& getOtherObjects() const override { return _none; }
    const std::vector<RkBattlePlayer*>& getFighters() const override { return _none; }
    int getChargeMode() const override { return _chargeMode; }
    void setChargeMode(int mode) override { _chargeMode = mode; }
    int getChargeSide() const override { return -1; }
    int getRelaxSide() const override { return 0; }
    RkBattlePlayer* getEnemyForMinDistance(RkBattlePlayer* /*member*/) const override {
        return nullptr;
    }
    engine::Vec2 getMinEdgePoint(const engine::Vec2& point) const override { return point; }
    bool canAtt(const engine::Vec2& /*from*/, const engine::Vec2& /*to*/) const override {
        return true;
    }
    bool getPlayerIsCanOccupyOtherObject(const engine::Vec2& /*point*/, int /*side*/,
                                         bool /*evenMoving*/) const override {
        return false;
    }
    void addBattleResultPlayer(RkBattlePlayer* /*object*/) override {}
    void removeBattleResultPlayer(RkBattlePlayer* /*object*/) override {}
    void addNPCResultData(const std::string& /*name*/, int /*n*/) override {}

    std::vector<RkBattlePlayer*> players;
    std::vector<RkBattleSoldier*> soldiers;

private:
    std::vector<RkBattlePlayer*> _none;
    std::vector<engine::Vec2> _points;
    std::vector<RkBattleFighter*> _rows;
    int _chargeMode = 0;
};

// A fresh engine with an empty running scene, one frame in, for each run.
inline engine::Scene* startBenchScene(long seed) {
    engine::testkit::resetEngine(1700000000, seed);
    engine::FrameCache::getInstance().removeAll();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    engine::testkit::stepFixedFrames(1);
    return scene;
}

// A member of the sample soldier layout with the weapon, on the scene at
// `at`, with full HP of `maxHp` and walking speed 1.
inline RkBattlePlayer* addBenchMember(engine::Scene* scene, int side, const engine::Vec2& at,
                                      const std::string& weapon, int maxHp,
                                      RkAITemplate* aiRow = nullptr) {
    RkBattlePlayer* member = RkBattlePlayer::create();
    member->side = side;
    member->setJsonName("LayerBattlePlayer.csb");
    member->setAttAngle(weapon);
    if (aiRow) member->setAIRow(aiRow);
    member->getAttributes()->maxHp.set(maxHp);
    member->getAttributes()->speed.set(1.f);
    member->hp.set(maxHp);
    member->setMapPosition(at);
    member->loadJsonWithUI();
    member->init(false);
    scene->addChild(member->getOuterNode());
    return member;
}

// The time a frame took, from the frames stepped while timing ran.
inline benchmark::Counter perFrame(long long frames) {
    return benchmark::Counter(static_cast<double>(frames),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                              benchmark::Counter::OneK::kIs1000);
}
