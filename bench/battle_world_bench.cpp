// Cost of the whole battle frame as the player's battle runs it: the battle
// scene with its HUD (which owns and steps the world, the side panel, the
// mini map and the off-screen markers), on a level of the first sample map
// whose enemy rows put n members on the field at the first step, the
// player's line-up deployed through the side panel, and every schedule of
// a battle running (the world step, the battle clock, each member's tick,
// sprites, effects); one director frame of 1/60 s per iteration. The level
// is the server's copy of "battle.xml" with a group of its own added, and
// "battle_max_people" is raised above n so the cap does not hold the
// waves back. A second benchmark plays the standard sample campaign battle
// to its end on the same scene.

#include <benchmark/benchmark.h>

#include <string>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/battle/ai/RkBattleUnitAIFactory.h"
#include "Classes/battle/screen/RkBattleScene.h"
#include "Classes/battle/screen/RkMainBattleUI.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkUnitAIFactory.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "app/board/RkBattleSession.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameCache.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

// Squads of the sample assault template: five members each.
constexpr int kSquadSize = 5;
constexpr const char* kCrowdGroup = "BENCH_GROUP";
constexpr const char* kCrowdLevel = "BENCH_LEVEL";
// The scene change's fade.
constexpr int kFadeFrames = 50;
// Ten seconds of battle.
constexpr int kFramesTimed = 600;

std::string crowdedGroup(int members) {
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
    return std::string("<item name=\"") + kCrowdGroup + "\" lock_id=\"0\" title=\"bench\">" +
           "<item name=\"" + kCrowdLevel +
           R"(" battle_type="1" battle_time="0" img="map_01" is_play_music="0">
        <opponent>)" +
           rows +
           R"(</opponent><forts/><fighters/>
        <rally_point><item x="200" y="200"/></rally_point>
        <map width="2048" height="2048" off_x="0" off_y="0"><item x="0" y="0" map="map_01_0"/></map>
        <victory><item name="1" type="1" conditionType="2" value="100000" desc=""/></victory>
        <end><item name="1" type="1" conditionType="2" value="100000" desc=""/></end>
        </item></item>)";
}

class EndWatch : public engine::Ref {
public:
    void onEnd(engine::Ref* /*world*/) { ended = true; }
    bool ended = false;
};

// One battle on the battle scene, from the choice of level to the HUD's
// loop, with the player record loaded and the line-up copied.
class SceneBattle {
public:
    // A crowd of the given size on the bench level, or the named level.
    SceneBattle(int crowd, const std::string& group, const std::string& name) {
        engine::testkit::resetEngine(1700000000, 7);
        engine::FrameCache::getInstance().removeAll();
        RkGameSceneBase::resetSceneState();
        RkUILayout::resetLockTouchNum();
        RkTutorialOverlays::reset();
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        engine::testkit::stepFixedFrames(1);
        if (crowd > 0) {
            std::string battles = engine::FileUtils::getInstance().getStringFromFile(
                std::string(RK_RES_DIR) + "/xml/battle.xml");
            const size_t at = battles.find("<battles>");
            if (at == std::string::npos) return;
            battles.insert(at + 9, crowdedGroup(crowd));
            _sample.writeWritable("battle.xml", battles);
        }
        std::string error;
        if (!RkBattleSession::loadPlayer(std::string(RK_SERVER_FIXTURES) + "/player_template.json",
                                         "bench", error))
            return;
        RkUserData* user = RkUserData::getRkUserData();
        user->isPVP.set(false);
        user->battleMode.set(1);
        user->currBattleGroupName.set(RkStringStruct(crowd > 0 ? kCrowdGroup : group));
        user->currBattleName.set(RkStringStruct(crowd > 0 ? kCrowdLevel : name));
        if (crowd > 0) {
            if (RkUserConfigItem* cap = user->config.getByName("battle_max_people"))
                cap->value.set(RkStringStruct(std::to_string(crowd * 2 + 100)));
        }
        RkBattleSession::copyLineUp(user);
        RkUnitAIFactory::install(&RkBattleUnitAIFactory::getInstance());
        RkGameSceneBase::changeScene(RkBattleScene::create());
        engine::testkit::stepFixedFrames(kFadeFrames);
        RkBattleWorld* world = RkBattleWorld::getCurrWorld();
        if (!world || !RkMainBattleUI::getCurrMainBattleUI()) return;
        world->battleEndEvent.addEvent(&_end, &EndWatch::onEnd);
        _ready = true;
    }
    ~SceneBattle() {
        if (RkBattleWorld* world = RkBattleWorld::getCurrWorld())
            world->battleEndEvent.releaseEvent(&_end);
        RkUnitAIFactory::install(nullptr);
        engine::testkit::resetEngine();
        RkGameSceneBase::resetSceneState();
        RkUILayout::resetLockTouchNum();
        engine::FrameCache::getInstance().removeAll();
        engine::TextureCache::getInstance().removeAllTextures();
    }
    SceneBattle(const SceneBattle&) = delete;
    SceneBattle& operator=(const SceneBattle&) = delete;

    bool ready() const { return _ready; }
    bool ended() const { return _end.ended; }

    // Every listed unit, as the player sends them: the first entry chosen,
    // then the panel's "all" button.
    bool deployAll() {
        RkWidgetSoldierPlayedInfo* panel = RkWidgetSoldierPlayedInfo::getCurrPlayedInfo();
        engine::Node* entry = panel ? panel->findInChildByName("btnTouch") : nullptr;
        if (!entry || !engine::testkit::tap(entry)) return false;
        step();
        engine::Node* all = panel->findInChildByName("btnAllPlayed");
        return all && engine::testkit::tap(all) &&
               RkBattleWorld::getCurrWorld()->undeployedTempIds.empty();
    }
    static void step() { engine::testkit::stepFixedFrames(1); }

private:
    RkTestAssetRoot _sample{"rk-world-bench-", RK_RES_DIR};
    EndWatch _end;
    bool _ready = false;
};

void BM_BattleFrame(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    SceneBattle battle(members, "", "");
    if (!battle.ready() || !battle.deployAll()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    // Settle the arrivals before timing.
    for (int i = 0; i < 60; ++i) battle.step();
    state.counters["units"] = static_cast<double>(RkBattleWorld::getCurrWorld()->players.size());
    for (auto _ : state) battle.step();
    // Those still on the field when the span ends.
    state.counters["units_left"] =
        static_cast<double>(RkBattleWorld::getCurrWorld()->players.size());
}
// Each crowd is timed over the same span of its battle, its first ten
// seconds of fighting (600 frames), so that sizes are compared at the same
// point of their battles: left to run until the timer is satisfied, a
// small crowd would be timed over minutes of battle, most of them after
// its fight has died down, and a large one over its opening seconds.
// Repeated, as one run of a span varies with the machine; the median is
// the figure.
BENCHMARK(BM_BattleFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kFramesTimed)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The standard sample campaign battle from its first frame on the scene to
// its end (600 simulated seconds); real time over the simulated seconds
// gives how much faster than real time it plays.
void BM_SampleCampaignBattle(benchmark::State& state) {
    for (auto _ : state) {
        SceneBattle battle(0, "BATTLE_GROUP_01", "BATTLE_01_01");
        if (!battle.ready() || !battle.deployAll()) {
            state.SkipWithError("the battle did not start");
            return;
        }
        int frames = 0;
        while (!battle.ended() && frames < 60 * 700) {
            battle.step();
            ++frames;
        }
        state.counters["simulated_s"] = frames / 60.0;
    }
}
BENCHMARK(BM_SampleCampaignBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
