#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

// A sprite revealed by a sweep around its centre, from 0 to 100 percent.
// Headless, the sweep is the percentage; the node takes the wrapped
// sprite's content size, and the sprite is kept as its child so that it
// shares the node's transform and opacity.
class RadialProgress : public Node {
public:
    static RadialProgress* create(Sprite* sprite);

    Sprite* sprite() const { return _sprite.get(); }
    // Clamped to [0, 100].
    void setPercentage(float percent);
    float percentage() const { return _percent; }
    // Clockwise by default; reversed sweeps counter-clockwise.
    void setReverseDirection(bool reversed) { _reversed = reversed; }
    bool isReverseDirection() const { return _reversed; }

private:
    RefPtr<Sprite> _sprite;  // also a child
    float _percent = 0.f;
    bool _reversed = false;
};

}  // namespace engine
