#pragma once

#include "engine/Node.h"

#include <vector>

namespace engine {

// Shapes drawn in the node's space, kept as a list tests can read.
class DrawNode : public Node {
public:
    struct Shape {
        enum class Kind { Polygon, Segment, Dot };
        Kind kind = Kind::Polygon;
        std::vector<Vec2> points;
        Color4B fill{0, 0, 0, 0};
        Color4B border;
        float width = 1.f;
    };

    static DrawNode* create();

    // A closed outline (fill alpha 0) or a filled polygon.
    void drawPolygon(const std::vector<Vec2>& points, const Color4B& fill, float borderWidth,
                     const Color4B& border);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color);
    void drawDot(const Vec2& at, float radius, const Color4B& color);
    void clear() { _shapes.clear(); }
    const std::vector<Shape>& shapes() const { return _shapes; }

private:
    std::vector<Shape> _shapes;
};

}  // namespace engine
