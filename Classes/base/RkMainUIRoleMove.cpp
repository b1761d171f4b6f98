/*
 * Walks a sprite round a closed path, one leg at a time. move() starts the walk animation,
 * playAnimationEndEvent starts a timed move to the current target point, and moveEnd picks the
 * next point and starts over. The sprite's animation-started event also leads into
 * playAnimationEndEvent, so a leg can be restarted midway. Path and layout must be in place first,
 * as the walking methods return early without them.
 */
#include "Classes/base/RkMainUIRoleMove.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Text.h"

RkMainUIRoleMove* RkMainUIRoleMove::create() {
    return engine::createWithInit<RkMainUIRoleMove>();
}

RkMainUIRoleMove::RkMainUIRoleMove() {
    setJsonName(RkString("LayerUSADoughBoy.csb"));
}

RkMainUIRoleMove::~RkMainUIRoleMove() {
    if (_sprite) _sprite->getAnimationStartedEvent().releaseEvent(this);
}

void RkMainUIRoleMove::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    for (const char* name : {"icon_fear", "icon_def", "loadingBarHp"}) {
        if (engine::Node* node = findInChildByName(name)) node->setVisible(false);
    }
    if (auto* label = dynamic_cast<engine::ui::Text*>(findInChildByName("labRoleName")))
        label->setString("");
    _sprite = RkSpritePlayer::create();
    auto* display = dynamic_cast<engine::Sprite*>(findInChildByName("RoleSprite"));
    if (!display) engine::log("walker: no sprite \"RoleSprite\"");
    _sprite->setDisplaySprite(display);
    _sprite->getAnimationStartedEvent().addEvent(this, &RkMainUIRoleMove::playAnimationEndEvent);
    _sprite->setCamp(_camp);
    _sprite->setWeaponKind(_weaponKind);
    addChild(_sprite);
}

void RkMainUIRoleMove::setTargetIndex(int index) {
    const int count = static_cast<int>(_path.size());
    // The double remainder also wraps negative indexes, because % keeps the sign of its left
    // operand: with 4 points, -1 gives -1 + 4 = 3, and 5 gives 1.
    _targetIndex = count > 0 ? ((index % count) + count) % count : 0;
}

void RkMainUIRoleMove::move() {
    if (!_sprite || _path.empty()) return;
    direction.set(RkUtility::getDirection(position(), _path[_targetIndex]));
    _sprite->run(kWalk, direction.get());
    playAnimationEndEvent(nullptr);
}

void RkMainUIRoleMove::playAnimationEndEvent(engine::Ref* /*event*/) {
    if (!_sprite || _path.empty()) return;
    if (!RkUtility::canMove(_sprite->getCurrentType())) {
        move();
        return;
    }
    const engine::Vec2 target = _path[_targetIndex];
    direction.set(RkUtility::getDirection(position(), target));
    _sprite->run(direction.get());
    // A leg of length 0 takes no time and ends at the next frame.
    const float seconds = position().distance(target) / 10.f * kSecondsPerTen;
    // The previous leg may still be running when an animation start leads here. Without this stop,
    // two moves would pull the walker at once.
    stopMove();
    auto* leg =
        engine::SequenceAction::create({engine::MoveAction::to(seconds, target),
                                        engine::CallbackAction::create([this] { moveEnd(); })});
    // The reference keeps the action alive after it has finished, so stopMove() can still ask it
    // whether it has stopped.
    _moveAction = engine::RefPtr<engine::Action>(leg);
    runAction(leg);
}

void RkMainUIRoleMove::moveEnd() {
    if (!_sprite || _path.empty()) return;
    // The target advances only if the sprite is in a state that can move; otherwise the same point
    // is tried again. After the last point the index wraps: with 4 points, 3 becomes 0.
    if (RkUtility::canMove(_sprite->getCurrentType()))
        _targetIndex = (_targetIndex + 1) % static_cast<int>(_path.size());
    playAnimationEndEvent(nullptr);
}

void RkMainUIRoleMove::victory() {
    // The target index is left alone, so the next leg heads for the same point, timed by the
    // distance that remains.
    stopMove();
    _moveAction.reset();
    if (!_sprite) return;
    _sprite->run(kVictory, 8);
    // The walk waits behind the cheer: when it comes up the sprite raises
    // its start, and the walker heads on from where it stopped.
    _sprite->addAnimation(false, {kWalk});
}

void RkMainUIRoleMove::stopMove() {
    if (_moveAction && !_moveAction->isStopped()) stopAction(_moveAction.get());
}
