// The headless game: the real application on the engine layer, played from
// a script (or the built-in first session) against a game server, with a
// readable trace on stdout.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/RkBattleRunner.h"
#include "app/RkHeadlessGame.h"
#include "engine/ProgramPaths.h"

namespace {

// The caller picks the stream: asked-for help goes to stdout with exit code 0, a wrong command
// line to stderr with 2.
void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: rk_headless [--server URL | --server-state DIR] [--player-template FILE]\n"
                 "                   [--script FILE] [--no-tutorial]\n"
                 "                   [--state DIR] [--res DIR] [--timeout SECONDS]\n"
                 "                   [--game-timeout SECONDS] [--quiet] [--log]\n"
                 "  --server        the game server's base address (default: the stand-in\n"
                 "                  server, started in-process on a free loopback port with\n"
                 "                  the sample data)\n"
                 "  --server-state  where the in-process server keeps its accounts (default:\n"
                 "                  in memory for this run)\n"
                 "  --player-template  the record new players of the in-process server start\n"
                 "                  from (default: the stand-in server's own template)\n"
                 "  --script        actions to play (default: the built-in first session:\n"
                 "                  register, choose a nickname and a head, reach the home\n"
                 "                  screen, follow the tutorial into the first battle and\n"
                 "                  back, quit through the exit dialog)\n"
                 "  --no-tutorial   new players of the in-process server start with the\n"
                 "                  tutorial off, and the built-in first session plays\n"
                 "                  without it (with --server, that server must keep it off:\n"
                 "                  rk_game_server --no-tutorial)\n"
                 "  --state         the game's writable directory (default: a fresh temporary\n"
                 "                  one, removed at the end)\n"
                 "  --res           the asset root (default: the res/ directory found beside\n"
                 "                  the program or the working directory, or up to three\n"
                 "                  directories above either)\n"
                 "  --timeout       wall-clock limit of the waits for replies of one script\n"
                 "                  step, in seconds (default 20)\n"
                 "  --game-timeout  game-time limit of each wait for something to happen, in\n"
                 "                  seconds (default 600)\n"
                 "  --quiet         no trace\n"
                 "  --log           also print the engine's log lines\n"
                 "\n"
                 "       rk_headless --battle GROUP/NAME | --instance GROUP/NAME | --pvp MAP\n"
                 "                   [--seed N] [--lineup FILE] [--inputs FILE] [--res DIR]\n"
                 "                   [--game-timeout SECONDS] [--log]\n"
                 "  --battle        play one campaign battle headless to its end on the\n"
                 "                  battle scene (HUD, side panel, result panel), in fixed\n"
                 "                  1/60 s frames as fast as it goes; print the result,\n"
                 "                  stars, tallies and the timeline with its hash\n"
                 "  --instance      the same for an instance battle\n"
                 "  --pvp           the same for a PVP map against the line-up's stored\n"
                 "                  opponent layout\n"
                 "  --seed          the battle seed (default: drawn at start-up)\n"
                 "  --lineup        a player record in the login reply's form (default: the\n"
                 "                  stand-in server's starting player)\n"
                 "  --inputs        inputs at battle seconds (from the start countdown's\n"
                 "                  end), one a line: \"S deploy all\",\n"
                 "                  \"S deploy N\", \"S tap map X,Y\", \"S tap member N\"\n"
                 "                  (default: the whole line-up deployed at once)\n"
                 "  --game-timeout  game seconds before an unfinished battle stops (default\n"
                 "                  1800)\n");
}

// A limit in seconds: a finite number above 0, nothing after it.
bool readLimit(const char* text, double& out) {
    char* end = nullptr;
    // strtod leaves end at the first character it could not use. "20" ends at the terminator and
    // passes, "20s" stops at the s and fails, and an empty text leaves end at its start. "inf" and
    // "nan" do parse, which is why isfinite is asked too. The value is written to out even when
    // the check fails, so callers must not go on with it.
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out) && out > 0.0;
}

}  // namespace

