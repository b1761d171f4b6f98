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

#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/effect/RkEffectsBullet.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkAIData.h"
#include "bench/BenchField.h"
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

// Hits take the first member in reach, the dead leave at the next frame.
class SkirmishWorld : public BenchField {
public:
    using BenchField::BenchField;

    void hitSoldier(RkEffectsBase* effect) override {
        if (effect->hitFirst(players)) ++hits;
    }
    void removeLeavingCounted() { deaths += removeLeaving(); }

    int hits = 0;
    int deaths = 0;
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
                    member->retreatEvent.addEvent(static_cast<BenchField*>(world.get()),
                                                  &BenchField::onRetreat);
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
                world->removeLeavingCounted();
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
