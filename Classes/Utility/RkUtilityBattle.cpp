#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkBattleItem.h"

namespace {

// The two values of pi the battle's angles were tuned with: whole-degree
// angles and alert points use the finer one, directions the coarser one.
constexpr double kPiAngle = 3.1415927;
constexpr double kPiDirection = 3.14159;
// Farther than this from the origin no map point lies; such a point has no
// free point near it.
constexpr double kFarthestPoint = 1e9;

// Postures of the animation types 1 to 32.
constexpr int kPostures[33] = {0, 2, 2, 3, 1, 1, 1, 1, 1, 2, 1, 3, 1, 2, 3, 1, 0,
                               0, 0, 3, 3, 1, 1, 1, 2, 3, 3, 1, 1, 2, 3, 1, 2};

double directionDegrees(const engine::Vec2& a, const engine::Vec2& b) {
    return std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x) * 180.0 /
           kPiDirection;
}

// The points the battle holds as they stand (the formation points of the
// squads that have begun forming, then the world's occupied points), sorted
// into cells as wide as the distance they keep others off, so a scan that
// asks about many points looks at the few held near each instead of
// walking every squad for every point.
class HeldPoints {
public:
    explicit HeldPoints(const RkBattleWorldAccess& world) {
        for (const RkBattleSoldier* squad : world.getSoldiers()) {
            if (squad->formationBegun) hold(squad->occupyPoint);
        }
        for (const engine::Vec2& occupied : world.getOccupyPoints()) hold(occupied);
        std::sort(_cells.begin(), _cells.end(),
                  [](const Held& a, const Held& b) { return a.cell < b.cell; });
    }

    // Nothing held lies nearer than kReach to p.
    bool isFree(const engine::Vec2& p) const {
        for (const engine::Vec2& far : _far) {
            if (far.distance(p) < kReach) return false;
        }
        // A point beyond the cells' span has none of theirs in reach; a
        // point with no finite distance to anything is never kept off.
        if (!p.isFinite() || std::fabs(p.x) > kSpan + kWindow || std::fabs(p.y) > kSpan + kWindow)
            return true;
        // The window is a little wider than the reach, so no rounding of
        // the distance lets a held point outside it count.
        const long long x0 = cellOf(p.x - kWindow);
        const long long x1 = cellOf(p.x + kWindow);
        const long long y0 = cellOf(p.y - kWindow);
        const long long y1 = cellOf(p.y + kWindow);
        for (long long x = x0; x <= x1; ++x) {
            auto it = std::lower_bound(_cells.begin(), _cells.end(), key(x, y0),
                                       [](const Held& h, long long k) { return h.cell < k; });
            for (; it != _cells.end() && it->cell <= key(x, y1); ++it) {
                if (it->point.distance(p) < kReach) return false;
            }
        }
        return true;
    }

private:
    static constexpr float kReach = 100.f;
    static constexpr double kWindow = kReach + 1.0;
    // Cells cover coordinates up to this far from the origin; points held
    // beyond it are few (none on a map) and always walked.
    static constexpr double kSpan = kFarthestPoint;

    struct Held {
        long long cell;
        engine::Vec2 point;
    };

    static long long cellOf(double v) { return static_cast<long long>(std::floor(v / kReach)); }
    // Row-major over cells, so one column's cells from y0 to y1 are
    // consecutive in the sorted list.
    static long long key(long long x, long long y) { return x * kKeyStride + y; }
    static constexpr long long kKeyStride = 1LL << 32;

    void hold(const engine::Vec2& point) {
        // A point without a finite distance to any other keeps nothing off.
        if (!point.isFinite()) return;
        if (std::fabs(point.x) > kSpan || std::fabs(point.y) > kSpan) {
            _far.push_back(point);
            return;
        }
        _cells.push_back({key(cellOf(point.x), cellOf(point.y)), point});
    }

    std::vector<Held> _cells;
    std::vector<engine::Vec2> _far;
};

long long gridStart(long long start, long long lowest) {
    return start >= lowest ? start : start + (lowest - start + 9) / 10 * 10;
}

