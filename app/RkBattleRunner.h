#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

// What the headless battle runner plays: a level, a line-up, a seed and
// inputs at battle seconds.
struct RkBattleRunOptions {
    // "GROUP/NAME" of a campaign battle (mode 1) or an instance (mode 2).
    std::string battle;
    int battleMode = 1;
    // A PVP map instead, against the line-up file's stored opponent layout.
    std::string pvpMap;
    std::optional<long> seed;
    // A player record in the login reply's form; empty takes the stand-in
    // server's starting player.
    std::string lineupPath;
    // The inputs; empty deploys the whole line-up at once.
    std::string inputsPath;
    std::string resDir;
    // Game seconds after which an unfinished battle stops.
    double limitSeconds = 1800.0;
    bool engineLog = false;
};

// One input at a battle second, as read from the inputs file. Lines, blank
// ones and "#" comments skipped:
//   SECONDS deploy all | SECONDS deploy N     (N: the line-up's n-th unit)
//   SECONDS tap map X,Y                       (a map point)
//   SECONDS tap member N                      (the member that arrived n-th)
struct RkBattleInput {
    int second = 0;
    std::string action;
    int number = 0;
    engine::Vec2 point;
};

// Plays one battle headless in fixed 1/60 s frames as fast as it can, on
// the battle scene with its HUD, side panel and result panel (registered
// as the application registers it), and prints the result, stars, tallies
// and the timeline with its hash. run() gives 0 for a battle that ended, 1 for one
// that did not end within the limit, 2 when it could not be set up.
class RkBattleRunner {
public:
    explicit RkBattleRunner(RkBattleRunOptions options) : _options(std::move(options)) {}

    static bool parseInputs(const std::string& text, std::vector<RkBattleInput>& out,
                            std::string& error);
    int run();

private:
    // The battle scene left and the player record and the members' AI
    // dropped.
    static void leaveBattle();

    RkBattleRunOptions _options;
};
