/*
 * Loads a map's obstacle polygons from XML and answers whether a point is free, a line is blocked
 * or cover lies between two points. parse builds the groups, each of which copies its points into
 * a plain vertex list, and files them by colour. The queries pick one colour's list and ask its
 * polygons in turn. The colour lists only point at groups owned by _groups, so the two are always
 * emptied together.
 */
#include "Classes/battle/map/RkMapObstacleData.h"

#include <cstring>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/data/RkBattleItem.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Lets getGroups return a reference even for a colour that has no list.
const std::vector<RkMapObstacleGroup*> kNoGroups;

// The edge before vertex i starts at the vertex before it; the first
// vertex's edge starts at the last.
template <class Visit>
void forEachEdge(const std::vector<engine::Vec2>& v, Visit visit) {
    const size_t n = v.size();
    if (n == 0) return;
    // j trails i by one, so three vertices give the edges 2-0, 0-1 and 1-2. A visitor that returns
    // false ends the walk.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        if (!visit(v[j], v[i])) return;
    }
}

float pathLength(const std::vector<engine::Vec2>& v, const std::vector<size_t>& way) {
    float length = 0.f;
    for (size_t k = 1; k < way.size(); ++k) length += v[way[k - 1]].distance(v[way[k]]);
    return length;
}

}  // namespace

bool RkMapObstaclePoint::init() {
    x.bind(getXmlRoot(), "x");
    y.bind(getXmlRoot(), "y");
    // A copy taken at load time; later changes to x or y do not reach it.
    point = engine::Vec2(static_cast<float>(x.get()), static_cast<float>(y.get()));
    return true;
}

// The text must match exactly: a missing attribute, an unknown colour or one written with spaces
// counts as cover.
int RkMapObstacleGroup::colorCode(const char* text) {
    if (!text) return kObstacleCover;
    if (std::strcmp(text, "255,255,255") == 0) return kObstacleInfantry;
    if (std::strcmp(text, "255,0,0") == 0) return kObstacleVehicle;
    if (std::strcmp(text, "0,128,0") == 0) return kObstacleFire;
    if (std::strcmp(text, "255,255,128") == 0) return kObstacleDefence;
    return kObstacleCover;
}

bool RkMapObstacleGroup::init() {
    tinyxml2::XMLElement* element = getXmlRoot();
    color.set(colorCode(element ? element->Attribute("color") : nullptr));
    points.loadChilds(element);
    // Emptied first so that a second init does not double the polygon.
    _vertices.clear();
    _vertices.reserve(points.size());
    for (RkMapObstaclePoint* vertex : points.getRows()) _vertices.push_back(vertex->point);
    return true;
}

// True means the point is inside the polygon. Edges to the left of the point are counted, and an
// odd count is inside: in a square from 0 to 10, the point (5, 5) passes one edge and (15, 5)
// passes two. An edge spans the height without its lower end, so a vertex shared by two edges is
// not counted twice.
bool RkMapObstacleGroup::canMove(const engine::Vec2& point) const {
    if (_vertices.size() < 3) return false;
    bool inside = false;
    const float x = point.x;
    const float y = point.y;
    forEachEdge(_vertices, [&](const engine::Vec2& vj, const engine::Vec2& vi) {
        bool spans = (vi.y < y && y <= vj.y) || (vj.y < y && y <= vi.y);
        // The span test keeps vj.y - vi.y away from zero.
        if (spans && (x >= vi.x || x >= vj.x) &&
            vi.x + (y - vi.y) / (vj.y - vi.y) * (vj.x - vi.x) < x)
            inside = !inside;
        return true;
    });
    return inside;
}

// Solves a + t * r = p + u * s for each edge; the segments meet when t and u both lie in 0 to 1,
// ends included. From (0, 0) to (10, 0) against the edge (5, -5) to (5, 5), both are 0.5. A
// segment wholly inside the polygon meets no edge and gives false.
bool RkMapObstacleGroup::canCross(const engine::Vec2& a, const engine::Vec2& b) const {
    bool crosses = false;
    const engine::Vec2 r = b - a;
    forEachEdge(_vertices, [&](const engine::Vec2& p, const engine::Vec2& q) {
        const engine::Vec2 s = q - p;
        const float denominator = r.x * s.y - r.y * s.x;
        // Parallel or collinear segments, and zero-length ones, never cross.
        if (denominator == 0.f) return true;
        const engine::Vec2 d = p - a;
        const float t = (d.x * s.y - d.y * s.x) / denominator;
        const float u = (d.x * r.y - d.y * r.x) / denominator;
        if (t >= 0.f && t <= 1.f && u >= 0.f && u <= 1.f) crosses = true;
        return !crosses;
    });
    return crosses;
}

