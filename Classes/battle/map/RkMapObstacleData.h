#pragma once

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "engine/Geometry.h"

class RkBattleItem;

// One vertex of an obstacle polygon (map units, y upward).
class RkMapObstaclePoint : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> x;
    RkDataPropertyTemplate<int> y;
    // The same pair, read once: the battle asks for it every step.
    engine::Vec2 point;
};

// One coloured polygon of the map.
class RkMapObstacleGroup : public RkDataObjectBase {
public:
    bool init() override;

    // The colour code of a "color" text, compared exactly.
    static int colorCode(const char* text);

    // Inside the polygon by the crossing rule: points on the top and right
    // edges of a square count as inside, on the bottom and left as outside.
    // Fewer than three vertices contain nothing.
    bool canMove(const engine::Vec2& point) const;
    // The segment a-b meets an edge (parallel edges never do).
    bool canCross(const engine::Vec2& a, const engine::Vec2& b) const;
    // Some vertex lies within r of the point.
    bool isIntersect(const engine::Vec2& point, float r) const;
    // The vertex nearest to *out, passed on to the next vertex in order
    // while it lies closer than 10 to *out; at most one full turn round the
    // polygon. *out stays as it was for a polygon without vertices.
    void getNextPoint(const engine::Vec2& point, engine::Vec2* out) const;
    // The shorter way round from near `from` to near `to` (a tie takes the
    // way that does not pass the first vertex), appended to list so that it
    // runs from the vertex nearest to `to` toward the one nearest to `from`.
    void getNextPoint(const engine::Vec2& from, const engine::Vec2& to,
                      std::vector<engine::Vec2>* list) const;

    const std::vector<engine::Vec2>& getVertices() const { return _vertices; }

    RkDataPropertyDefaultTemplate<int> color;
    RkVectorDataTemplate<RkMapObstaclePoint> points;

private:
    size_t nearestIndex(const engine::Vec2& point) const;
    std::vector<engine::Vec2> _vertices;
};

// The obstacle polygons of one battle map ("mapXml/<map>.xml"): every
// polygon in file order and one list per colour code. A missing or damaged
// file, or a refused map name, leaves it without polygons: every point is
// then free.
class RkMapObstacleData : public RkDataBase {
public:
    static RkMapObstacleData* create();

    // The file of the level's map; a level whose map name is refused loads
    // nothing (logged).
    bool loadMap(const RkBattleItem* level);
    bool loadMap(const std::string& mapName);
    // Reads an obstacle file from its bytes; false (logged) when they do not
    // parse. Earlier polygons go.
    bool loadFromBytes(const uint8_t* data, size_t size);

    // Free of the colour's polygons (codes 1 to 5; any other code has none).
    // Otherwise false, and the first polygon holding the point writes the
    // vertex to head for into *out.
    bool canMove(int colour, const engine::Vec2& point, engine::Vec2* out) const;
    // `from` lies in no polygon of the list (codes 1, 2 and 3 choose their
    // list, any other code the cover list); otherwise false and the first
    // polygon holding it fills list with the way round it toward `to`.
    bool canMove(int colour, const engine::Vec2& from, const engine::Vec2& to,
                 std::vector<engine::Vec2>* list) const;
    // Nothing that blocks fire lies across a-b.
    bool canAtt(const engine::Vec2& a, const engine::Vec2& b) const;
    // Cover lies across a-b.
    bool canStand(const engine::Vec2& a, const engine::Vec2& b) const;
    // The point is free of the colour.
    bool isObstacle(int colour, const engine::Vec2& point) const;
    // No polygon of the colour has a vertex within r of the point.
    bool isIntersect(const engine::Vec2& point, float r, int colour) const;
    // Among the vertices of the infantry polygons, the one nearest to a that
    // is nearer to a than to b and within half the way from a to b (the
    // first vertex when none is); the zero point without vertices.
    engine::Vec2 getConcealPoint(const engine::Vec2& a, const engine::Vec2& b) const;

    const std::vector<RkMapObstacleGroup*>& getGroups() const { return _groups.getRows(); }
    // The polygons of a colour code 1 to 5; empty for any other code.
    const std::vector<RkMapObstacleGroup*>& getGroups(int colour) const;

private:
    RkMapObstacleData() = default;
    void clear();
    bool parse(const char* text, size_t size, const std::string& label);

    std::unique_ptr<tinyxml2::XMLDocument> _document;
    RkVectorDataTemplate<RkMapObstacleGroup> _groups;
    std::vector<RkMapObstacleGroup*> _byColour[6];
};
