/*
 * Runs the whole game application from a play script and reports success as an exit code. run()
 * gets the script and the writable directory ready, then chooses between an in-process server with
 * its fixtures and a server given by address. Next it launches the application through the
 * director and lets the script drive it, with a trace alongside. Teardown has a fixed order:
 * trace, requests and director first, then the application, the player record and at last the
 * server.
 */
#include "app/RkHeadlessGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkApplication.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "app/RkPlayDriver.h"
#include "app/RkPlayScript.h"
#include "app/RkPlayTrace.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/ProgramPaths.h"
#include "engine/TempDir.h"
#include "server/GameClockMirror.h"
#include "server/GameServer.h"
#include "server/PaymentStandIn.h"

namespace fs = std::filesystem;

namespace {
// The failure results of run(): 1 when the game started but the script or the final save failed, 2
// when it never got that far.
const int kRoadBroken = 1;
const int kCannotStart = 2;
// The stand-in server's starting player record, in the source tree.
const char* const kTemplate = "server/fixtures/player_template.json";
const char* const kLegions = "server/fixtures/legions.json";
const char* const kLeague = "server/fixtures/league.json";
const char* const kGiftCodes = "server/fixtures/gift_codes.json";
// Far beyond any script a person writes.
const size_t kMaxScriptBytes = 1u << 20;

// A path as the trace shows it: relative to the working directory when it
// lies below it.
std::string shownPath(const std::string& path) {
    // The error_code forms report failure without throwing; on an error the path is shown as it
    // was given.
    std::error_code error;
    const fs::path relative = fs::relative(path, fs::current_path(error), error);
    // From /a/b, the path /a/b/c/x is shown as c/x. /a/d would become ../d, whose first part is
    // "..", so it is shown as given.
    if (error || relative.empty() || *relative.begin() == "..") return path;
    return relative.string();
}

// A fresh account for the built-in session, different on every run so that
// it can also be played against a server that keeps its accounts.
std::pair<std::string, std::string> newAccount() {
    // The process id fills the last three digits below the seconds: time 5 and process 12345 give
    // 5345. Runs within one second thus get different seeds unless their ids end in the same three
    // digits.
    engine::os::srand48(static_cast<long>(engine::os::now()) * 1000 + getpid() % 1000);
    char user[32];
    char password[32];
    // Zero-padded to a fixed width, so 42 gives "pilot000042", well within the 32 bytes.
    std::snprintf(user, sizeof user, "pilot%06ld", engine::os::lrand48() % 1000000);
    std::snprintf(password, sizeof password, "pw%08ld", engine::os::lrand48() % 100000000);
    return {user, password};
}
}  // namespace

RkHeadlessGame::RkHeadlessGame(RkHeadlessOptions options) : _options(std::move(options)) {}

RkHeadlessGame::~RkHeadlessGame() = default;

bool RkHeadlessGame::prepareState(std::string& error) {
    if (_options.stateDir.empty()) {
        // Held by a member, not a local, because run() goes on using the directory after this
        // method returns.
        _scratch = std::make_unique<engine::TempDir>("rk_headless_");
        if (!_scratch->ok()) {
            error = "cannot make a temporary writable directory";
            return false;
        }
        _writable = _scratch->path();
        return true;
    }
    _writable = _options.stateDir;
    // run() appends "user.xml" directly to this path, so the slash has to be there. back() is
    // allowed because the empty case has returned above.
    if (_writable.back() != '/') _writable += '/';
    std::error_code made;
    fs::create_directories(_writable, made);
    // A directory that already exists is no error. is_directory is asked as well, so that
    // something else of that name is refused.
    if (made || !fs::is_directory(_writable)) {
        error = "cannot use " + _writable + " as the writable directory";
        return false;
    }
    return true;
}

bool RkHeadlessGame::loadScript(std::string& source, std::string& origin,
                                std::string& error) const {
    if (_options.scriptPath.empty()) {
        auto account = newAccount();
        // The account is new each time, so the text of the built-in script differs between runs as
        // well.
        source = RkPlayScript::firstSession(account.first, account.second, _options.tutorial);
        origin = "first session";
        return true;
    }
    // Only a regular file of a sensible size: a directory, a FIFO or a
    // device such as /dev/zero is no script.
    std::string reason;
    std::error_code ignored;
    // Resolved against the working directory for reading only; the message and origin keep the
    // path as the user typed it.
    const std::string path = fs::absolute(_options.scriptPath, ignored).string();
    if (!engine::FileUtils::getInstance().readRegularFile(path, source, &reason, kMaxScriptBytes)) {
        error = "cannot read the script " + _options.scriptPath + ": " + reason;
        return false;
    }
    origin = _options.scriptPath;
    return true;
}