// The first point of growing squares round p (c = 10, 20, ...; x outer, y
// inner, from the low corner; only the level's playable area) that
// qualifies. Each square is the whole scan of its c, but a point already
// refused by a smaller square on the same grid is not asked again, which
// keeps the cost to the points of the area instead of their cube. The
// scan ends once a square covers the area.
template <class Qualifies>
engine::Vec2 scanFreePoint(const engine::Vec2& p, Qualifies qualifies) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    const RkBattleItem* level = world ? world->getBattleItem() : nullptr;
    if (!level || !p.isFinite()) return engine::Vec2();
    const double px = p.x;
    const double py = p.y;
    if (std::fabs(px) > kFarthestPoint || std::fabs(py) > kFarthestPoint) return engine::Vec2();
    const long long minX = level->off_x.get();
    const long long maxX = static_cast<long long>(level->map_width.get()) - level->off_x.get() - 1;
    const long long minY = level->off_y.get();
    const long long maxY = static_cast<long long>(level->map_height.get()) - level->off_y.get() - 1;
    if (maxX < minX || maxY < minY) return engine::Vec2();

    // Squares smaller than the gap to the area hold none of its points.
    const double gap = std::max({minX - px, px - maxX, minY - py, py - maxY, 0.0});
    long long c = std::max(10LL, static_cast<long long>(gap / 10) * 10);
    bool havePrevious = false;
    long long prevX0 = 0;
    long long prevY0 = 0;
    long long prevC = 0;
    for (;; c += 10) {
        const long long x0 = static_cast<long long>(std::trunc(px - c));
        const long long y0 = static_cast<long long>(std::trunc(py - c));
        const bool sameGrid = havePrevious && (x0 - prevX0) % 10 == 0 && (y0 - prevY0) % 10 == 0;
        const long long prevYLast =
            prevY0 + static_cast<long long>(std::floor((py + prevC - prevY0) / 10.0)) * 10;
        for (long long x = gridStart(x0, minX); x <= px + c && x <= maxX; x += 10) {
            const bool xSeen = sameGrid && x >= prevX0 && x <= px + prevC;
            for (long long y = gridStart(y0, minY); y <= py + c && y <= maxY; y += 10) {
                if (xSeen && y >= prevY0 && y <= py + prevC) {
                    y = prevYLast;
                    continue;
                }
                engine::Vec2 q(static_cast<float>(x), static_cast<float>(y));
                if (qualifies(q)) return q;
            }
        }
        if (px - c <= minX && px + c >= maxX && py - c <= minY && py + c >= maxY)
            return engine::Vec2();
        havePrevious = true;
        prevX0 = x0;
        prevY0 = y0;
        prevC = c;
    }
}

const RkMapObstacleData* currentObstacles() {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    return world ? world->getObstacleData() : nullptr;
}

}  // namespace

int RkUtility::getAngle(const engine::Vec2& a, const engine::Vec2& b) {
    double x = std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x) * 180.0 /
               kPiAngle;
    if (x < 0) x += 360.0;
    return static_cast<int>(x);
}

int RkUtility::getDirection(const engine::Vec2& a, const engine::Vec2& b) {
    double x = directionDegrees(a, b);
    if (x < 0) x += 360.0;
    int k = static_cast<int>(std::ceil(x / 22.5)) / 2;
    return k < 7 ? k + 2 : k - 6;
}

int RkUtility::getDirectionBy36(const engine::Vec2& a, const engine::Vec2& b) {
    double x = directionDegrees(a, b);
    if (x >= 45 && x < 90) {
        x += 2 * (10 - x / 10);
    } else if (x > 0 && x < 45) {
        x += 10 - x / 10;
    }
    if (x < 0) x += 360.0;
    int whole = static_cast<int>(std::trunc(x));
    int tens = static_cast<int>(std::trunc(x / 10));
    return (whole % 10 > 5 ? tens + 1 : tens) % 36;
}

engine::Vec2 RkUtility::getAlertPoint(const engine::Vec2& p, float r, float angle) {
    double radians = angle * kPiAngle / 180.0;
    return engine::Vec2(static_cast<float>(p.x + r * std::cos(radians)),
                        static_cast<float>(p.y + r * std::sin(radians)));
}

engine::Vec2 RkUtility::getAlertPoint(float r, const engine::Vec2& a, const engine::Vec2& b) {
    if (r > a.distance(b)) return b;
    return getAlertPoint(a, r, static_cast<float>(getAngle(a, b)));
}

engine::Vec2 RkUtility::getAlertPointByDirection(const engine::Vec2& p, float r, int direction) {
    return getAlertPoint(p, r, static_cast<float>(direction * 45 - 90));
}

