// Cost of the story-scene check the battle runs on every frame, over a
// tutorial file of 200 scenes against a player of 200 step records: half
// the scenes are done, the rest wait for another battle (a battle name and
// a round of the battle clock), so every frame tests all 200 and plays none.
// The same check over the shipped tutorial, every step and scene done.

#include <benchmark/benchmark.h>

#include <string>

#include "Classes/data/RkBattleWorldState.h"
#include "Classes/data/RkUserData.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/FileUtils.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

constexpr int kScenes = 200;

// A battle in its first round, for the conditions that read the battle.
class BenchWorld : public RkBattleWorldState {
public:
    BenchWorld() { setCurrWorld(this); }
    ~BenchWorld() override { setCurrWorld(nullptr); }
    int getBattleResult(const std::string&) const override { return 0; }
    int getRemainCHNSoldierCount() const override { return 1; }
    int getNPCResultData(const std::string&) const override { return 0; }
    int getFleeData(const std::string&) const override { return 0; }
    int getCHNTotalLossCount() const override { return 0; }
    int getBattleSeconds() const override { return 5; }
    int getCurrBatch() const override { return 0; }
    bool hasEnemySideUnit() const override { return true; }
    void loadSoliderByVictory(int) override {}
    bool isBattleRunning() const override { return true; }
    RkBattleResultCondition* getResultCondition() const override { return nullptr; }
    bool hasStartedEscort(int) const override { return false; }
};

std::string tutorialFile() {
    std::string xml = "<induction version=\"1\"><inductions/><scenarios>";
    for (int id = 1; id <= kScenes; ++id) {
        xml += "<item id=\"" + std::to_string(id) +
               "\" content=\"A story of the war\"><unlock type=\"2\">"
               "<a type=\"1\" unlock_type=\"7\" value=\"BATTLE_09_0" +
               std::to_string(id % 10) +
               "\"/><a type=\"1\" unlock_type=\"9\" value=\"3\"/></unlock><do type=\"1\"/></item>";
    }
    return xml + "</scenarios></induction>";
}

std::string playerFile(const std::string& records) {
    return "<data version=\"1\"><config><item name=\"scenario\" value=\"1\"/></config>"
           "<user level=\"5\"><induction>" +
           records + "</induction></user></data>";
}

// The records in the reverse order of the scenes, so no lookup is lucky.
std::string crowdRecords() {
    std::string xml;
    for (int id = kScenes; id >= 1; --id) {
        xml += "<item id=\"" + std::to_string(id) + "\" state=\"" + std::to_string(id % 2) + "\"/>";
    }
    return xml;
}

// Every step and scene of the shipped tutorial done.
std::string sampleRecords() {
    std::string xml;
    for (int id : {1, 2, 3, 4, 5, 6, 1001, 1002, 1003, 1004})
        xml += "<item id=\"" + std::to_string(id) + "\" state=\"1\"/>";
    return xml;
}

void storyCheck(benchmark::State& state, RkTestAssetRoot& root, const std::string& records) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.writeStringToFile(playerFile(records), root.writable() + "user.xml");
    RkUserData::getRkUserData()->currBattleName.set(RkStringStruct("BATTLE_01_01"));
    BenchWorld world;
    RkInductionData* tutorial = RkInductionData::getRkInductionData();
    tutorial->resetTutorialData();
    tutorial->installChecks();
    for (auto _ : state) benchmark::DoNotOptimize(tutorial->checkScenarios());
    state.counters["scenes"] = static_cast<double>(tutorial->getScenarioItems().size());
    state.counters["records"] = static_cast<double>(RkUserData::getRkUserData()->induction.size());
    tutorial->resetTutorialData();
    tutorial->setScenarioCheck(nullptr);
}

void BM_StoryCheckPerBattleFrame(benchmark::State& state) {
    RkTestAssetRoot root("rk-tutorial-bench-");
    engine::FileUtils::getInstance().writeStringToFile(tutorialFile(),
                                                       root.root() + RkInductionData::kFilePath);
    storyCheck(state, root, crowdRecords());
}
BENCHMARK(BM_StoryCheckPerBattleFrame)->Unit(benchmark::kMicrosecond);

void BM_StoryCheckPerBattleFrameSample(benchmark::State& state) {
    RkTestAssetRoot root("rk-tutorial-bench-", RK_RES_DIR);
    storyCheck(state, root, sampleRecords());
}
BENCHMARK(BM_StoryCheckPerBattleFrameSample)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
