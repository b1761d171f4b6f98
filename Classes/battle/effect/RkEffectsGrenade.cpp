/*
 * Flies a grenade sprite along a curve and resolves the blast where it lands. The action started
 * in play calls moveEnd, which walks the members, shoots those close by and ends the effect. Side,
 * throw offset and blast radius must be set before play.
 */
#include "Classes/battle/effect/RkEffectsGrenade.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

namespace {
constexpr float kFlightSeconds = 0.5f;
constexpr float kArc = 30.f;
constexpr int kGrenadeExplosion = 3;
}  // namespace

RkEffectsGrenade* RkEffectsGrenade::create() {
    return engine::createWithInit<RkEffectsGrenade>();
}

RkEffectsGrenade::RkEffectsGrenade() {
    spread = 0;
    antiVehicle = true;
}

void RkEffectsGrenade::play() {
    _targetSide = opposingSide(side);
    RkEffectsBase::play();
    addChild(engine::Sprite::create("image/icon/icon_grenade.png"));
    // Both control points are raised by kArc: a throw of (100, 0) steers by (0, 30) and (100, 30)
    // and still lands on (100, 0).
    runAction(engine::SequenceAction::create(
        {engine::BezierMoveAction::by(kFlightSeconds, engine::Vec2(0.f, kArc),
                                      engine::Vec2(throwOffset.x, throwOffset.y + kArc),
                                      throwOffset),
         engine::CallbackAction::create([this]() { moveEnd(); })}));
}

void RkEffectsGrenade::moveEnd() {
    if (finished) return;
    // Held so that the effect outlives the shots and end, whatever they release.
    engine::RefPtr<RkEffectsGrenade> keep(this);
    _outerRing.clear();
    if (RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld()) {
        // Copied: a shot may make the world let a member go.
        const std::vector<RkBattlePlayer*> members = world->getPlayers();
        for (RkBattlePlayer* member : members) {
            if (member->side != _targetSide) continue;
            const float distance = member->getPosition().distance(position());
            // With a blast radius of 40, a member at 39 is shot, one at 40 or 79 is listed, and
            // one at 80 is left out.
            if (distance < blastRadius) {
                harmFactor = 1.f;
                member->getShot(this);
            } else if (distance < 2.f * blastRadius) {
                // The outer ring is listed; it takes no shot.
                harmFactor = 0.5f;
                _outerRing.push_back(member);
            }
        }
    }
    harmFactor = 1.f;
    explosionKind = kGrenadeExplosion;
    if (RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld())
        world->AddMapImage(2, position());
    end();
}
