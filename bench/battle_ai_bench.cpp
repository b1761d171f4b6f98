// Cost of the unit AI and the squad AI: two sides of n / 2 members (squads
// of five) stand 250 apart on an open field and fight under AI for 10
// simulated seconds of fixed frames. The world answers scans from a
// uniform grid of 128-unit cells (candidates in arrival order, as a linear
// scan would give them) and lets the dead leave. The same field without AI
// is measured too; the difference is the AI's share of the frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/ai/RkBattleAIManager.h"
#include "Classes/battle/ai/RkBattleUnitAIFactory.h"
#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/map/RkMapObstacleData.h"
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

// Each pass builds a new scene and field, runs 600 frames under the clock and tears everything
// down with the clock stopped. During a frame, members raise scan and retreat events and effects
// ask for hits; both lookups are answered from cells filled at the last step. That step takes off
// those who left and fills the cells anew, so it must follow every frame and also run once before
// the first.
constexpr int kSquadSize = 5;
constexpr int kFramesPerSecond = 60;
constexpr int kSeconds = 10;
constexpr float kCell = 128.f;

class AIWorld : public BenchField {
public:
    using BenchField::BenchField;

    // near() doesn't test the distance, so the list handed over may hold members outside
    // blastRadius.
    void hitSoldier(RkEffectsBase* effect) override {
        effect->hitFirst(near(effect->position(), effect->blastRadius));
    }
    bool canAtt(const engine::Vec2&, const engine::Vec2&) const override { return true; }

