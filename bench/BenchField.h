#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Testing.h"

// The battle of the skirmish benchmarks: an open field of plain lists,
// effects on the scene, members that leave (dead or gone) taken off at the
// removal step. Subclasses say how hits and scans find members.
class BenchField : public RkBattleWorldAccess, public engine::Ref {
public:
    explicit BenchField(engine::Scene* scene)
        : _scene(scene), _obstacles(RkMapObstacleData::create()) {
        const std::string open = "<map></map>";
        _obstacles->loadFromBytes(reinterpret_cast<const uint8_t*>(open.data()), open.size());
        setCurrWorld(this);
    }
    ~BenchField() override { setCurrWorld(nullptr); }

    const std::vector<RkBattlePlayer*>& getPlayers() const override { return players; }
    const std::vector<RkBattleSoldier*>& getSoldiers() const override { return soldiers; }
    const std::vector<engine::Vec2>& getOccupyPoints() const override { return _points; }
    void addOccupyPoint(const engine::Vec2&) override {}
    void removeOccupyPoint(const engine::Vec2&) override {}
    engine::ui::ScrollView* getMapView() const override { return nullptr; }
    RkMapObstacleData* getObstacleData() const override { return _obstacles.get(); }
    RkBattleItem* getBattleItem() const override { return nullptr; }
    void onPlayEffect(RkEffectsBase* effect) override {
        if (!effect->parent())
            _scene->addChild(effect, 5000 + static_cast<int>(effect->position().y));
    }
    void onPlayEffectEnd(RkEffectsBase* effect) override {
        if (effect->parent()) effect->removeFromParent();
    }
    int getBattleSeconds() const override { return 0; }
    const std::vector<RkBattleFighter*>& getRemainFighters() const override { return _fighters; }
    void removeDataFromRemainFighters(RkBattleFighter*) override {}
    void removeDataFromCurrFighters(RkBattleFighter*) override {}
    void removeFighter(RkBattlePlayer*) override {}

    void onRetreat(engine::Ref* sender) { leaving.push_back(static_cast<RkBattlePlayer*>(sender)); }

    // The removal step: each leaving member is swept from the others'
    // foes and targets and taken off its squad and the map. Answers how
    // many left.
    int removeLeaving() {
        int gone = 0;
        for (RkBattlePlayer* member : leaving) {
            auto found = std::find(players.begin(), players.end(), member);
            if (found == players.end()) continue;
            players.erase(found);
            for (RkBattlePlayer* other : players) other->forgetPlayer(member);
            forget(member);
            if (RkBattleSoldier* squad = member->getBattleSoldier()) squad->removePlayer(member);
            member->getOuterNode()->removeFromParent();
            ++gone;
        }
        leaving.clear();
        return gone;
    }

    std::vector<RkBattlePlayer*> players;
    std::vector<RkBattleSoldier*> soldiers;
    std::vector<RkBattlePlayer*> leaving;

protected:
    // A member that leaves the field: the subclass drops what it keeps.
    virtual void forget(RkBattlePlayer* member) { member->retreatEvent.releaseEvent(this); }

private:
    engine::Scene* _scene;
    engine::RefPtr<RkMapObstacleData> _obstacles;
    std::vector<engine::Vec2> _points;
    std::vector<RkBattleFighter*> _fighters;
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
