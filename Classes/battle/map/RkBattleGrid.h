#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"

class RkBattlePlayer;

// A uniform grid over the battle map that answers "who stands near this
// point" without a walk over every member. Each member sits in the cell of
// its position; a query gathers the cells the circle touches and gives the
// members strictly inside the range in arrival order, so its answer is the
// one a walk over the arrival-ordered list would give.
class RkBattleGrid {
public:
    static constexpr float kDefaultCellSize = 128.f;

    explicit RkBattleGrid(float cellSize = kDefaultCellSize);

    // The playable area; members outside it go to the nearest edge cell.
    void reset(float width, float height);
    void clear();

    // A member joins with the next arrival number; moving it only touches
    // the grid when its cell changes.
    void add(RkBattlePlayer* member, const engine::Vec2& point);
    void move(RkBattlePlayer* member, const engine::Vec2& point);
    void remove(RkBattlePlayer* member);
    bool contains(RkBattlePlayer* member) const { return _entries.count(member) != 0; }
    int getArrival(RkBattlePlayer* member) const;
    int size() const { return static_cast<int>(_entries.size()); }

    // Members whose distance to point is below range, in arrival order.
    // out is cleared first; its storage is reused between calls.
    void query(const engine::Vec2& point, float range, std::vector<RkBattlePlayer*>& out) const;
    // The same, leaving out the members of one side: what a member's look
    // for foes needs, without sorting its whole crowd of friends. A
    // member's side is read when it joins the grid; sides never change on
    // the map.
    void queryOtherSides(const engine::Vec2& point, float range, int side,
                         std::vector<RkBattlePlayer*>& out) const;

private:
    struct Entry {
        int arrival = 0;
        int side = 0;
        int cell = 0;
    };
    // The point is kept beside the member so that a query reads its cells
    // alone.
    struct Slot {
        int arrival;
        int side;
        RkBattlePlayer* member;
        engine::Vec2 point;
    };

    int cellOf(const engine::Vec2& point) const;
    void insert(int cell, const Slot& slot);
    template <typename Keep>
    void collect(const engine::Vec2& point, float range, Keep keep,
                 std::vector<RkBattlePlayer*>& out) const;
    void erase(int cell, RkBattlePlayer* member);

    float _cellSize;
    int _columns = 1;
    int _rows = 1;
    int _nextArrival = 0;
    std::vector<std::vector<Slot>> _cells;
    std::unordered_map<RkBattlePlayer*, Entry> _entries;
    mutable std::vector<Slot> _scratch;
};
