/*
 * Appends each draw request to one list of shapes, in call order, without checking or drawing it.
 */
#include "engine/DrawNode.h"

namespace engine {

DrawNode* DrawNode::create() {
    return createWithInit<DrawNode>();
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4B& fill, float borderWidth,
                           const Color4B& border) {
    Shape s;
    s.kind = Shape::Kind::Polygon;
    s.points = points;
    s.fill = fill;
    s.border = border;
    s.width = borderWidth;
    _shapes.push_back(std::move(s));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color) {
    Shape s;
    s.kind = Shape::Kind::Segment;
    s.points = {from, to};
    // A segment's colour goes into border and its radius into width; fill stays transparent.
    s.border = color;
    s.width = radius;
    _shapes.push_back(std::move(s));
}

void DrawNode::drawDot(const Vec2& at, float radius, const Color4B& color) {
    Shape s;
    s.kind = Shape::Kind::Dot;
    s.points = {at};
    // A dot uses fill instead, so readers must check kind before reading colours or width.
    s.fill = color;
    s.width = radius;
    _shapes.push_back(std::move(s));
}

}  // namespace engine
