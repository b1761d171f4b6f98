// Cost of loading every table of the shipped data set, and of name lookups
// in the unit, weapon and skill tables.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/support/RkTestAssetRoot.h"

namespace {

// Loads fifteen data tables through their static getters and times two things: building the whole
// set again, and finding rows by name. Both benchmarks first set up an asset root, which must
// exist before a table is asked for, and then call the same loader. The lookup benchmark gathers
// the names from the loaded tables themselves and sends each one back to a table chosen by its
// second letter.
void loadAll() {
    benchmark::DoNotOptimize(RkConfigData::getRkConfigData());
    benchmark::DoNotOptimize(RkArmamentData::getRkArmamentData());
    benchmark::DoNotOptimize(RkSoldierData::getRkSoldierData());
    benchmark::DoNotOptimize(RkSuperData::getRkSuperData());
    benchmark::DoNotOptimize(RkSkillData::getRkSkillData());
    benchmark::DoNotOptimize(RkInstructorData::getRkInstructorData());
    benchmark::DoNotOptimize(RkAIData::getRkAIData());
    benchmark::DoNotOptimize(RkAnimationData::getRkAnimationData());
    benchmark::DoNotOptimize(RkBuildingData::getRkBuildingData());
    benchmark::DoNotOptimize(RkModuelData::getRkModuelData());
    benchmark::DoNotOptimize(RkMeritData::getRkMeritData());
    benchmark::DoNotOptimize(RkShopData::getRkShopData());
    benchmark::DoNotOptimize(RkBattleData::getRkBattleData());
    benchmark::DoNotOptimize(RkPvpBattleData::getRkPvpBattleData());
    benchmark::DoNotOptimize(RkUserLevelConfigData::getRkUserLevelConfigData());
}

// Every table of the sample set read, parsed and bound from scratch.
void BM_LoadEverySampleTable(benchmark::State& state) {
    RkTestAssetRoot sample("rk-tables-bench-", RK_RES_DIR);
    for (auto _ : state) {
        // Runs inside the timed loop, so dropping the previous round's tables counts towards the
        // figure along with loading them.
        RkTestAssetRoot::destroyTables();
        loadAll();
    }
}
BENCHMARK(BM_LoadEverySampleTable)->Unit(benchmark::kMillisecond);

// 10,000 lookups by name spread over every unit, hero, weapon, tank and
// skill of the sample set (the names the battle and the screens ask for).
void BM_TemplateLookupsByName(benchmark::State& state) {
    RkTestAssetRoot sample("rk-tables-bench-", RK_RES_DIR);
    // Loading ahead of the loop keeps reading and parsing out of the lookup time.
    loadAll();
    RkArmamentData* arms = RkArmamentData::getRkArmamentData();
    RkSoldierData* soldiers = RkSoldierData::getRkSoldierData();
    RkSuperData* supers = RkSuperData::getRkSuperData();
    RkSkillData* skills = RkSkillData::getRkSkillData();
    std::vector<std::string> names;
    // Generic because each table's rows have their own type; it needs only getRows() and a name on
    // each row.
    auto addNames = [&names](const auto& rows) {
        for (auto* row : rows.getRows()) names.push_back(row->name.getString());
    };
    addNames(soldiers->getSoldiers());
    addNames(supers->getSupers());
    addNames(arms->getWeapons());
    addNames(arms->getTanks());
    addNames(skills->getSkills());
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < 10000; ++i) {
            // The index wraps, so with 300 names lookup 300 asks for the first name again. The
            // list must not be empty, or the remainder would divide by zero.
            const std::string& name = names[static_cast<size_t>(i) % names.size()];
            // The first letter would not do, as three of the prefixes start with S. A skill name
            // with O, U, E or A in second place would go to the wrong table and fail the count
            // below.
            switch (name[1]) {
                case 'O':  // SOLDIER_
                    found += soldiers->getSoldier(name) != nullptr;
                    break;
                case 'U':  // SUPER_
                    found += supers->getSuper(name) != nullptr;
                    break;
                case 'E':  // WEAPON_
                    found += arms->getWeapon(name) != nullptr;
                    break;
                case 'A':  // TANK_
                    found += arms->getTank(name) != nullptr;
                    break;
                default:  // SKILL_
                    found += skills->getSkill(name) != nullptr;
                    break;
            }
        }
        benchmark::DoNotOptimize(found);
        // One miss makes the timing meaningless, so the run stops with an error instead of
        // reporting a figure.
        if (found != 10000) {
            state.SkipWithError("a sample name was not found by its own table");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TemplateLookupsByName)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
