/*
 * Sets the game up around a single battle, feeds it timed inputs and prints what came of it. run()
 * reads the inputs first, then prepares a temporary directory, an in-process server and the battle
 * hooks, loads the player and starts a session. Its loop applies the inputs that are due and steps
 * the session until the battle ends or the frame limit is reached. The director, the player record
 * and the unit AI are shared by the whole process, so the session is let go and leaveBattle()
 * called once a session has been made.
 */
#include "app/RkBattleRunner.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Classes/Utility/RkRandomSource.h"
#include "Classes/battle/ai/RkBattleUnitAIFactory.h"
#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/battle/world/RkBattleScenarioCheck.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUnitAIFactory.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "app/RkPointText.h"
#include "app/board/RkBattleSession.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ProgramPaths.h"
#include "engine/Scene.h"
#include "engine/TempDir.h"
#include "server/GameServer.h"

namespace {
constexpr size_t kMaxInputBytes = 1 << 20;
const char* const kStartingPlayer = "server/fixtures/player_template.json";

bool readWhole(const std::string& path, std::string& out, std::string& error) {
    std::string reason;
    if (!engine::FileUtils::getInstance().readRegularFile(path, out, &reason, kMaxInputBytes)) {
        error = "cannot read " + path + ": " + reason;
        return false;
    }
    return true;
}

// Takes a word only if all of it is a decimal number from 0 to 1000000: "12a" stops at the "a" and
// is refused, as is an empty word. The range is tested on the long, before any narrowing can hide
// a large value. out is written even on failure, so callers must look at the result first.
bool readInt(const std::string& text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    out = static_cast<int>(value);
    return end != text.c_str() && *end == '\0' && value >= 0 && value <= 1000000;
}

void printTally(const char* title, const std::map<std::string, int>& tally) {
    std::printf("%s:", title);
    for (const auto& entry : tally) std::printf(" \"%s\"=%d", entry.first.c_str(), entry.second);
    std::printf("\n");
}
}  // namespace

// Appends to out in file order, without sorting by second. Lines read before a bad one stay in
// out, so a false result means out is incomplete.
bool RkBattleRunner::parseInputs(const std::string& text, std::vector<RkBattleInput>& out,
                                 std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comments are counted too, so the number in the error matches the file.
        ++line;
        std::istringstream split(raw);
        std::vector<std::string> words;
        for (std::string word; split >> word;) words.push_back(word);
        if (words.empty() || words[0][0] == '#') continue;
        RkBattleInput input;
        // Once ok is false the branches below short-circuit, so words[1] and words[2] are read
        // only when they exist.
        bool ok = words.size() >= 3 && readInt(words[0], input.second);
        if (ok && words.size() == 3 && words[1] == "deploy") {
            input.action = words[2] == "all" ? "deploy-all" : "deploy";
            // "all" becomes an action of its own and leaves number at 0. A unit number has to be
            // at least 1, so "deploy 0" is an error.
            ok = words[2] == "all" || (readInt(words[2], input.number) && input.number > 0);
        } else if (ok && words.size() == 4 && words[1] == "tap" && words[2] == "map") {
            input.action = "tap-map";
            ok = RkPointText::read(words[3], input.point);
        } else if (ok && words.size() == 4 && words[1] == "tap" && words[2] == "member") {
            input.action = "tap-member";
            ok = readInt(words[3], input.number);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "inputs:" + std::to_string(line) + ": cannot read \"" + raw + "\"";
            return false;
        }
        out.push_back(input);
    }
    return true;
}

