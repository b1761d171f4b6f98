/*
 * Runs the headless battle program as a separate process and judges it by its exit code and
 * printed text. Each test has its own temporary directory for the input scripts and the captured
 * output. Exit code 0 means the battle was played to its end, 1 that it was cut short, and 2 that
 * the options could not be used.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Goes from the test binary's directory to its sibling app, for example from build/tests/x to
// build/app/rk_headless. It reads /proc, so it needs Linux.
std::string programPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "rk_headless")
        .string();
}

// The headless battle runner, one process a run.
class RkHeadlessBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.ok());
        ASSERT_TRUE(fs::exists(programPath())) << programPath() << " is not built";
    }
    // The shell splits args at spaces and each run replaces out and err, so read what you need
    // before running again. Gives -1 if the command did not exit normally.
    int run(const std::string& args) {
        const std::string command = programPath() + " " + args + " >" + _dir.path() + "out.txt 2>" +
                                    _dir.path() + "err.txt";
        const int status = std::system(command.c_str());
        out = _dir.read("out.txt");
        err = _dir.read("err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Finds the value after "key: " on a line of its own. The 3 skips the newline, colon and
    // space: for "seed" the value starts 7 characters after the newline. A missing key gives an
    // empty string.
    std::string line(const std::string& key) const {
        const size_t at = out.find("\n" + key + ": ");
        if (at == std::string::npos) return std::string();
        const size_t start = at + key.size() + 3;
        return out.substr(start, out.find('\n', start) - start);
    }
    std::string writeInputs(const std::string& text, const std::string& name = "inputs.txt") {
        EXPECT_TRUE(_dir.write(name, text));
        return _dir.path() + name;
    }

    // File names are appended to path() directly, so it has to end with a separator.
    engine::TempDir _dir{"rk-e2e-battle-"};
    std::string out;
    std::string err;
};

TEST_F(RkHeadlessBattleTest, ABattlePlaysToItsEndAndRepeatsItsHashForItsSeed) {
    const std::string won = "--battle BATTLE_GROUP_01/BATTLE_01_03 --seed 9";
    ASSERT_EQ(run(won), 0) << out << err;
    EXPECT_EQ(line("result"), "won");
    EXPECT_EQ(line("seed"), "9");
    EXPECT_NE(out.find("timeline:"), std::string::npos);
    const std::string hash = line("hash");
    // Without this check two runs that print no hash would compare as equal empty strings.
    ASSERT_EQ(hash.size(), 16u) << out;
    ASSERT_EQ(run(won), 0) << err;
    EXPECT_EQ(line("hash"), hash);
    ASSERT_EQ(run("--battle BATTLE_GROUP_01/BATTLE_01_03 --seed 10"), 0) << err;
    EXPECT_NE(line("hash"), hash);
}

TEST_F(RkHeadlessBattleTest, InputsLandAtTheirBattleSecond) {
    const std::string inputs = writeInputs(
        "# squads first, the hero later\n0 deploy 2\n0 deploy 3\n2 deploy 1\n"
        "3 tap map 600,600\n4 tap member 1\n5 deploy 9\n");
    // Stopped after 10 game seconds: not ended, so exit 1.
    ASSERT_EQ(
        run("--battle BATTLE_GROUP_01/BATTLE_01_01 --seed 9 --game-timeout 10 --inputs " + inputs),
        1)
        << out << err;
    EXPECT_EQ(line("result"), "unfinished");
    // Once the battle scene has faded in (0.8 s), then on the frames where
    // the clock (after the 3 s start countdown) shows 2, 3 and 4.
    for (const char* input :
         {"input deploy 2 at frame 49", "input deploy 3 at frame 49", "input deploy 1 at frame 241",
          "input tap 600,600 at frame 301", "input tap member 1 at frame 361"}) {
        EXPECT_NE(out.find(input), std::string::npos) << input << "\n" << out;
    }
    // The line-up has four units; the side panel has no ninth entry.
    EXPECT_NE(err.find("the input deploy at 5 s reached nothing"), std::string::npos) << err;
    // Both deploys given for second 0 wait for the scene to fade in and are not lost.
    EXPECT_EQ(err.find("the input deploy at 0 s"), std::string::npos) << err;
}

TEST_F(RkHeadlessBattleTest, UnusableBattleOptionsExitWithTwo) {
    // The input files are all written while this array is built, before the first run, so each
    // needs its own name or the last would replace the others.
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--battle BATTLE_GROUP_01/NO_SUCH --seed 1", "no such level"},
        {"--pvp NO_SUCH_MAP", "no such level"},
        {"--battle BATTLE_GROUP_01/BATTLE_01_01 --seed x", "bad seed"},
        {"--battle BATTLE_GROUP_01/BATTLE_01_01 --lineup /nonexistent.json",
         "cannot read the player record"},
        {"--battle BATTLE_GROUP_01/BATTLE_01_01 --inputs " + writeInputs("3 jump\n"),
         "cannot read"},
        {"--battle BATTLE_GROUP_01/BATTLE_01_01 --inputs " +
             writeInputs("3 tap map 600;600\n", "b"),
         "inputs:1: cannot read \"3 tap map 600;600\""},
        {"--battle BATTLE_GROUP_01/BATTLE_01_01 --inputs " + writeInputs("3 tap map 600,6x\n", "c"),
         "inputs:1: cannot read \"3 tap map 600,6x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args), 2) << out;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

}  // namespace