int RkHeadlessGame::run() {
    engine::LogCapture::setEchoToStdout(_options.engineLog);
    std::string error;
    std::string source;
    std::string origin;
    RkPlayScript script;
    // The order matters: the script is read and parsed before prepareState() may create
    // directories, so a bad script leaves none behind.
    if (!loadScript(source, origin, error) || !RkPlayScript::parse(source, origin, script, error) ||
        !prepareState(error)) {
        std::fprintf(stderr, "rk_headless: %s\n", error.c_str());
        return kCannotStart;
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setAssetRoot(_options.resDir + "/");
    files.setWritablePath(_writable);
    engine::KeyValueStore::resetInstance(false);

    RkPlayTrace trace(_options.trace ? stdout : nullptr);
    // The in-process server follows the game's clock, which runs with the
    // frames rather than with the wall.
    std::unique_ptr<GameClockMirror> serverClock;
    // Declared after the clock it reads and before the payments object that refers to it. Locals
    // are destroyed in reverse order, so each one outlives its user.
    std::unique_ptr<GameServer> server;
    std::unique_ptr<PaymentStandIn> payments;
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    if (_options.serverUrl.empty()) {
        serverClock = std::make_unique<GameClockMirror>();
        GameServerOptions serverOptions;
        serverOptions.clock = serverClock->reader();
        serverOptions.dataDir = _options.resDir + "/xml";
        serverOptions.stateDir = _options.serverStateDir;
        // Both must agree: a script that keeps the tutorial off wins over the option.
        serverOptions.tutorial = _options.tutorial && !script.keepsTutorialOff();
        // Pairs each fixture file with the option field that receives its path, so that one loop
        // can do the search and the error message.
        const std::pair<const char*, std::string*> fixtures[] = {
            {kTemplate, &serverOptions.templatePath},
            {kLegions, &serverOptions.legionFixturePath},
            {kLeague, &serverOptions.leagueFixturePath},
            {kGiftCodes, &serverOptions.giftCodesPath},
        };
        for (const auto& fixture : fixtures) {
            // Only the starting player record can be replaced. A path given for it is used as it
            // stands, without the search.
            if (fixture.second == &serverOptions.templatePath &&
                !_options.playerTemplatePath.empty()) {
                serverOptions.templatePath = _options.playerTemplatePath;
                continue;
            }
            std::string searched;
            *fixture.second = engine::ProgramPaths::find(fixture.first, &searched);
            if (fixture.second->empty()) {
                std::fprintf(stderr,
                             "rk_headless: the stand-in server's fixture %s was not found "
                             "(looked at %s)\n",
                             fixture.first, searched.c_str());
                return kCannotStart;
            }
        }
        server = std::make_unique<GameServer>(serverOptions);
        if (!server->start()) {
            std::fprintf(stderr, "rk_headless: the stand-in server did not start\n");
            return kCannotStart;
        }
        http->setServerBaseUrl(server->baseUrl());
        http->setWebBaseUrl(server->baseUrl());
        // The trace gets a pointer into the server, so it must be detached before the server goes.
        trace.setRequestLog(&server->requests());
        payments = std::make_unique<PaymentStandIn>(*server);
        trace.line("server %s (in-process stand-in, data files %s)", server->baseUrl().c_str(),
                   shownPath(serverOptions.dataDir).c_str());
    } else if (!_options.playerTemplatePath.empty()) {
        std::fprintf(stderr,
                     "rk_headless: --player-template needs the in-process server, not --server\n");
        return kCannotStart;
    } else {
        http->setServerBaseUrl(_options.serverUrl);
        http->setWebBaseUrl(_options.serverUrl);
        trace.line("server %s", _options.serverUrl.c_str());
    }
    trace.line("writable directory %s", _writable.c_str());

    int code = 0;
    {
        // The inner block ends the application's life before the player record is destroyed and
        // the server stopped.
        RkApplication app;
        engine::Director& director = engine::Director::getInstance();
        director.setAppHandler(&app);
        if (!director.launch()) {
            std::fprintf(stderr, "rk_headless: the application did not start\n");
            code = kCannotStart;
        } else {
            trace.poll();
            RkPlayDriver driver(trace, _options.waitLimitSeconds, _options.gameLimitSeconds);
            // payments is null when the game plays against a server given by address.
            if (!script.run(driver, trace, payments.get(), error)) {
                trace.line("road broken: %s", error.c_str());
                std::fprintf(stderr, "rk_headless: %s\n", error.c_str());
                code = kRoadBroken;
            }
        }
        // The save is looked at only after a script that ran through, so an earlier failure keeps
        // its own code and message.
        if (code == 0) {
            const std::string saved = _writable + "user.xml";
            if (director.isQuitRequested() && files.isFileExist(saved)) {
                trace.line("saved %s (%ju bytes)", saved.c_str(),
                           static_cast<uintmax_t>(fs::file_size(saved)));
            } else if (_options.scriptPath.empty()) {
                // Only the built-in session has to end in a quit and a save. A script given by
                // path may stop elsewhere and still count as a success.
                trace.line("road broken: the game did not save user.xml on quitting");
                std::fprintf(stderr, "rk_headless: the game did not save user.xml on quitting\n");
                code = kRoadBroken;
            }
        }
        if (code == 0) trace.line("done");
        trace.detach();
        // Requests still under way are cancelled while the director and the application exist,
        // before either is taken down.
        engine::HttpClient::getInstance().cancelAll();
        director.reset();
        // app is local to this block, so the director must not keep its address beyond it.
        director.setAppHandler(nullptr);
    }
    RkUserData::destroyRkUserData();
    // There is a server to stop only when the in-process one was used.
    if (server) server->stop();
    return code;
}
