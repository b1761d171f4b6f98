/*
 * Turns a member's firing frame into a grenade or a burst. attack looks at the animation being
 * played: a throw makes one grenade from the squad's skill, anything else makes a burst, and then
 * the member kneels if cover stands before its target. The bullets of a burst are made hidden and
 * queued on the member, and no new burst starts until that queue is empty.
 */
#include <cmath>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/ai/RkBatAIBase.h"
#include "Classes/battle/effect/RkEffectsBullet.h"
#include "Classes/battle/effect/RkEffectsGrenade.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkSkillData.h"

namespace {
constexpr int kFortKind = 1000;
constexpr int kRocketKind = 3;
constexpr int kFortShots = 8;
constexpr int kGrenadeSkill = 2;
constexpr float kShotSpacing = 40.f;
constexpr float kNarrowSpacing = 20.f;
// 180 divided by pi.
constexpr float kRadToDeg = 57.29578f;

// The node's origin on the map (the member's outer node's parent).
engine::Vec2 mapPointOf(RkBattlePlayer* member, engine::Node* node) {
    engine::Node* outer = member->getOuterNode();
    engine::Node* map = outer ? outer->parent() : nullptr;
    // Without a map node the member's own position has to do as the starting point.
    if (!map) return member->getPosition();
    return map->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2()));
}
}  // namespace

void RkBatAIBase::attack(const engine::Vec2& point) {
    if (!_owner) return;
    // The burst may make the world mark members; this one stays alive.
    engine::RefPtr<RkBatAIBase> keep(this);
    RkSpritePlayer* sprite = _owner->getSpritePlayer();
    if (sprite && sprite->getCurrentType() == kAnimationThrow) {
        throwGrenade();
    } else if (_owner->getPendingBulletCount() == 0) {
        fireBurst(point);
    }
    // _owner is tested again because it may have been cleared during the burst.
    if (_owner && _owner->getTarget()) kneelIfCovered(_owner->getTarget());
}

void RkBatAIBase::kneelIfCovered(RkBattlePlayer* target) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkMapObstacleData* obstacles = world ? world->getObstacleData() : nullptr;
    RkBattleActionBase* action = _owner->getBattleAction();
    // Needs _owner and target set, as attack makes sure. A true answer from canStand is what
    // brings the member to its knees.
    if (action && obstacles && obstacles->canStand(_owner->getPosition(), target->getPosition())) {
        action->shifted(kPostureCrouching);
    }
}

void RkBatAIBase::throwGrenade() {
    RkBattleSoldier* s = squad();
    if (!s || isZero(s->throwPoint) || s->currSkillType != kGrenadeSkill) return;
    engine::Vec2 from = _owner->getPosition();
    if (engine::Node* release = _owner->findInChildByName("nodeBombRelease")) {
        from = from + release->position();
    }
    RkEffectsGrenade* grenade = RkEffectsGrenade::create();
    grenade->side = _owner->side;
    grenade->setPosition(from);
    grenade->startPoint = from;
    grenade->throwOffset = s->throwPoint - from;
    grenade->targetPoint = s->throwPoint;
    if (RkSkillLevelTemplate* row = s->currSkillRow) {
        grenade->spread = row->hit.get();
        grenade->attack = row->att.get();
        grenade->blastRadius = static_cast<float>(row->att_angle.get());
    }
    grenade->loadJsonWithUI();
    // Clearing the skill ends the throw: a further firing frame fails the check at the top and
    // makes no second grenade.
    s->currSkillType = 0;
    s->currSkillRow = nullptr;
    s->throwCount.add(1);
}

void RkBatAIBase::fireBurst(const engine::Vec2& point) {
    const int kind = _owner->getWeaponKind();
    RkArmamentBase* weapon = _owner->getWeapon();
    // A fort fires its fixed eight without needing a weapon; any other member without one gets 0
    // and fires nothing.
    const int shots = kind == kFortKind ? kFortShots : weapon ? weapon->ammos_num.get() : 0;
    if (shots <= 0) return;
    const engine::Vec2 position = _owner->getPosition();
    RkBattleSoldier* s = squad();
    RkBattlePlayer* target = _owner->getTarget();
    RkDataObjectAttBase* attributes = _owner->getAttributes();
    engine::Vec2 aim;
    float damageFactor = 1.f;
    // An aimed shot goes to the target's exact position with its own damage factor. Otherwise the
    // point is first drawn in to attack range and then scattered by getHit.
    if (target && s && s->aimedShot) {
        aim = target->getPosition();
        damageFactor = s->aimedShotFactor;
    } else {
        aim = point;
        const float range = static_cast<float>(_owner->getAttackRange());
        if (position.distance(aim) > range) aim = RkUtility::getAlertPoint(range, position, aim);
        aim = RkUtility::getRandomPoint(aim, static_cast<float>(attributes->getHit()));
    }
    engine::Node* muzzle = _owner->getMuzzle();
    if (!muzzle) return;
    const engine::Vec2 start = mapPointOf(_owner, muzzle);
    const engine::Vec2 line = aim - start;
    const float length = line.length();
    // Parallel shots stand apart across the line of fire.
    const engine::Vec2 across =
        length > 0.f ? engine::Vec2(-line.y / length, line.x / length) : engine::Vec2(1.f, 0.f);
    const float spacing = kind == 2 ? kNarrowSpacing : kShotSpacing;
    const bool oneAim = weapon && weapon->firing_mode.get() == 1;
    // A line along +y gives 0 and one along +x gives -90.
    const float rotation = std::atan2(line.y, line.x) * kRadToDeg - 90.f;
    for (int i = 0; i < shots; ++i) {
        // Five shots get k 0, 1, -1, 2, -2, so at a spacing of 40 they lie at 0, 40, -40, 80 and
        // -80. With the queueing below they stand in the queue from -80 to 80.
        const int k = i == 0 ? 0 : (i % 2 == 1 ? (i + 1) / 2 : -(i / 2));
        RkEffectsBullet* bullet =
            kind == kRocketKind ? RkEffectsHJTBullet::create() : RkEffectsBullet::create();
        if (kind > 400 && kind != kFortKind) bullet->antiVehicle = true;
        if (kind != kFortKind) bullet->setOwner(_owner);
        bullet->side = _owner->side;
        // Firing mode 1 sends the whole burst to one point.
        bullet->targetPoint = oneAim ? aim : aim + across * (spacing * static_cast<float>(k));
        bullet->attack = attributes->getAtt();
        bullet->suppress = attributes->suppress.get();
        bullet->startPoint = start;
        bullet->suppressTime = weapon ? weapon->suppress_time.get() : 0;
        bullet->damageFactor = damageFactor;
        bullet->setPosition(start);
        bullet->setRotation(rotation);
        bullet->loadJsonWithUI();
        bullet->setVisible(false);
        // Sweeps from one side to the other: odd shots behind, even ones
        // in front.
        _owner->addPendingBullet(bullet, i % 2 == 0);
    }
    // The event carries where the member stands, not where it aims, and lives on the stack, so a
    // listener must not keep the pointer.
    RkAutoDataEvent<engine::Vec2> heard(position);
    _owner->gunshotEvent.raiseEvent(&heard);
    if (weapon) weapon->playEffect();
}