// Only vertices are measured, so a circle that reaches just the middle of an edge gives false.
bool RkMapObstacleGroup::isIntersect(const engine::Vec2& point, float r) const {
    for (const engine::Vec2& v : _vertices) {
        if (v.distance(point) <= r) return true;
    }
    return false;
}

// The lower index wins a tie. An empty polygon also gives 0, so callers check for vertices before
// using the index.
size_t RkMapObstacleGroup::nearestIndex(const engine::Vec2& point) const {
    size_t best = 0;
    float bestDistance = _vertices.empty() ? 0.f : _vertices[0].distance(point);
    for (size_t i = 1; i < _vertices.size(); ++i) {
        float distance = _vertices[i].distance(point);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// *out is read as well as written: the search starts at the vertex nearest to it and goes on in
// list order to the first one at least 10 away.
void RkMapObstacleGroup::getNextPoint(const engine::Vec2& /*point*/, engine::Vec2* out) const {
    if (!out || _vertices.empty()) return;
    const size_t n = _vertices.size();
    const size_t start = nearestIndex(*out);
    size_t index = start;
    // One full turn at most: when every vertex lies within 10 of *out the
    // nearest one is taken.
    for (size_t turns = 1; _vertices[index].distance(*out) < 10.f; ++turns) {
        if (turns == n) {
            index = start;
            break;
        }
        index = (index + 1) % n;
    }
    *out = _vertices[index];
}

// Appends the shorter way along the outline between the vertices nearest to the two points,
// ordered from `to` back to `from`. The list is not cleared here.
void RkMapObstacleGroup::getNextPoint(const engine::Vec2& from, const engine::Vec2& to,
                                      std::vector<engine::Vec2>* list) const {
    if (!list || _vertices.empty()) return;
    const size_t n = _vertices.size();
    const size_t t = nearestIndex(to);
    const size_t f = nearestIndex(from);
    const size_t lo = t < f ? t : f;
    const size_t hi = t < f ? f : t;
    std::vector<size_t> inner;
    // With six vertices and the nearest ones at 1 and 4, inner is 1, 2, 3, 4 and outer is 1, 0, 5,
    // 4. On equal length inner is taken.
    for (size_t i = lo; i <= hi; ++i) inner.push_back(i);
    std::vector<size_t> outer;
    for (size_t i = lo + 1; i-- > 0;) outer.push_back(i);
    // The test i > lo ends the loop when hi is 0, where an unsigned i would never fall below hi.
    for (size_t i = n - 1; i >= hi && i > lo; --i) outer.push_back(i);
    const std::vector<size_t>& way =
        pathLength(_vertices, outer) < pathLength(_vertices, inner) ? outer : inner;
    // Both ways start at lo; they are given from the vertex nearest to `to`.
    if (lo == t) {
        for (size_t i : way) list->push_back(_vertices[i]);
    } else {
        for (auto i = way.rbegin(); i != way.rend(); ++i) list->push_back(_vertices[*i]);
    }
}

RkMapObstacleData* RkMapObstacleData::create() {
    return engine::autoreleased(new RkMapObstacleData());
}

bool RkMapObstacleData::loadMap(const RkBattleItem* level) {
    // No level goes on as an empty name, which unloads the current map.
    if (!level) return loadMap(std::string());
    std::string name = level->getMapName();
    if (name.empty()) engine::log("obstacle map name refused: %s", level->img.getCString());
    return loadMap(name);
}

bool RkMapObstacleData::loadMap(const std::string& mapName) {
    if (mapName.empty()) {
        clear();
        return false;
    }
    const std::string path = "mapXml/" + mapName + ".xml";
    setFilePath(RkString(path));
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(path);
    return parse(text.data(), text.size(), path);
}

bool RkMapObstacleData::loadFromBytes(const uint8_t* data, size_t size) {
    // Null data counts as size 0, so parse refuses it, and the map loaded before is dropped all
    // the same.
    return parse(reinterpret_cast<const char*>(data), data ? size : 0, "obstacle bytes");
}

// Goes from user to owner: the colour lists point into the groups, and the root points into the
// document, so each is let go before what it refers to.
void RkMapObstacleData::clear() {
    for (auto& list : _byColour) list.clear();
    _groups.clear();
    setXmlRoot(nullptr);
    _document.reset();
}

bool RkMapObstacleData::parse(const char* text, size_t size, const std::string& label) {
    // Done before parsing, so a failed load leaves no obstacles: canMove and canAtt then give true
    // and canStand gives false.
    clear();
    _document = std::make_unique<tinyxml2::XMLDocument>();
    bool parsed = size > 0 && _document->Parse(text, size) == tinyxml2::XML_SUCCESS;
    if (!parsed) {
        engine::log("file load error! %s ", label.c_str());
        return false;
    }
    setXmlRoot(_document->FirstChildElement());
    _groups.loadChilds(getXmlRoot());
    for (RkMapObstacleGroup* group : _groups.getRows())
        _byColour[group->color.get()].push_back(group);
    return true;
}

const std::vector<RkMapObstacleGroup*>& RkMapObstacleData::getGroups(int colour) const {
    // The bounds guard the array index; they rely on infantry being the lowest colour code and
    // defence the highest.
    if (colour < kObstacleInfantry || colour > kObstacleDefence) return kNoGroups;
    return _byColour[colour];
}

// False when a polygon of the colour holds the point. The first such polygon then moves *out to
// one of its vertices, so the caller puts the point to start from in *out beforehand.
bool RkMapObstacleData::canMove(int colour, const engine::Vec2& point, engine::Vec2* out) const {
    for (RkMapObstacleGroup* group : getGroups(colour)) {
        if (group->canMove(point)) {
            group->getNextPoint(point, out);
            return false;
        }
    }
    return true;
}

bool RkMapObstacleData::canMove(int colour, const engine::Vec2& from, const engine::Vec2& to,
                                std::vector<engine::Vec2>* list) const {
    // Any colour but these three is checked against the cover polygons.
    bool ownList =
        colour == kObstacleInfantry || colour == kObstacleVehicle || colour == kObstacleFire;
    for (RkMapObstacleGroup* group : getGroups(ownList ? colour : kObstacleCover)) {
        // Only `from` is tested for being inside; `to` just decides which way round is listed.
        // RkFindPath passes the next step as `from`, so a detour is planned when that step would
        // enter a polygon.
        if (group->canMove(from)) {
            group->getNextPoint(from, to, list);
            return false;
        }
    }
    return true;
}

// A shot is stopped by any fire polygon whose outline the line from a to b touches.
bool RkMapObstacleData::canAtt(const engine::Vec2& a, const engine::Vec2& b) const {
    for (RkMapObstacleGroup* group : getGroups(kObstacleFire)) {
        if (group->canCross(a, b)) return false;
    }
    return true;
}

// The opposite sense to canAtt: true when a cover outline lies between the two points.
bool RkMapObstacleData::canStand(const engine::Vec2& a, const engine::Vec2& b) const {
    for (RkMapObstacleGroup* group : getGroups(kObstacleCover)) {
        if (group->canCross(a, b)) return true;
    }
    return false;
}

bool RkMapObstacleData::isObstacle(int colour, const engine::Vec2& point) const {
    engine::Vec2 out;
    // True means no polygon of the colour holds the point; the way out is computed but dropped.
    return canMove(colour, point, &out);
}

// True when no vertex of the colour lies within r, the reverse of the group's method of the same
// name.
bool RkMapObstacleData::isIntersect(const engine::Vec2& point, float r, int colour) const {
    for (RkMapObstacleGroup* group : getGroups(colour)) {
        if (group->isIntersect(point, r)) return false;
    }
    return true;
}

// Looks for an infantry polygon vertex near a, on its side of the way to b. Without any vertices
// the result is a default point.
engine::Vec2 RkMapObstacleData::getConcealPoint(const engine::Vec2& a,
                                                const engine::Vec2& b) const {
    bool found = false;
    engine::Vec2 kept;
    float keptDistance = 0.f;
    const float ab = a.distance(b);
    for (RkMapObstacleGroup* group : getGroups(kObstacleInfantry)) {
        for (const engine::Vec2& v : group->getVertices()) {
            const float av = a.distance(v);
            const float bv = b.distance(v);
            // The first vertex is kept untested as a fallback. A later one replaces it only if it
            // is nearer to a than the kept one, nearer to a than to b, closer to b than a is, and
            // within half of ab. With a at (0, 0) and b at (100, 0), the vertex (40, 10) has av
            // 41.2 and bv 60.8 and passes if the kept one is farther off.
            if (!found || (av < keptDistance && av < bv && bv < ab && av < ab / 2.f)) {
                found = true;
                kept = v;
                keptDistance = av;
            }
        }
    }
    return kept;
}