// Reads the whole command line into two option sets in one pass, since a battle option may come
// after options both modes share, then settles the asset root and hands over to one of two
// runners. A bad command line or a missing asset root returns 2 before either runner is made;
// otherwise the runner's own code is returned.
int main(int argc, char** argv) {
    RkHeadlessOptions options;
    RkBattleRunOptions battle;
    bool battleRun = false;
    // Remembers whether the limit was given, because the two modes have different defaults.
    bool gameLimitGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text. The value itself is not looked at here, so "--script --quiet" takes
        // "--quiet" as the script's path.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--server" && hasValue) {
            // The increment takes the value and also makes the loop skip it. Here and in the
            // branches below, a repeated option overwrites the earlier value.
            options.serverUrl = argv[++i];
        } else if (arg == "--server-state" && hasValue) {
            options.serverStateDir = argv[++i];
        } else if (arg == "--player-template" && hasValue) {
            options.playerTemplatePath = argv[++i];
        } else if (arg == "--script" && hasValue) {
            options.scriptPath = argv[++i];
        } else if (arg == "--state" && hasValue) {
            options.stateDir = argv[++i];
        } else if (arg == "--res" && hasValue) {
            options.resDir = argv[++i];
        } else if (arg == "--timeout" && hasValue) {
            // The index already stands on the value after this call, so argv[i] in the message is
            // the rejected text and not the option.
            if (!readLimit(argv[++i], options.waitLimitSeconds)) {
                std::fprintf(stderr, "rk_headless: bad timeout %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--game-timeout" && hasValue) {
            if (!readLimit(argv[++i], options.gameLimitSeconds)) {
                std::fprintf(stderr, "rk_headless: bad game timeout %s\n", argv[i]);
                return 2;
            }
            gameLimitGiven = true;
        } else if ((arg == "--battle" || arg == "--instance") && hasValue) {
            // Campaign, instance and PVP options all set this flag, and one of them is enough to
            // choose the battle runner at the end.
            battleRun = true;
            battle.battle = argv[++i];
            // Both options share one name field, so when both are given the last one decides the
            // name and the mode together.
            battle.battleMode = arg == "--battle" ? 1 : 2;
        } else if (arg == "--pvp" && hasValue) {
            battleRun = true;
            battle.pvpMap = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            char* end = nullptr;
            const long seed = std::strtol(argv[++i], &end, 10);
            // The whole text must be a decimal number: "42" and "-7" pass, while "0x10" stops at
            // the x and "12a" at the a. A number beyond the range of long is clamped to its limit
            // by strtol and accepted.
            if (end == argv[i] || *end != '\0') {
                std::fprintf(stderr, "rk_headless: bad seed %s\n", argv[i]);
                return 2;
            }
            battle.seed = seed;
        } else if (arg == "--lineup" && hasValue) {
            battle.lineupPath = argv[++i];
        } else if (arg == "--inputs" && hasValue) {
            battle.inputsPath = argv[++i];
        } else if (arg == "--no-tutorial") {
            options.tutorial = false;
        } else if (arg == "--quiet") {
            options.trace = false;
        } else if (arg == "--log") {
            options.engineLog = true;
        } else {
            // Reached by unknown options and by known ones whose value is missing.
            usage(stderr);
            return 2;
        }
    }
    // Searched for only when no --res was given; a directory from the command line is taken as it
    // stands, without a check here.
    if (options.resDir.empty()) {
        std::string searched;
        // Looks for the xml directory inside res and not for res alone, so a res directory without
        // it does not match. The places tried are collected for the error message.
        const std::string xml = engine::ProgramPaths::find("res/xml", &searched);
        if (xml.empty()) {
            std::fprintf(stderr, "rk_headless: no res/xml found (looked at %s); give --res DIR\n",
                         searched.c_str());
            return 2;
        }
        // Drops the four characters of "/xml" to get the asset root: "/games/res/xml" becomes
        // "/games/res".
        options.resDir = xml.substr(0, xml.size() - 4);
    }
    if (battleRun) {
        // Only the asset root, the log switch and a given time limit carry over to a battle run.
        // The server, script, state and trace options are accepted beside a battle option but have
        // no effect on it.
        battle.resDir = options.resDir;
        battle.engineLog = options.engineLog;
        // Copied only when given; otherwise the game's shorter default would replace the battle's
        // own and could stop a long battle early.
        if (gameLimitGiven) battle.limitSeconds = options.gameLimitSeconds;
        RkBattleRunner runner(battle);
        return runner.run();
    }
    RkHeadlessGame game(options);
    return game.run();
}
