// The whole main road as a player meets it: the headless program starts,
// runs the logo and the data-file sync, registers a new account, chooses a
// nickname and a head, follows the tutorial from the home screen into the
// first campaign battle, plays it to its end, goes home again and quits
// through the exit dialog (saving the player file), against the stand-in
// server it starts in-process. Each iteration is one process from start to
// exit.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

namespace fs = std::filesystem;

namespace {

// The program beside this benchmark's build directory.
std::string programPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "rk_headless")
        .string();
}

void BM_MainRoad(benchmark::State& state) {
    const std::string program = programPath();
    if (!fs::exists(program)) {
        state.SkipWithError("rk_headless is not built beside the benchmark");
        return;
    }
    const std::string command = program + " --quiet";
    for (auto _ : state) {
        int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the road broke (run rk_headless for its trace)");
            return;
        }
    }
}

}  // namespace

BENCHMARK(BM_MainRoad)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

BENCHMARK_MAIN();
