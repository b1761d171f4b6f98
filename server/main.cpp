// The stand-in game server as a program: serves the game's addresses on
// 127.0.0.1 until interrupted.
#include <signal.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/ProgramPaths.h"
#include "server/GameServer.h"

namespace {

// The time window shown comes from a default GameServerOptions, so the text follows that default
// when it changes; the other defaults are written out by hand and must be kept in step with main.
void usage() {
    std::fprintf(
        stderr,
        "usage: rk_game_server [--host ADDR] [--port N] [--data DIR] [--state DIR] "
        "[--template FILE] [--legions FILE] [--league FILE] [--gift-codes FILE] [--time-window S]\n"
        "       [--request-log BYTES] [--no-tutorial]\n"
        "  --host      address to bind (default 127.0.0.1)\n"
        "  --port      port (default 8080; 0 picks a free one)\n"
        "  --data      directory of the data files (default the sample set res/xml)\n"
        "  --state     directory where accounts are kept (default: memory only)\n"
        "  --template  starting player record (default\n"
        "              server/fixtures/player_template.json)\n"
        "  --legions   legions a new state starts with (default\n"
        "              server/fixtures/legions.json)\n"
        "  --league    league seasons, war zones and stand-in opponents (default\n"
        "              server/fixtures/league.json)\n"
        "  --time-window  seconds a signed time may lie from the server's clock "
        "(default %d)\n"
        "  --request-log  bytes of received requests kept in memory (default 0)\n"
        "  --gift-codes  the codes players can redeem (default\n"
        "              server/fixtures/gift_codes.json)\n"
        "  --no-tutorial  new players start with the tutorial's steps and story\n"
        "              scenes off (default: on)\n"
        "  Default files are looked for beside the program or the working\n"
        "  directory, or up to three directories above either.\n",
        GameServerOptions().signedTimeWindowSeconds);
}

// Accepts text only when all of it is a decimal number from 0 to highest: "80" passes, while "80x"
// stops short of its end and "" has no digits. number keeps its old value on failure.
bool parseNumber(const char* text, long long highest, long long& number) {
    char* end = nullptr;
    // strtoll reports overflow through errno but never clears it, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 0 || value > highest) return false;
    number = value;
    return true;
}

// The default of a path option: found beside the program or the working
// directory; false with where it looked when it is nowhere.
bool findDefault(const char* option, const char* relative, std::string& out) {
    // A path given on the command line is taken as it is; whether it exists is not checked here.
    if (!out.empty()) return true;
    std::string searched;
    // An empty result means the file was found nowhere, and searched then holds the places to
    // print.
    out = engine::ProgramPaths::find(relative, &searched);
    if (!out.empty()) return true;
    std::fprintf(stderr, "rk_game_server: no %s found (looked at %s); give %s\n", relative,
                 searched.c_str(), option);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The log often goes to a file; each line is written out whole at once,
    // so a crash loses none of what came before it.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    GameServerOptions options;
    // Set before the arguments are read, so that --port can replace it.
    options.port = 8080;
    std::string templatePath;
    std::string legionsPath;
    std::string leaguePath;
    // Nothing reads the requests in this program unless asked.
    options.requestLogBytes = 0;
    long long number = 0;
    std::string giftCodesPath;
    // An option with a value reads argv[++i], which also moves the loop past that value. When such
    // an option comes last, hasValue is false and it falls through to the final branch, which
    // prints the usage and exits with 2. A repeated option keeps its last value.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--port" && hasValue) {
            // 0 passes on purpose, since it asks for a free port.
            if (!parseNumber(argv[++i], 65535, number)) {
                std::fprintf(stderr, "rk_game_server: bad port %s\n", argv[i]);
                return 2;
            }
            options.port = static_cast<int>(number);
        } else if (arg == "--time-window" && hasValue) {
            // The limit of INT_MAX keeps the cast to int below from losing anything.
            if (!parseNumber(argv[++i], INT_MAX, number)) {
                std::fprintf(stderr, "rk_game_server: bad time window %s\n", argv[i]);
                return 2;
            }
            options.signedTimeWindowSeconds = static_cast<int>(number);
        } else if (arg == "--request-log" && hasValue) {
            // With LLONG_MAX as the limit, only the overflow check in parseNumber bounds the
            // number from above.
            if (!parseNumber(argv[++i], LLONG_MAX, number)) {
                std::fprintf(stderr, "rk_game_server: bad request log size %s\n", argv[i]);
                return 2;
            }
            options.requestLogBytes = static_cast<size_t>(number);
        } else if (arg == "--no-tutorial") {
            options.tutorial = false;
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--state" && hasValue) {
            options.stateDir = argv[++i];
        } else if (arg == "--template" && hasValue) {
            templatePath = argv[++i];
        } else if (arg == "--legions" && hasValue) {
            legionsPath = argv[++i];
        } else if (arg == "--league" && hasValue) {
            leaguePath = argv[++i];
        } else if (arg == "--gift-codes" && hasValue) {
            giftCodesPath = argv[++i];
        } else {
            usage();
            return 2;
        }
    }

    // The chain stops at the first default that cannot be found, so one message is printed and the
    // exit code is 2, as for a bad argument. Paths already given pass straight through.
    if (!findDefault("--data DIR", "res/xml", options.dataDir) ||
        !findDefault("--template FILE", "server/fixtures/player_template.json", templatePath) ||
        !findDefault("--legions FILE", "server/fixtures/legions.json", legionsPath) ||
        !findDefault("--league FILE", "server/fixtures/league.json", leaguePath) ||
        !findDefault("--gift-codes FILE", "server/fixtures/gift_codes.json", giftCodesPath)) {
        return 2;
    }
    options.templatePath = templatePath;
    options.legionFixturePath = legionsPath;
    options.leagueFixturePath = leaguePath;
    options.giftCodesPath = giftCodesPath;

    // The server answers on its own threads; the main thread only waits
    // for the signal that ends it.
    sigset_t signals;
    // Both signals must be blocked before the server starts its threads, because a thread inherits
    // the mask of the one that creates it. With a thread left unblocked, the signal could be
    // delivered there and end the process by its default action, without reaching sigwait or
    // server.stop().
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    GameServer server(options);
    // Exit code 1 tells a server that could not start from a bad command line, which gives 2.
    if (!server.start()) return 1;
    engine::log("server: data files from %s, accounts %s", options.dataDir.c_str(),
                options.stateDir.empty() ? "in memory only" : options.stateDir.c_str());
    int received = 0;
    // Takes a blocked signal as an ordinary return value, so the code after it is free to log and
    // stop threads, which a signal handler could not do. A signal that came in during the start is
    // still pending and ends the wait at once.
    sigwait(&signals, &received);
    engine::log("server: signal %d, stopping", received);
    server.stop();
    return 0;
}
