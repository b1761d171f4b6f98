// Cost of the battle's map questions on the larger sample map (map_01,
// 2048 x 2048): movement queries, path searches, and the nearest free point
// on a map that has none.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/map/RkFindPath.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleItem.h"
#include "bench/RkBenchBattleWorld.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

// Only what the map questions read: the obstacle data and the level.
class MapWorld : public RkBenchBattleWorld {
public:
    MapWorld(RkMapObstacleData* data, RkBattleItem* level) : _data(data), _level(level) {
        setCurrWorld(this);
    }
    ~MapWorld() override { setCurrWorld(nullptr); }
    const std::vector<RkBattlePlayer*>& getPlayers() const override { return _players; }
    const std::vector<RkBattleSoldier*>& getSoldiers() const override { return _soldiers; }
    const std::vector<engine::Vec2>& getOccupyPoints() const override { return _points; }
    void addOccupyPoint(const engine::Vec2&) override {}
    void removeOccupyPoint(const engine::Vec2&) override {}
    engine::ui::ScrollView* getMapView() const override { return nullptr; }
    RkMapObstacleData* getObstacleData() const override { return _data; }
    RkBattleItem* getBattleItem() const override { return _level; }
    void onPlayEffect(RkEffectsBase*) override {}
    void onPlayEffectEnd(RkEffectsBase*) override {}
    void hitSoldier(RkEffectsBase*) override {}
    int getBattleSeconds() const override { return 0; }
    const std::vector<RkBattleFighter*>& getRemainFighters() const override { return _fighters; }
    void removeDataFromRemainFighters(RkBattleFighter*) override {}
    void removeDataFromCurrFighters(RkBattleFighter*) override {}
    void removeFighter(RkBattlePlayer*) override {}

private:
    RkMapObstacleData* _data;
    RkBattleItem* _level;
    std::vector<RkBattlePlayer*> _players;
    std::vector<RkBattleSoldier*> _soldiers;
    std::vector<engine::Vec2> _points;
    std::vector<RkBattleFighter*> _fighters;
};

RkBattleItem* mapOneLevel() {
    for (auto* group : RkBattleData::getRkBattleData()->getBattles().getRows()) {
        for (RkBattleItem* level : group->battles.getRows()) {
            if (level->getMapName() == "map_01") return level;
        }
    }
    return nullptr;
}

// Points spread over the map on a fixed pattern.
engine::Vec2 spread(int i) {
    return engine::Vec2(static_cast<float>((i * 397) % 2048), static_cast<float>((i * 211) % 2048));
}

// 10,000 movement queries of both colours over the whole map.
void BM_MovementQueries(benchmark::State& state) {
    RkTestAssetRoot sample("rk-map-bench-", RK_RES_DIR);
    engine::RefPtr<RkMapObstacleData> data(RkMapObstacleData::create());
    data->loadMap("map_01");
    for (auto _ : state) {
        int free = 0;
        for (int i = 0; i < 10000; ++i)
            free += data->isObstacle(i % 2 ? kObstacleVehicle : kObstacleInfantry, spread(i));
        benchmark::DoNotOptimize(free);
    }
}
BENCHMARK(BM_MovementQueries)->Unit(benchmark::kMicrosecond);

// 1,000 path searches: each walks a member from one point to another, step
// by step, round whatever polygons stand in the way.
void BM_PathSearches(benchmark::State& state) {
    RkTestAssetRoot sample("rk-map-bench-", RK_RES_DIR);
    engine::RefPtr<RkMapObstacleData> data(RkMapObstacleData::create());
    data->loadMap("map_01");
    MapWorld world(data.get(), mapOneLevel());
    long steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            RkFindPath path;
            engine::Vec2 at = spread(i);
            path.findPath(spread(i + 500));
            for (int step = 0; step < 400 && !path.isEnd(); ++step) {
                path.getPoint(kObstacleInfantry, at, &at);
                ++steps;
            }
        }
    }
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathSearches)->Unit(benchmark::kMillisecond);

// The nearest free point on map_01's playable area wholly closed to
// infantry: the scan runs until it covers the area and gives the zero point.
void BM_NearestFreePointWithNone(benchmark::State& state) {
    RkTestAssetRoot sample("rk-map-bench-", RK_RES_DIR);
    engine::RefPtr<RkMapObstacleData> data(RkMapObstacleData::create());
    const std::string closed =
        "<m><i color=\"255,255,255\"><p x=\"-10\" y=\"-10\"/><p x=\"2100\" y=\"-10\"/>"
        "<p x=\"2100\" y=\"2100\"/><p x=\"-10\" y=\"2100\"/></i></m>";
    data->loadFromBytes(reinterpret_cast<const uint8_t*>(closed.data()), closed.size());
    MapWorld world(data.get(), mapOneLevel());
    for (auto _ : state)
        benchmark::DoNotOptimize(RkUtility::getNormalPoint(kObstacleInfantry, {1000, 1000}));
}
BENCHMARK(BM_NearestFreePointWithNone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
