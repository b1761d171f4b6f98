/*
 * Implements the larger Affine2D operations: building a rotation, chaining maps, undoing one and
 * bounding a mapped rectangle.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <limits>

namespace engine {

Affine2D Affine2D::rotationClockwise(float degrees) {
    const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(rad));
    const float sn = static_cast<float>(std::sin(rad));
    Affine2D t;
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    t.a = cs;
    t.b = -sn;
    t.c = sn;
    t.d = cs;
    return t;
}

// The offset of o passes through this map's linear part before tx and ty are added, so the order
// of the operands matters.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine2D Affine2D::inverse() const {
    const float det = determinant();
    Affine2D r;
    if (det == 0.f || !std::isfinite(det)) {
        // With zero factors alone every point would land on the offset; the NaN offset is what
        // makes the results NaN.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        r.a = r.b = r.c = r.d = 0.f;
        r.tx = r.ty = nan;
        return r;
    }
    const float inv = 1.f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the offset too: scale 2 with tx 10 gives scale 0.5 with tx -5, taking 14 back to 2.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect Affine2D::applyToRect(const Rect& rc) const {
    // After a turn any corner can be the outermost, so all four are mapped.
    const Vec2 p[4] = {apply({rc.minX(), rc.minY()}), apply({rc.maxX(), rc.minY()}),
                       apply({rc.minX(), rc.maxY()}), apply({rc.maxX(), rc.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