int RkBattleRunner::run() {
    engine::LogCapture::setEchoToStdout(_options.engineLog);
    std::string error;
    std::vector<RkBattleInput> inputs;
    if (!_options.inputsPath.empty()) {
        std::string text;
        if (!readWhole(_options.inputsPath, text, error) || !parseInputs(text, inputs, error)) {
            std::fprintf(stderr, "rk_headless: %s\n", error.c_str());
            return 2;
        }
    } else {
        // Second 0 lands before the first frame, without waiting for the battle to start.
        inputs.push_back(RkBattleInput{0, "deploy-all", 0, engine::Vec2()});
    }
    std::string lineup = _options.lineupPath;
    if (lineup.empty()) {
        std::string searched;
        lineup = engine::ProgramPaths::find(kStartingPlayer, &searched);
        if (lineup.empty()) {
            std::fprintf(stderr, "rk_headless: no %s found (looked at %s); give --lineup FILE\n",
                         kStartingPlayer, searched.c_str());
            return 2;
        }
    }
    engine::TempDir state("rk-battle-");
    if (!state.ok()) {
        std::fprintf(stderr, "rk_headless: cannot make a writable directory\n");
        return 2;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setAssetRoot(_options.resDir + "/");
    files.setWritablePath(state.path());
    engine::KeyValueStore::resetInstance(true);
    // The result panel sends its report as the battle ends; the in-process
    // stand-in server answers it (with no account signed in it refuses it,
    // so the panel grants nothing).
    GameServerOptions serverOptions;
    serverOptions.dataDir = _options.resDir + "/xml";
    // Lives until run() returns, so it can still answer the report that leaveBattle() waits for.
    GameServer server(serverOptions);
    if (!server.start()) {
        std::fprintf(stderr, "rk_headless: the stand-in server did not start\n");
        return 2;
    }
    RkBattleHttpData::getHttpData()->setServerBaseUrl(server.baseUrl());
    engine::Director& director = engine::Director::getInstance();
    director.setFrameTime(RkBattleSession::kFrame);
    director.runWithScene(engine::Scene::create());
    RkRandomSource::seedFromClock();
    // As the application registers them at start-up.
    RkBattleScenarioCheck::installOnce();
    RkViewBattleResult::registerWithWorld();
    RkUnitAIFactory::install(&RkBattleUnitAIFactory::getInstance());
    if (!RkBattleSession::loadPlayer(lineup, "headless", error)) {
        std::fprintf(stderr, "rk_headless: %s\n", error.c_str());
        return 2;
    }

    RkBattleSession::Setup setup;
    setup.battleMode = _options.battleMode;
    setup.pvpMap = _options.pvpMap;
    const size_t slash = _options.battle.find('/');
    if (setup.pvpMap.empty()) {
        // Split at the first slash: "a/b/c" gives group "a" and name "b/c". Without a slash the
        // whole text is the group and the name is empty. With a PVP map both stay empty.
        setup.group = _options.battle.substr(0, slash);
        setup.name = slash == std::string::npos ? std::string() : _options.battle.substr(slash + 1);
    }
    setup.seed = _options.seed;
    engine::RefPtr<RkBattleSession> session(new RkBattleSession(setup));
    // Drops the reference that came with new. The RefPtr holds its own, so the later
    // session.reset() gives up this function's last hold on the session.
    session->release();
    if (!session->start(error)) {
        std::fprintf(stderr, "rk_headless: %s: %s\n",
                     setup.pvpMap.empty() ? _options.battle.c_str() : setup.pvpMap.c_str(),
                     error.c_str());
        session.reset();
        // The failed start may already have left a scene and a player record behind, so this path
        // clears up as the normal end does.
        leaveBattle();
        return 2;
    }
    RkBattleWorld* world = session->world();
    // Index of the next input, which only moves forward. An input waits for those before it: with
    // seconds 10 and 5 in that order, both land at second 10.
    size_t next = 0;
    // Counts in frames of 1/60 s: the default of 1800 seconds gives 108000 frames. A fraction of a
    // frame is cut off.
    const long long limit = static_cast<long long>(_options.limitSeconds * 60.0);
    // Starts from the session's own count, so frames that start() has already run are part of the
    // limit.
    for (long long frame = session->frame(); frame < limit && !session->ended(); ++frame) {
        // Inputs land between frames, on the frame where the battle clock
        // shows their second. The clock also runs through the start
        // countdown and goes back to 0 when the battle starts, so only
        // second 0 lands before the start.
        while (next < inputs.size() &&
               (inputs[next].second == 0 ||
                (world->isStarted() && world->battleSeconds.get() >= inputs[next].second))) {
            // The index moves on whether or not the input takes effect, so one that reaches
            // nothing is reported once and not tried again.
            const RkBattleInput& input = inputs[next++];
            bool taken = false;
            if (input.action == "deploy-all") {
                taken = session->deployAll();
            } else if (input.action == "deploy") {
                taken = session->deploy(input.number);
            } else if (input.action == "tap-map") {
                taken = session->tapMap(input.point);
            } else if (input.action == "tap-member") {
                taken = session->tapMember(input.number);
            }
            if (!taken)
                std::fprintf(stderr, "rk_headless: the input %s at %d s reached nothing\n",
                             input.action.c_str(), input.second);
        }
        session->step();
    }
    const RkBattleOutcome& result = session->result();
    std::printf("battle: %s\n", world->getBattleItem()->name.getCString());
    // Read from the world because the seed in the options may be unset.
    std::printf("seed: %ld\n", world->getBattleSeed());
    // victory has a meaning only for a battle that ended, so that is asked first.
    std::printf("result: %s\n", !result.ended ? "unfinished" : result.victory ? "won" : "lost");
    std::printf("stars: %d\n", result.stars);
    std::printf("seconds: %d\n", world->battleSeconds.get());
    std::printf("frames: %d\n", session->frame());
    std::printf("killed: %d members, %d squads\n", world->killPlayerCount.get(),
                world->killSoldierCount.get());
    printTally("kills", world->getKillTally());
    printTally("fled", world->getFleeTally());
    printTally("losses", world->getLossTally());
    printTally("captures and escorts", world->getNPCTally());
    std::printf("timeline:\n");
    for (const std::string& line : session->timeline().getEvents())
        std::printf("  %s\n", line.c_str());
    std::printf("hash: %s\n", session->timeline().hash().c_str());
    // Copied out because result is a reference obtained from the session, which the next line lets
    // go.
    const bool ended = result.ended;
    session.reset();
    leaveBattle();
    // A lost battle gives 0 as well; 1 stands for the limit being reached.
    return ended ? 0 : 1;
}

void RkBattleRunner::leaveBattle() {
    // The battle scene goes, and with its HUD the world, before the record;
    // the result panel's report is answered first, so that its reply lets
    // go of the scene in the last frame.
    RkBattleSession::waitForReplies();
    engine::Director& director = engine::Director::getInstance();
    director.replaceScene(engine::Scene::create(), 0.f);
    // A frame of zero seconds, so that the scene change is carried out before the player record
    // goes.
    director.step(0.f);
    RkUserData::destroyRkUserData();
    // Takes back the factory that run() installed.
    RkUnitAIFactory::install(nullptr);
}