bool RkUtility::inPointRange(const engine::Vec2& a, const engine::Vec2& b, float r) {
    return a.distance(b) < r;
}

bool RkUtility::shortDistance(const engine::Vec2& a, const engine::Vec2& b, int n) {
    return a.distance(b) < static_cast<float>(n);
}

engine::Vec2 RkUtility::getRandomPoint(const engine::Vec2& p, float n) {
    if (n < 0) n = 0;
    int x = random(static_cast<int>(std::trunc(p.x - n)), static_cast<int>(std::trunc(p.x + n)));
    int y = random(static_cast<int>(std::trunc(p.y - n)), static_cast<int>(std::trunc(p.y + n)));
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

bool RkUtility::canLookByAngle(const engine::Vec2& a, const engine::Vec2& b, float range, int lo,
                               int hi) {
    if (a.distance(b) > range) return false;
    int c = getAngle(a, b);
    if (lo < 0) return c < hi || c - 360 > lo;
    if (hi > 360) return c > lo || c + 360 < hi;
    return lo < c && c < hi;
}

bool RkUtility::canLook(const engine::Vec2& a, const engine::Vec2& b, float range, int d, int fov) {
    int centre = d * 45 - 90;
    return canLookByAngle(a, b, range, centre - fov / 2, centre + fov / 2);
}

bool RkUtility::canFixation(const engine::Vec2& p) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    return !world || HeldPoints(*world).isFree(p);
}

bool RkUtility::canMove(int colour, const engine::Vec2& p) {
    const RkMapObstacleData* obstacles = currentObstacles();
    return obstacles && obstacles->isObstacle(colour, p);
}

engine::Vec2 RkUtility::getNormalPoint(int colour, const engine::Vec2& p) {
    const RkMapObstacleData* obstacles = currentObstacles();
    // Without obstacle data no point is free.
    if (!obstacles) return engine::Vec2();
    if (obstacles->isObstacle(colour, p)) return p;
    return scanFreePoint(
        p, [obstacles, colour](const engine::Vec2& q) { return obstacles->isObstacle(colour, q); });
}

engine::Vec2 RkUtility::getNormalPointBySoldier(const engine::Vec2& p) {
    const RkMapObstacleData* obstacles = currentObstacles();
    if (!obstacles) return engine::Vec2();
    // Obstacle data comes from the live battle, and nothing moves while
    // the scan runs, so its held points are sorted once.
    const HeldPoints held(*RkBattleWorldAccess::getCurrWorld());
    auto qualifies = [obstacles, &held](const engine::Vec2& q) {
        return obstacles->isObstacle(kObstacleInfantry, q) && held.isFree(q);
    };
    if (qualifies(p)) return p;
    return scanFreePoint(p, qualifies);
}

bool RkUtility::canMove(int type) {
    return (type >= kAnimationWalk && type <= kAnimationCrawl) || type == kAnimationFireMoving;
}

bool RkUtility::canAttack(int type) {
    return (type >= kAnimationFireStanding && type <= kAnimationFireMoving) ||
           type == kAnimationThrow;
}

bool RkUtility::isDie(int type) {
    return (type >= kAnimationDie && type <= kAnimationDieOther) || type == kAnimationDieLying;
}

int RkUtility::getPosture(int type) {
    return type >= 1 && type <= 32 ? kPostures[type] : kPostureNone;
}

int RkUtility::getShifted(int from, int to) {
    if (getShifted(from) == 0 || getShifted(to) == 0) return 0;
    switch (from * 10 + to) {
        case 12:
            return kAnimationStandToCrouch;
        case 13:
            return kAnimationStandToLie;
        case 21:
            return kAnimationCrouchToStand;
        case 23:
            return kAnimationCrouchToLie;
        case 31:
            return kAnimationLieToStand;
        case 32:
            return kAnimationLieToCrouch;
        default:
            return 0;
    }
}

int RkUtility::getShifted(int posture) {
    switch (posture) {
        case kPostureStanding:
            return kAnimationStandIdle;
        case kPostureCrouching:
            return kAnimationCrouchIdle;
        case kPostureLying:
            return kAnimationLieIdle;
        default:
            return 0;
    }
}

int RkUtility::getShiftedByMove(int posture) {
    switch (posture) {
        case kPostureStanding:
            return kAnimationWalk;
        case kPostureCrouching:
            return kAnimationCrouchedWalk;
        case kPostureLying:
            return kAnimationCrawl;
        default:
            return 0;
    }
}
