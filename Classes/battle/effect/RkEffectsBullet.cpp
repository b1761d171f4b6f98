/*
 * Moves bullets and rockets to their target point and applies their hits. A bullet is tested
 * against the world each frame and once more on landing; a rocket is tested on landing only. Both
 * rely on the finished flag, since a bullet can end in flight. The shooter must set the target
 * point before play(), which works out the flight from it.
 */
#include "Classes/battle/effect/RkEffectsBullet.h"

#include <string>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "engine/Actions.h"
#include "engine/Timeline.h"

RkEffectsBullet* RkEffectsBullet::create() {
    return engine::createWithInit<RkEffectsBullet>();
}

RkEffectsBullet::RkEffectsBullet() {
    setJsonName("LayerBullet.csb");
    blastRadius = kBlastRadius;
    spread = kSpread;
}

void RkEffectsBullet::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    registerEffect();
    setAnchorPoint(engine::Vec2(0.f, 0.5f));
}

float RkEffectsBullet::flightSeconds() const {
    // A distance of 500 gives 25 steps of 0.02 seconds, so 0.5 seconds.
    return position().distance(targetPoint) / 20.f * 0.02f;
}

void RkEffectsBullet::play() {
    RkEffectsBase::play();
    setVisible(true);
    setScaleX(2.f);
    setScaleY(1.5f);
    schedule(&RkEffectsBullet::onUpdate);
    runAction(
        engine::SequenceAction::create({engine::MoveAction::to(flightSeconds(), targetPoint),
                                        engine::CallbackAction::create([this]() { moveEnd(); })}));
}

void RkEffectsBullet::onUpdate(float /*dt*/) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (finished || !world) return;
    const int before = penetration;
    world->hitSoldier(this);
    // The world lowers the penetration for each member it hit.
    if (penetration == before) return;
    // Suppression is applied on each frame with a hit, and a bullet with penetration left flies
    // on.
    onSuppress();
    if (penetration <= 0) end();
}

void RkEffectsBullet::moveEnd() {
    if (finished) return;
    // This last test covers the landing point itself, which the frame updates may not have
    // reached.
    if (RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld()) world->hitSoldier(this);
    if (debrisSound) RkUtility::playEffect("debris" + std::to_string(RkUtility::random(1, 3)));
    onSuppress();
    end();
}

RkEffectsHJTBullet* RkEffectsHJTBullet::create() {
    return engine::createWithInit<RkEffectsHJTBullet>();
}

RkEffectsHJTBullet::RkEffectsHJTBullet() {
    setJsonName("LayerEffectExplode9.csb");
    antiVehicle = true;
}

RkEffectsHJTBullet::~RkEffectsHJTBullet() {
    stopLoop();
}

void RkEffectsHJTBullet::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkEffectsBullet::onAfterLoadJsonWithUI(root);
    auto* timeline = engine::Timeline::create(getJsonName().getString());
    // Kept in a counted pointer because play() starts the animation later; before loading it is
    // null and play() skips it.
    _timeline = engine::RefPtr<engine::Action>(timeline);
    root->runAction(timeline);
}

void RkEffectsHJTBullet::play() {
    // The bullet's own play() is passed over, so onUpdate() is not scheduled and the rocket hits
    // nobody on its way.
    RkEffectsBase::play();
    if (auto* timeline = static_cast<engine::Timeline*>(_timeline.get())) {
        timeline->play("play", true);
    }
    runAction(
        engine::SequenceAction::create({engine::MoveAction::to(flightSeconds(), targetPoint),
                                        engine::CallbackAction::create([this]() { moveEnd(); })}));
    RkUtility::playEffect("401");
    // A second play() would overwrite the id and leave the first loop running.
    stopLoop();
    _loopId = RkUtility::playEffect("101", true);
}

void RkEffectsHJTBullet::moveEnd() {
    if (finished) return;
    stopLoop();
    RkUtility::playEffect("401");
    if (RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld()) world->hitSoldier(this);
    // Must be set before end(), which plays the explosion of this kind.
    explosionKind = 10;
    end();
}

void RkEffectsHJTBullet::cleanup() {
    stopLoop();
    RkEffectsBullet::cleanup();
}

void RkEffectsHJTBullet::stopLoop() {
    // The id is -1 when no loop runs, so landing, cleanup() and the destructor can all call this
    // in turn.
    if (_loopId < 0) return;
    RkUtility::stopEffect(_loopId);
    _loopId = -1;
}
