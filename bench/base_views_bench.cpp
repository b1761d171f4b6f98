// Opening the army camp and the hospital for a mid-game player (30 squads,
// 20 wounded heroes) on the shipped data set, and the hospital's check of
// every second when nobody has healed.

#include <benchmark/benchmark.h>

#include "Classes/base/RkViewArmyCamp.h"
#include "Classes/base/RkViewBuildingUpgradeInfo.h"
#include "Classes/base/RkViewHospital.h"
#include "Classes/data/RkUserData.h"
#include "bench/MidGamePlayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

// A running scene the views stand on, with the player loaded.
class ViewStage {
public:
    ViewStage() {
        engine::testkit::resetEngine();
        writeUserFile();
        RkUserData::getRkUserData();
        // Each view makes its building-upgrade page as it loads.
        RkViewBuildingUpgradeInfo::registerWithViews();
        _scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(_scene);
        engine::testkit::stepFixedFrames(1);
    }
    ~ViewStage() {
        RkBuildingUpgradePage::setCreator(nullptr);
        RkUserData::destroyRkUserData();
        engine::testkit::resetEngine();
    }
    engine::Scene* scene() const { return _scene; }

private:
    RkTestAssetRoot _sample{"rk-views-bench-", RK_RES_DIR};
    engine::Scene* _scene = nullptr;
};

template <class View>
void openAndClose(benchmark::State& state, int viewType) {
    ViewStage stage;
    for (auto _ : state) {
        View* view = View::create();
        view->viewType.set(static_cast<RkViewBaseType>(viewType));
        stage.scene()->addChild(view);
        view->loadJsonWithUI();
        benchmark::DoNotOptimize(view);
        state.PauseTiming();
        view->removeFromParent();
        engine::testkit::stepFixedFrames(1);
        state.ResumeTiming();
    }
}

void BM_OpenArmyCamp(benchmark::State& state) {
    openAndClose<RkViewArmyCamp>(state, 6);
}
BENCHMARK(BM_OpenArmyCamp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenHospital(benchmark::State& state) {
    openAndClose<RkViewHospital>(state, 16);
}
BENCHMARK(BM_OpenHospital)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HospitalCheckWithNobodyHealed(benchmark::State& state) {
    ViewStage stage;
    RkViewHospital* view = RkViewHospital::create();
    view->viewType.set(static_cast<RkViewBaseType>(16));
    stage.scene()->addChild(view);
    view->loadJsonWithUI();
    state.counters["wounded"] = static_cast<double>(view->getCards().size());
    for (auto _ : state) view->updateCureSupersTimer(1.0f);
    view->removeFromParent();
}
BENCHMARK(BM_HospitalCheckWithNobodyHealed)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
