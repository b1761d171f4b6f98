/*
 * Wraps a sprite in a node of the same size and keeps the sweep as a clamped percentage.
 */
#include "engine/RadialProgress.h"

#include "engine/Log.h"

namespace engine {

RadialProgress* RadialProgress::create(Sprite* sprite) {
    RadialProgress* p = createWithInit<RadialProgress>();
    if (!p) return nullptr;
    if (!sprite) {
        log("radial progress: made without a sprite");
        return p;
    }
    // The sprite must leave its old parent before addChild() gives it this one.
    if (sprite->parent()) sprite->removeFromParent(false);
    p->_sprite = RefPtr<Sprite>(sprite);
    p->setContentSize(sprite->contentSize());
    p->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(Vec2());
    p->addChild(sprite);
    return p;
}

void RadialProgress::setPercentage(float percent) {
    // NaN (a 0/0 from game data) reads as empty.
    _percent = !(percent > 0.f) ? 0.f : (percent > 100.f ? 100.f : percent);
}

}  // namespace engine
