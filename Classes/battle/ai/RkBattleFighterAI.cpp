/*
 * Keeps a bomber's map position on its picture and sets off a blast when an opposing member comes
 * within range. getAction gets the position from planePosition, checks it against the last bomb
 * point and scans the players; hitHarm then gives everyone in the radius the same shot. bombPoint
 * is the memory between calls that keeps one pass from bombing on every frame.
 */
#include "Classes/battle/ai/RkBattleFighterAI.h"

#include <vector>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/effect/RkEffectsExplode.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "engine/Sprite.h"

RkBattleFighterAI* RkBattleFighterAI::create(RkBattlePlayer* plane, RkBattleFighter* row,
                                             const engine::Vec2& bombPoint) {
    auto* ai = engine::createWithInit<RkBattleFighterAI>();
    ai->fighterRow = row;
    ai->bombPoint.set(bombPoint);
    if (plane) plane->setBattleAI(ai);
    return ai;
}

// Falls back step by step: the plane's own position without an outer node, the outer node's
// without a picture. With the outer node at (100, 50) and a 40 by 20 picture at (10, 0), the
// result is (130, 60).
engine::Vec2 planePosition(RkBattlePlayer* plane) {
    if (!plane) return engine::Vec2();
    engine::Node* outer = plane->getOuterNode();
    if (!outer) return plane->getPosition();
    engine::Node* picture = plane->findInChildByName("imgFighter");
    if (!picture && plane->getSpritePlayer())
        picture = plane->getSpritePlayer()->getDisplaySprite();
    if (!picture) return outer->position();
    const engine::Size size = picture->contentSize();
    return outer->position() + picture->position() +
           engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

int RkBattleFighterAI::getAction(float /*dt*/) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!_owner || !world) return 0;
    const engine::Vec2 position = planePosition(_owner);
    _owner->setMapPosition(position);
    const float range = static_cast<float>(_owner->getAttackRange());
    const engine::Vec2 bomb = bombPoint.get();
    // A zero point means no bomb yet. With range 100 and a bomb at (300, 0), a plane at (380, 0)
    // holds back and one at (401, 0) may bomb again.
    if (!isZero(bomb) && bomb.distance(position) <= range) return 0;
    const int enemySide = opposingSide(_owner->side);
    for (RkBattlePlayer* other : world->getPlayers()) {
        if (other->side != enemySide || other->getPosition().distance(position) > range) continue;
        // The blast is centred on the plane, not on the member found, and reaches as far as the
        // search did.
        bombPoint.set(position);
        if (RkEffectsExplode* explosion = RkEffectsExplode::create("LayerEffectExplode2.csb")) {
            explosion->setPosition(position);
            explosion->loadJsonWithUI();
        }
        hitHarm(position, range);
        break;
    }
    return 0;
}

void RkBattleFighterAI::hitHarm(const engine::Vec2& point, float range) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world || !_owner) return;
    // Collected first: a shot may make the world mark a member.
    std::vector<engine::RefPtr<RkBattlePlayer>> hit;
    for (RkBattlePlayer* member : world->getPlayers()) {
        if ((member->side == kSideOwn || member->side == kSideEnemy) &&
            member->getPosition().distance(point) <= range) {
            hit.emplace_back(member);
        }
    }
    if (hit.empty()) return;
    // One object carries side, attack and radius for every hit, and this reference keeps it alive
    // through the loop.
    engine::RefPtr<RkEffectsBase> bomb(engine::createWithInit<RkEffectsBase>());
    bomb->side = _owner->side;
    bomb->attack = _owner->getAttributes()->getAtt();
    bomb->blastRadius = range;
    bomb->startPoint = point;
    bomb->setPosition(point);
    for (const auto& member : hit) member->getShot(bomb.get());
}
