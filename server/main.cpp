// The stand-in game server as a program: serves the game's addresses on
// 127.0.0.1 until interrupted.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/ProgramPaths.h"
#include "server/GameServer.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: rk_game_server [--host ADDR] [--port N] [--data DIR] [--state DIR] "
                 "[--template FILE] [--gift-codes FILE]\n"
                 "  --host      address to bind (default 127.0.0.1)\n"
                 "  --port      port (default 8080; 0 picks a free one)\n"
                 "  --data      directory of the data files (default the sample set res/xml)\n"
                 "  --state     directory where accounts are kept (default: memory only)\n"
                 "  --template  starting player record (default\n"
                 "              server/fixtures/player_template.json)\n"
                 "  --gift-codes  the codes players can redeem (default\n"
                 "              server/fixtures/gift_codes.json)\n"
                 "  Default files are looked for beside the program or the working\n"
                 "  directory, or up to three directories above either.\n");
}

bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

// The default of a path option: found beside the program or the working
// directory; false with where it looked when it is nowhere.
bool findDefault(const char* option, const char* relative, std::string& out) {
    if (!out.empty()) return true;
    std::string searched;
    out = engine::ProgramPaths::find(relative, &searched);
    if (!out.empty()) return true;
    std::fprintf(stderr, "rk_game_server: no %s found (looked at %s); give %s\n", relative,
                 searched.c_str(), option);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    GameServerOptions options;
    options.port = 8080;
    std::string templatePath;
    std::string giftCodesPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--port" && hasValue) {
            if (!parsePort(argv[++i], options.port)) {
                std::fprintf(stderr, "rk_game_server: bad port %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--state" && hasValue) {
            options.stateDir = argv[++i];
        } else if (arg == "--template" && hasValue) {
            templatePath = argv[++i];
        } else if (arg == "--gift-codes" && hasValue) {
            giftCodesPath = argv[++i];
        } else {
            usage();
            return 2;
        }
    }

    if (!findDefault("--data DIR", "res/xml", options.dataDir) ||
        !findDefault("--template FILE", "server/fixtures/player_template.json", templatePath) ||
        !findDefault("--gift-codes FILE", "server/fixtures/gift_codes.json", giftCodesPath)) {
        return 2;
    }
    options.templatePath = templatePath;
    options.giftCodesPath = giftCodesPath;

    // The server answers on its own threads; the main thread only waits
    // for the signal that ends it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    GameServer server(options);
    if (!server.start()) return 1;
    engine::log("server: data files from %s, accounts %s", options.dataDir.c_str(),
                options.stateDir.empty() ? "in memory only" : options.stateDir.c_str());
    int received = 0;
    sigwait(&signals, &received);
    engine::log("server: signal %d, stopping", received);
    server.stop();
    return 0;
}
