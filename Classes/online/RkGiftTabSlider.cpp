/*
 * Swaps tab contents by running an eased move on the incoming node and a mirrored move-then-hide
 * on the outgoing one, then keeps the new node and index to pick the next change's direction.
 */
#include "Classes/online/RkGiftTabSlider.h"

#include "engine/Actions.h"
#include "engine/Node.h"

namespace {
engine::TimedAction* slideTo(float y) {
    return engine::EaseAction::exponentialOut(
        engine::MoveAction::to(RkGiftTabSlider::kSeconds, engine::Vec2(0, y)));
}
}  // namespace

void RkGiftTabSlider::show(engine::Node* content, int index) {
    if (!content || content == _current) return;
    // This content may still be sliding out; left running, that sequence would hide it again.
    content->stopAllActions();
    content->setVisible(true);
    if (!_current) {
        content->setPosition(0, 0);
    } else {
        const float height = _panel ? _panel->contentSize().height : 0.f;
        // A tab further on comes up from below; one before comes down.
        const float from = index > _index ? -height : height;
        content->setPosition(0, from);
        content->runAction(slideTo(0));
        _current->stopAllActions();
        _current->runAction(
            engine::SequenceAction::create({slideTo(-from), engine::VisibilityAction::hide()}));
    }
    _current = content;
    _index = index;
}
