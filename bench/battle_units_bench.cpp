// Cost of the battle's members and effects in a skirmish: two sides of 100
// members each (ten squads of ten) walk at each other on the sample data
// and fire at the nearest enemy in sight every second, for 60 simulated
// seconds of fixed frames. Bullets fly, hit and suppress; the dead play
// their deaths and leave. The aiming stands in for the unit AI, so the
// figures cover the members' ticks, walking steps, sprites and effects.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/battle/effect/RkEffectsBullet.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkAIData.h"
#include "bench/RkBenchBattleWorld.h"
#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

constexpr int kSquadsPerSide = 10;
constexpr int kMembersPerSquad = 10;
constexpr int kFramesPerSecond = 60;
constexpr int kSeconds = 60;

// A battle of plain lists: effects go on the scene, hits take the first
// member in reach, the dead leave at the next frame.
class SkirmishWorld : public RkBenchBattleWorld, public engine::Ref {
public:
    explicit SkirmishWorld(engine::Scene* scene)
        : _scene(scene), _obstacles(RkMapObstacleData::create()) {
        // An open field: no polygons.
        const std::string open = "<map></map>";
        _obstacles->loadFromBytes(reinterpret_cast<const uint8_t*>(open.data()), open.size());
        setCurrWorld(this);
    }
    ~SkirmishWorld() override { setCurrWorld(nullptr); }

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
    void hitSoldier(RkEffectsBase* effect) override {
        for (RkBattlePlayer* member : players) {
            if (!effect->canexplode(member)) continue;
            effect->onHit(member);
            member->getShot(effect);
            --effect->penetration;
            effect->damageFactor *= effect->damageFactor;
            ++hits;
            return;
        }
    }
    int getBattleSeconds() const override { return 0; }
    const std::vector<RkBattleFighter*>& getRemainFighters() const override { return _fighters; }
    void removeDataFromRemainFighters(RkBattleFighter*) override {}
    void removeDataFromCurrFighters(RkBattleFighter*) override {}
    void removeFighter(RkBattlePlayer*) override {}

    void onRetreat(engine::Ref* sender) { leaving.push_back(static_cast<RkBattlePlayer*>(sender)); }

    // The removal step: each leaving member is swept from the others'
    // foes and targets and taken off its squad and the map.
    void removeLeaving() {
        for (RkBattlePlayer* gone : leaving) {
            auto found = std::find(players.begin(), players.end(), gone);
            if (found == players.end()) continue;
            players.erase(found);
            for (RkBattlePlayer* other : players) other->forgetPlayer(gone);
            if (RkBattleSoldier* squad = gone->getBattleSoldier()) squad->removePlayer(gone);
            gone->getOuterNode()->removeFromParent();
            ++deaths;
        }
        leaving.clear();
    }

    std::vector<RkBattlePlayer*> players;
    std::vector<RkBattleSoldier*> soldiers;
    std::vector<RkBattlePlayer*> leaving;
    int hits = 0;
    int deaths = 0;

private:
    engine::Scene* _scene;
    engine::RefPtr<RkMapObstacleData> _obstacles;
    std::vector<engine::Vec2> _points;
    std::vector<RkBattleFighter*> _fighters;
};

// Every member in sight of an enemy fires one bullet at its target.
void volley(SkirmishWorld& world) {
    const std::vector<RkBattlePlayer*> members = world.players;
    for (RkBattlePlayer* member : members) {
        if (member->hp.get() <= 0) continue;
        if (!member->getTarget()) {
            for (RkBattlePlayer* other : members) {
                if (member->scanLook(other)) break;
            }
        }
        RkBattlePlayer* target = member->getTarget();
        if (!target) continue;
        RkEffectsBullet* bullet = RkEffectsBullet::create();
        bullet->loadJsonWithUI();
        bullet->setPosition(member->getPosition());
        bullet->startPoint = member->getPosition();
        bullet->targetPoint = target->getPosition();
        bullet->side = member->side;
        bullet->attack = 12;
        bullet->suppress = 0.1f;
        bullet->suppressTime = 3;
        bullet->setOwner(member);
        member->addPendingBullet(bullet);
    }
}

void BM_Skirmish200(benchmark::State& state) {
    RkTestAssetRoot assets("units-bench", RK_RES_DIR);
    long long frames = 0;
    int hits = 0;
    int deaths = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::testkit::resetEngine(1700000000, 11);
        engine::FrameCache::getInstance().removeAll();
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testkit::stepFixedFrames(1);
        engine::RefPtr<SkirmishWorld> world(new SkirmishWorld(scene));
        world->release();
        RkAITemplate* row = RkAIData::getRkAIData()->getAI(10000);
        std::vector<std::unique_ptr<RkBattleSoldier>> squads;
        for (int side : {kSideOwn, kSideEnemy}) {
            const float x = side == kSideOwn ? 300.f : 1700.f;
            for (int s = 0; s < kSquadsPerSide; ++s) {
                squads.push_back(std::make_unique<RkBattleSoldier>());
                RkBattleSoldier* squad = squads.back().get();
                squad->side = side;
                world->soldiers.push_back(squad);
                for (int m = 0; m < kMembersPerSquad; ++m) {
                    RkBattlePlayer* member = RkBattlePlayer::create();
                    member->side = side;
                    member->setJsonName("LayerBattlePlayer.csb");
                    member->setAttAngle("WEAPON_garand");
                    member->setAIRow(row);
                    member->getAttributes()->maxHp.set(60);
                    member->getAttributes()->speed.set(1.f);
                    member->hp.set(60);
                    member->setMapPosition(engine::Vec2(x + 15.f * m, 200.f + 160.f * s + 3.f * m));
                    member->loadJsonWithUI();
                    member->init(false);
                    scene->addChild(member->getOuterNode());
                    squad->addPlayer(member);
                    member->retreatEvent.addEvent(world.get(), &SkirmishWorld::onRetreat);
                    world->players.push_back(member);
                    member->getBattleAction()->run(engine::Vec2(1000.f, member->getPosition().y));
                }
            }
        }
        state.ResumeTiming();
        for (int second = 0; second < kSeconds; ++second) {
            volley(*world);
            for (int f = 0; f < kFramesPerSecond; ++f) {
                engine::testkit::stepFixedFrames(1);
                world->removeLeaving();
            }
        }
        frames += kSeconds * kFramesPerSecond;
        state.PauseTiming();
        hits = world->hits;
        deaths = world->deaths;
        for (RkBattlePlayer* member : world->players)
            member->retreatEvent.releaseEvent(world.get());
        squads.clear();
        engine::testkit::resetEngine();
        state.ResumeTiming();
    }
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    state.counters["hits"] = hits;
    state.counters["deaths"] = deaths;
}
BENCHMARK(BM_Skirmish200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
