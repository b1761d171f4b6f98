// Cost of the whole battle frame on the world: a level on the first sample
// map whose enemy rows put n members on the field at the first step, the
// player's line-up deployed, and every schedule of a battle running (the
// world step, the battle clock, each member's tick, sprites, effects),
// stepped in fixed 1/60 s frames on the minimal board. The fixture raises
// "battle_max_people" above n so the cap does not hold the waves back.
// A second benchmark plays the standard sample campaign battle to its end.

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <memory>
#include <string>

#include "Classes/battle/ai/RkBattleUnitAIFactory.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUnitAIFactory.h"
#include "app/board/RkBattleSession.h"
#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

// Squads of the sample assault template: five members each.
constexpr int kSquadSize = 5;

std::string crowdedLevel(int members) {
    std::string rows;
    const int squads = members / kSquadSize;
    for (int i = 0; i < squads; ++i) {
        // Spread over the map, away from the obstacles' middle band.
        const int x = 150 + (i * 173) % 1750;
        const int y = 150 + (i * 331) % 1750;
        rows += "<item title=\"SOLDIER_assault\" name=\"Crowd " + std::to_string(i) +
                "\" batch_number=\"0\" victory_index=\"-1\" weapon_name=\"WEAPON_garand\" "
                "level=\"1\" is_show=\"1\" point=\"" +
                std::to_string(x) + "," + std::to_string(y) + "\"/>";
    }
    return R"(<item name="BENCH_LEVEL" battle_type="1" battle_time="0" img="map_01">
        <opponent>)" +
           rows +
           R"(</opponent><forts/><fighters/>
        <rally_point><item x="200" y="200"/></rally_point>
        <map width="2048" height="2048" off_x="0" off_y="0"><item x="0" y="0" map="map_01_0"/></map>
        <victory><item name="1" type="1" conditionType="2" value="100000" desc=""/></victory>
        <end><item name="1" type="1" conditionType="2" value="100000" desc=""/></end>
        </item>)";
}

class BattleFixture {
public:
    BattleFixture() {
        engine::testkit::resetEngine(1700000000, 7);
        engine::FrameCache::getInstance().removeAll();
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        engine::testkit::stepFixedFrames(1);
        std::string error;
        _ready = RkBattleTestBoard::loadPlayer(
            std::string(RK_SERVER_FIXTURES) + "/player_template.json", "bench", error);
        RkUnitAIFactory::install(&RkBattleUnitAIFactory::getInstance());
    }
    ~BattleFixture() {
        _session.reset();
        RkUnitAIFactory::install(nullptr);
        engine::testkit::resetEngine();
    }
    bool start(RkBattleSession::Setup setup) {
        _session = engine::RefPtr<RkBattleSession>(new RkBattleSession(setup));
        _session->release();
        std::string error;
        return _ready && _session->start(error);
    }
    bool startCrowd(int members) {
        _document = std::make_unique<tinyxml2::XMLDocument>();
        _document->Parse(crowdedLevel(members).c_str());
        _level = engine::RefPtr<RkBattleItem>(new RkBattleItem());
        _level->release();
        _level->parseByXML(_document->RootElement());
        _level->init();
        RkBattleSession::Setup setup;
        setup.level = _level.get();
        setup.seed = 3;
        setup.maxPeople = members * 2 + 100;
        return start(setup);
    }
    RkBattleSession* session() const { return _session.get(); }

private:
    RkTestAssetRoot _sample{"rk-world-bench-", RK_RES_DIR};
    bool _ready = false;
    std::unique_ptr<tinyxml2::XMLDocument> _document;
    engine::RefPtr<RkBattleItem> _level;
    engine::RefPtr<RkBattleSession> _session;
};

void BM_BattleFrame(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    BattleFixture fixture;
    if (!fixture.startCrowd(members)) {
        state.SkipWithError("the battle did not start");
        return;
    }
    RkBattleSession* battle = fixture.session();
    battle->step();
    battle->step();
    battle->deployAll();
    // Settle the arrivals before timing.
    for (int i = 0; i < 60; ++i) battle->step();
    state.counters["units"] = static_cast<double>(battle->world()->players.size());
    for (auto _ : state) battle->step();
}
BENCHMARK(BM_BattleFrame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

// The standard sample campaign battle from its first frame to its end (600
// simulated seconds); "speed" is simulated seconds per second of wall time.
void BM_SampleCampaignBattle(benchmark::State& state) {
    for (auto _ : state) {
        BattleFixture fixture;
        RkBattleSession::Setup setup;
        setup.group = "BATTLE_GROUP_01";
        setup.name = "BATTLE_01_01";
        setup.seed = 5;
        if (!fixture.start(setup)) {
            state.SkipWithError("the battle did not start");
            return;
        }
        RkBattleSession* battle = fixture.session();
        battle->step();
        battle->deployAll();
        const int frames = battle->runToEnd(60 * 700);
        state.counters["simulated_s"] = frames / 60.0;
    }
}
BENCHMARK(BM_SampleCampaignBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
