#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/board/RkBattleTestBoard.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

class RkBattleItem;
class RkBattleWorld;
class RkUserData;

namespace engine {
namespace ui {
class ScrollView;
}
}  // namespace engine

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
    void addResult(const RkBattleTestBoard::Result& result);

    // FNV-1a over every line taken, as 16 hex digits.
    std::string hash() const;
    // The inputs, events and the result, one a line.
    const std::vector<std::string>& getEvents() const { return _events; }

private:
    void take(const std::string& text);
    void takeInt(int value);

    uint64_t _hash = 1469598103934665603ull;
    std::vector<std::string> _events;
};

// One battle on the minimal board, stepped in fixed 1/60 s frames on a
// running scene with the player record loaded: a map view on the scene,
// the world, the world step every frame and the battle clock every second
// (as the HUD schedules them), and the line-up listed.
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

    explicit RkBattleSession(Setup setup);
    ~RkBattleSession() override;
    RkBattleSession(const RkBattleSession&) = delete;
    RkBattleSession& operator=(const RkBattleSession&) = delete;

    // Builds the battle; false with the reason when there is no level or
    // no player record.
    bool start(std::string& error);
    // One frame (dt 0 for the very first, as after a loop start).
    void step();
    // Frames until the end or the limit; the number stepped.
    int runToEnd(int maxFrames);
    bool ended() const;

    // Scripted inputs, between frames.
    bool deploy(int tempId);
    void deployAll();
    void tapMap(const engine::Vec2& point);
    // A member's tap, by arrival number; false when none has it.
    bool tapMember(int arrival);

    RkBattleWorld* world() const { return _world.get(); }
    RkBattleTestBoard& board() { return _board; }
    RkBattleTimeline& timeline() { return _timeline; }
    int frame() const { return _frame; }
    const Setup& setup() const { return _setup; }

private:
    void onJoin(engine::Ref* event);
    void onLeave(engine::Ref* event);

    Setup _setup;
    RkBattleTestBoard _board;
    RkBattleTimeline _timeline;
    engine::RefPtr<RkBattleWorld> _world;
    engine::RefPtr<engine::ui::ScrollView> _mapView;
    int _frame = 0;
    int _savedMaxPeople = -1;
    bool _resultTaken = false;
};
