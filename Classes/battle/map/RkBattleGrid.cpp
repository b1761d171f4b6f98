/*
 * Sorts members into square cells so that a range query reads only the cells around its point.
 * Each member is held twice: _entries knows its cell, and that cell's slot carries the point that
 * queries measure. add, move and remove must keep the two in step. reset sizes the grid and
 * empties it, so members have to be added after it.
 */
#include "Classes/battle/map/RkBattleGrid.h"

#include <algorithm>
#include <cmath>

#include "Classes/battle/unit/RkBattlePlayer.h"

// A cell size of 1 or less, or NaN, becomes 1, which keeps the divisions valid. One cell exists
// from the start, so the grid works before reset.
RkBattleGrid::RkBattleGrid(float cellSize) : _cellSize(cellSize > 1.f ? cellSize : 1.f) {
    _cells.resize(1);
}

void RkBattleGrid::reset(float width, float height) {
    // Rounded up so that the last part of the map has a cell: a width of 1000 with cells of 128
    // gives 8 columns.
    _columns = std::max(1, static_cast<int>(std::ceil(std::max(width, 1.f) / _cellSize)));
    _rows = std::max(1, static_cast<int>(std::ceil(std::max(height, 1.f) / _cellSize)));
    clear();
}

void RkBattleGrid::clear() {
    _cells.assign(static_cast<size_t>(_columns * _rows), {});
    _entries.clear();
    _nextArrival = 0;
}

int RkBattleGrid::cellOf(const engine::Vec2& point) const {
    const auto clampIndex = [this](float v, int count) {
        if (!(v >= 0.f)) return 0;  // negative and NaN go to the first cell
        return std::min(count - 1, static_cast<int>(v / _cellSize));
    };
    // Cells are stored row by row: with 8 columns of 128, the point (300, 200) is in column 2 of
    // row 1, cell 10.
    return clampIndex(point.y, _rows) * _columns + clampIndex(point.x, _columns);
}

void RkBattleGrid::insert(int cell, const Slot& slot) {
    std::vector<Slot>& slots = _cells[static_cast<size_t>(cell)];
    // Kept in arrival order so that a query only merges sorted runs.
    auto at = std::lower_bound(slots.begin(), slots.end(), slot.arrival,
                               [](const Slot& s, int a) { return s.arrival < a; });
    slots.insert(at, slot);
}

void RkBattleGrid::erase(int cell, RkBattlePlayer* member) {
    std::vector<Slot>& slots = _cells[static_cast<size_t>(cell)];
    auto at = std::find_if(slots.begin(), slots.end(),
                           [member](const Slot& s) { return s.member == member; });
    if (at != slots.end()) slots.erase(at);
}

void RkBattleGrid::add(RkBattlePlayer* member, const engine::Vec2& point) {
    // Adding a member twice keeps its first arrival number and point.
    if (!member || contains(member)) return;
    Entry entry{_nextArrival++, member->side, cellOf(point)};
    insert(entry.cell, Slot{entry.arrival, entry.side, member, point});
    _entries.emplace(member, entry);
}

void RkBattleGrid::move(RkBattlePlayer* member, const engine::Vec2& point) {
    auto found = _entries.find(member);
    if (found == _entries.end()) return;
    Entry& entry = found->second;
    const int cell = cellOf(point);
    if (cell == entry.cell) {
        // The stored point must follow even within a cell, because queries measure from it and not
        // from the member.
        for (Slot& slot : _cells[static_cast<size_t>(cell)]) {
            if (slot.member == member) slot.point = point;
        }
        return;
    }
    // Erased while entry.cell still names the old cell. The arrival number goes along, so a move
    // does not change the member's place in query results.
    erase(entry.cell, member);
    insert(cell, Slot{entry.arrival, entry.side, member, point});
    entry.cell = cell;
}

void RkBattleGrid::remove(RkBattlePlayer* member) {
    auto found = _entries.find(member);
    if (found == _entries.end()) return;
    erase(found->second.cell, member);
    // The number is not given out again before clear; a member added again joins at the back.
    _entries.erase(found);
}

int RkBattleGrid::getArrival(RkBattlePlayer* member) const {
    auto found = _entries.find(member);
    // Numbers start at 0, so -1 can only mean an unknown member.
    return found == _entries.end() ? -1 : found->second.arrival;
}

void RkBattleGrid::query(const engine::Vec2& point, float range,
                         std::vector<RkBattlePlayer*>& out) const {
    collect(
        point, range, [](const Slot&) { return true; }, out);
}

void RkBattleGrid::queryOtherSides(const engine::Vec2& point, float range, int side,
                                   std::vector<RkBattlePlayer*>& out) const {
    collect(
        point, range, [side](const Slot& slot) { return slot.side != side; }, out);
}

template <typename Keep>
void RkBattleGrid::collect(const engine::Vec2& point, float range, Keep keep,
                           std::vector<RkBattlePlayer*>& out) const {
    out.clear();
    // Written as a negation so that a NaN range also gives an empty answer.
    if (!(range > 0.f) || _entries.empty()) return;
    const auto index = [this](float v, int count) {
        if (!(v >= 0.f)) return 0;
        return std::min(count - 1, static_cast<int>(v / _cellSize));
    };
    // Clamped as in cellOf, so members beyond the map are found in the edge cells. For x 300,
    // range 100 and cells of 128, columns 1 to 3 are read.
    const int x0 = index(point.x - range, _columns);
    const int x1 = index(point.x + range, _columns);
    const int y0 = index(point.y - range, _rows);
    const int y1 = index(point.y + range, _rows);
    // The scratch list is shared by all queries of this grid, so two of them must not run at the
    // same time.
    _scratch.clear();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            for (const Slot& slot : _cells[static_cast<size_t>(y * _columns + x)]) {
                // The same test as RkUtility::inPointRange, so the answer
                // equals a walk's to the last bit.
                if (keep(slot) && slot.point.distance(point) < range) _scratch.push_back(slot);
            }
        }
    }
    std::sort(_scratch.begin(), _scratch.end(),
              [](const Slot& a, const Slot& b) { return a.arrival < b.arrival; });
    for (const Slot& slot : _scratch) out.push_back(slot.member);
}