    // The number is the list's length before the push, 0 for the first member. Numbers stay
    // distinct because runField adds everyone before the first removal.
    void add(RkBattlePlayer* member) {
        _arrival[member] = static_cast<int>(players.size());
        players.push_back(member);
        member->scanEvent.addEvent(this, &AIWorld::onScan);
        member->retreatEvent.addEvent(static_cast<BenchField*>(this), &BenchField::onRetreat);
    }
    // The candidates are of both sides and can include the scanning member itself. The search ends
    // at the first one for which scanLook answers true, so arrival order settles which of several
    // is taken.
    void onScan(engine::Ref* sender) {
        auto* member = static_cast<RkBattlePlayer*>(sender);
        for (RkBattlePlayer* other :
             near(member->getPosition(), static_cast<float>(member->getAIRange()))) {
            if (member->scanLook(other)) break;
        }
    }
    // The step: the dead leave, then every member's cell is set again.
    void step() {
        // Removal comes first, so the new cells hold no pointer to a member that has left the
        // scene.
        removeLeaving();
        _cells.clear();
        for (RkBattlePlayer* member : players) {
            _cells[key(member->getPosition())].emplace_back(_arrival[member], member);
        }
    }
    // For those still on the field at the end; members that left earlier were released in forget.
    void releaseAll() {
        for (RkBattlePlayer* member : players) {
            member->scanEvent.releaseEvent(this);
            member->retreatEvent.releaseEvent(this);
        }
    }

protected:
    void forget(RkBattlePlayer* member) override {
        member->scanEvent.releaseEvent(this);
        BenchField::forget(member);
    }

private:
    // Column in the upper 32 bits, row in the lower. The mask keeps a negative row from spreading
    // its sign bits over the column: cx 1 and cy -1 give 0x1ffffffff.
    static long long key(int cx, int cy) {
        return (static_cast<long long>(cx) << 32) ^ (cy & 0xffffffff);
    }
    // The cast cuts toward zero, so cell 0 reaches from just above -128 to just below 128 on each
    // axis. near() cuts the same way, and the two must stay alike.
    static long long key(const engine::Vec2& p) {
        return key(static_cast<int>(p.x / kCell), static_cast<int>(p.y / kCell));
    }
    // Members in the cells within range of p, in arrival order.
    std::vector<RkBattlePlayer*> near(const engine::Vec2& p, float range) {
        _found.clear();
        // At p.x 300 and range 100 the edges 200 and 400 give columns 1 to 3, that is x from 128
        // up to 512.
        const int x0 = static_cast<int>((p.x - range) / kCell);
        const int x1 = static_cast<int>((p.x + range) / kCell);
        const int y0 = static_cast<int>((p.y - range) / kCell);
        const int y1 = static_cast<int>((p.y + range) / kCell);
        for (int cx = x0; cx <= x1; ++cx) {
            for (int cy = y0; cy <= y1; ++cy) {
                auto cell = _cells.find(key(cx, cy));
                if (cell == _cells.end()) continue;
                for (const auto& entry : cell->second) _found.push_back(entry);
            }
        }
        std::sort(_found.begin(), _found.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // A list of its own, so a near() call made while the caller is still looping can refill
        // _found without disturbing it.
        std::vector<RkBattlePlayer*> members;
        members.reserve(_found.size());
        for (const auto& entry : _found) members.push_back(entry.second);
        return members;
    }

    // Each cell's members with their arrival numbers.
    std::unordered_map<long long, std::vector<std::pair<int, RkBattlePlayer*>>> _cells;
    std::unordered_map<const RkBattlePlayer*, int> _arrival;
    std::vector<std::pair<int, RkBattlePlayer*>> _found;
};

void runField(benchmark::State& state, bool withAI) {
    const int n = static_cast<int>(state.range(0));
    RkTestAssetRoot assets("ai-bench", RK_RES_DIR);
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::testkit::resetEngine(1700000000, 11);
        RkUtility::seedRandom(11);
        engine::FrameCache::getInstance().removeAll();
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testkit::stepFixedFrames(1);
        engine::RefPtr<AIWorld> world(new AIWorld(scene));
        // The RefPtr holds its own reference; giving back the one from new lets the world end with
        // the pass.
        world->release();
        // Made with and without AI alike, so whatever it costs is in both figures and drops out of
        // the difference.
        RkBattleAIManager::create();
        RkAITemplate* row = RkAIData::getRkAIData()->getAI(10011);
        std::vector<std::unique_ptr<RkBattleSoldier>> squads;
        const int perSide = n / 2;
        for (int side : {kSideOwn, kSideEnemy}) {
            for (int i = 0; i < perSide; i += kSquadSize) {
                squads.push_back(std::make_unique<RkBattleSoldier>());
                RkBattleSoldier* squad = squads.back().get();
                squad->side = side;
                world->soldiers.push_back(squad);
                const int row_ = i / kSquadSize;
                // The last squad of a side may be short: with n 24 a side has 12 members, in
                // squads of 5, 5 and 2.
                for (int m = 0; m < kSquadSize && i + m < perSide; ++m) {
                    RkBattlePlayer* member = RkBattlePlayer::create();
                    member->side = side;
                    member->setJsonName("LayerBattlePlayer.csb");
                    member->setAttAngle("WEAPON_garand");
                    member->setAIRow(row);
                    member->nearRange = RkBattleSoldier::kInfantryNearRange;
                    RkDataObjectAttBase* attributes = member->getAttributes();
                    attributes->maxHp.set(200);
                    attributes->speed.set(1.f);
                    attributes->att.set(10);
                    attributes->hit.set(20);
                    member->hp.set(200);
                    // Rows of squads 60 apart; the sides 250 apart.
                    const float x = (side == kSideOwn ? 200.f : 450.f) + 30.f * m +
                                    500.f * static_cast<float>(row_ % 8);
                    const float y = 200.f + 60.f * static_cast<float>(row_ / 8);
                    member->setMapPosition(engine::Vec2(x, y));
                    member->loadJsonWithUI();
                    member->init(false);
                    scene->addChild(member->getOuterNode());
                    squad->addPlayer(member);
                    if (withAI) {
                        member->setBattleAI(RkBattleUnitAIFactory::getInstance().createAI(
                            side == kSideOwn ? RkUnitAIKind::BattleRoleAI
                                             : RkUnitAIKind::BattleUSARoleAI,
                            row));
                    }
                    world->add(member);
                }
            }
        }
        // Fills the cells before the first frame; without it the first scans would find nobody.
        world->step();
        state.ResumeTiming();
        for (int f = 0; f < kSeconds * kFramesPerSecond; ++f) {
            engine::testkit::stepFixedFrames(1);
            world->step();
        }
        frames += kSeconds * kFramesPerSecond;
        state.PauseTiming();
        // Handlers are released while the members still exist, before the squads and the engine
        // reset.
        world->releaseAll();
        squads.clear();
        RkBattleAIManager::destroy();
        engine::testkit::resetEngine();
        state.ResumeTiming();
    }
    // The inverted rate is timed seconds divided by frames: two passes make 1200 frames, so 2.4 s
    // would give 2 ms.
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    // Divides by the starting count n, also for frames after some members have left.
    state.counters["per_member_frame"] = benchmark::Counter(
        static_cast<double>(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

void BM_FieldWithAI(benchmark::State& state) {
    runField(state, true);
}
void BM_FieldWithoutAI(benchmark::State& state) {
    runField(state, false);
}
BENCHMARK(BM_FieldWithAI)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_FieldWithoutAI)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
