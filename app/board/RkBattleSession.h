#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

class RkBattleItem;
class RkBattleWorld;
class RkMainBattleUI;
class RkUserData;
class RkWidgetSoldierPlayedInfo;
class RkWidgetSoldierPlayedItem;

// How a battle ended, as read when its result panel opened.
struct RkBattleOutcome {
    bool ended = false;
    bool victory = false;
    int stars = 0;
    int seconds = 0;
};

// The battle's record for comparing runs: the inputs, then per step every
// member in arrival order (arrival number, side, name, position rounded to
// whole map units, HP, unit and fight state, the target's arrival number),
// the squads' states, the tallies, the batch, and the arrivals and
// departures; the end with its stars. Only what the battle decides goes
// in: no clock reading, address, account, id or path.
class RkBattleTimeline {
public:
    void addInput(const std::string& line);
    // One step of the world's state.
    void sample(int frame, RkBattleWorld* world);
    void addEvent(int frame, int second, const std::string& line);
    void addResult(const RkBattleOutcome& result);

    // FNV-1a over every line taken, as 16 hex digits.
    std::string hash() const;
    // The inputs, events and the result, one a line.
    const std::vector<std::string>& getEvents() const { return _events; }

private:
    void mix(unsigned char byte) {
        _hash ^= byte;
        _hash *= 1099511628211ull;
    }
    void take(const std::string& text);
    void takeInt(int value);
    // A line of the account: hashed and kept.
    void record(const std::string& line);

    uint64_t _hash = 1469598103934665603ull;
    std::vector<std::string> _events;
};

// One battle on the battle scene, stepped in fixed 1/60 s frames through
// the director's loop, as a player starting it from the troop selection
// would play it: the line-up copied (every hero with HP, every squad with
// men, every tank not in production, with deployment ids 1, 2, ... in that
// order), the scene entered with its HUD (which owns the world, steps it
// and runs the battle clock), the side panel and the result panel the
// world opens at the end. Deploys go through the side panel, map taps
// through the map view's dispatcher. No frame is stepped while a request
// is in flight.
class RkBattleSession : public engine::Ref {
public:
    struct Setup {
        // A campaign battle or an instance: 1 the battles, 2 the instances.
        int battleMode = 1;
        std::string group;
        std::string name;
        // A PVP map against the player's stored opponent layout; when set,
        // group and name are not used.
        std::string pvpMap;
        // The battle seed; without one the world draws it from the
        // generator as seeded at start-up.
        std::optional<long> seed;
        // "battle_max_people" for this battle; 0 keeps the record's.
        int maxPeople = 0;
        // A level row to fight instead of the one the names choose; the
        // caller keeps it alive.
        RkBattleItem* level = nullptr;
    };

    static constexpr float kFrame = 1.f / 60.f;

    // The player record of a login reply's value (the stand-in server's
    // starting player, say) written to the player file and loaded; false
    // with the reason when it cannot be read.
    static bool loadPlayer(const std::string& recordPath, const std::string& userId,
                           std::string& error);
    // The troop selection's line-up: every hero with HP, the first
    // maxSquads squads with men and every tank not in production, copied
    // into the record's fighting line-up with the deployment ids 1, 2, ...
    // the units and their copies share; whatever was picked before goes.
    static void copyLineUp(RkUserData* user, int maxSquads = 1 << 30);

    explicit RkBattleSession(Setup setup);
    ~RkBattleSession() override;
    RkBattleSession(const RkBattleSession&) = delete;
    RkBattleSession& operator=(const RkBattleSession&) = delete;

    // Waits (in wall time, bounded) until no request is in flight: replies
    // come back in real time, and the game time must not depend on how
    // fast they do.
    static void waitForReplies();

    // Copies the line-up, enters the battle scene and steps until its fade
    // is over; false with the reason when there is no level, no player
    // record or no running scene.
    bool start(std::string& error);
    // One frame (dt 0 for the very first, as after a loop start), after any
    // reply in flight has landed.
    void step();
    // Frames until the end or the limit; the number stepped.
    int runToEnd(int maxFrames);
    bool ended() const;

    // Scripted inputs, between frames: the entry with that deployment id
    // tapped on the side panel, then its deploy button; any entry not yet
    // deployed tapped, then deploy-all; false when no such entry waits or
    // the button took no tap.
    bool deploy(int tempId);
    bool deployAll();
    // A tap on the map point through the map view, scrolled to it first;
    // false when the tap reached nothing.
    bool tapMap(const engine::Vec2& point);
    // A member's tap, by arrival number; false when none has it.
    bool tapMember(int arrival);

    // The session's world while it lives (the HUD owns it), else null.
    RkBattleWorld* world() const;
    RkMainBattleUI* hud() const;
    RkWidgetSoldierPlayedInfo* panel() const;
    const RkBattleOutcome& result() const { return _result; }
    RkBattleTimeline& timeline() { return _timeline; }
    int frame() const { return _frame; }
    const Setup& setup() const { return _setup; }

private:
    void onJoin(engine::Ref* event);
    void onLeave(engine::Ref* event);
    void takeResult();
    // Taps the side panel's first entry not yet deployed, of that deployment
    // id (any for 0); null when none waits.
    RkWidgetSoldierPlayedItem* tapWaitingEntry(int tempId);
    // Taps a button of the side panel's skill list through the dispatcher.
    bool tapPanelButton(const char* name);

    Setup _setup;
    RkBattleTimeline _timeline;
    RkBattleOutcome _result;
    RkBattleWorld* _world = nullptr;
    int _frame = 0;
    int _savedMaxPeople = -1;
};
