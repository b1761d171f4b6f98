/*
 * Turns and animates a vehicle made of two sprites, hull and turret, with a single frame shown for
 * each direction. The turret's loop is the clock: every 0.05 s it ends in runEnd(), which advances
 * both directions, redraws through play() and takes the next queued type. Without a turret sprite
 * and a loaded row there is no turning or queue work. A shot begins in runEnd() and is timed and
 * ended by updateShot().
 */
#include "Classes/battle/sprite/RkSpriteTank.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkAnimationData.h"
#include "engine/Actions.h"
#include "engine/FrameAnimation.h"
#include "engine/FrameCache.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

RkSpriteTank* RkSpriteTank::create() {
    return engine::createWithInit<RkSpriteTank>();
}

RkSpriteTank::~RkSpriteTank() {
    // The turret's loop calls runEnd() on this object, so it must stop first; the base destructor
    // stops the hull's loop.
    if (_turret) _turret->stopActionByTag(kTurretTag);
}

bool RkSpriteTank::init() {
    if (!RkSpritePlayer::init()) return false;
    schedule(&RkSpriteTank::updateShot, 0.1f);
    _nextDirection = _direction;
    return true;
}

void RkSpriteTank::setTurretSprite(engine::Sprite* sprite) {
    if (_turret && _turret.get() != sprite) _turret->stopActionByTag(kTurretTag);
    _turret = engine::RefPtr<engine::Sprite>(sprite);
}

void RkSpriteTank::run(int direction) {
    _nextDirection = direction;
}

void RkSpriteTank::addAnimation(bool /*toCurrent*/, const std::vector<int>& list) {
    _current = list;
}

void RkSpriteTank::loadImg() {
    RkAnimationItem* row = RkAnimationData::getRkAnimationData()->getTankAnimation(_weaponKind);
    _rowMissing = row == nullptr;
    if (!row) {
        engine::log("no tank animation for weapon %d", _weaponKind);
        return;
    }
    _row = row;
    addAtlas(row->getFileName(_weaponKind));
}

engine::ForeverAction* RkSpriteTank::getEffectRepeate(int direction, int part) {
    if (!_row) return nullptr;
    std::vector<engine::SpriteFrame*> frames;
    if (engine::SpriteFrame* frame = engine::FrameCache::getInstance().getSpriteFrameByName(
            _row->getFrameName(part, direction)))
        frames.push_back(frame);
    auto* animation =
        engine::FrameAnimationAction::create(engine::FrameAnimation::create(frames, kStepSeconds));
    // Only the turret's loop calls runEnd(); if the hull's did too, each tick would turn and
    // dequeue twice.
    if (part != 1) return engine::ForeverAction::create(animation);
    return engine::ForeverAction::create(engine::SequenceAction::create(
        {animation, engine::CallbackAction::create([this] { runEnd(); })}));
}

void RkSpriteTank::play() {
    if (_rowMissing) return;
    if (_display) _display->stopActionByTag(kLoopTag);
    if (_turret) _turret->stopActionByTag(kTurretTag);
    if (_display) {
        if (engine::ForeverAction* hull = getEffectRepeate(_direction, 2)) {
            hull->setTag(kLoopTag);
            _display->runAction(hull);
        }
    }
    if (_turret) {
        if (engine::ForeverAction* turret = getEffectRepeate(_turretDirection, 1)) {
            turret->setTag(kTurretTag);
            _turret->runAction(turret);
        }
    }
}

int RkSpriteTank::turnStep(int current, int target) {
    const int ahead = target - current;
    // Takes the shorter way round: from 35 to 2, current - target is 33, more than 18, so +1 leads
    // through 0. Callers first check that the two differ, since equal values would give -1.
    return (ahead >= 1 && ahead <= 18) || current - target > 18 ? 1 : -1;
}

int RkSpriteTank::wrap(int direction) {
    while (direction <= 0) direction += 36;
    return direction % 36;
}

void RkSpriteTank::runEnd() {
    const int type = _currentType.get();
    if (RkUtility::isDie(type)) _deathEndEvent.raiseEvent(nullptr);
    if (RkUtility::canAttack(type) && _shot == 0) {
        _shot = 1;
        _shotTimer = kShotSeconds;
        _firing = true;
        _firingEvent.raiseEvent(this);
    }
    bool reached = false;
    if (_nextDirection != _direction) {
        const int step = turnStep(_direction, _nextDirection);
        _direction = wrap(_direction + step);
        // The hull carries the turret and its target along: hull 5, turret 5 and turret target 10
        // become 6, 6 and 11 on a step of +1, and the turret's own step below then makes it 7.
        _turretDirection = wrap(_turretDirection + step);
        _turretTarget = wrap(_turretTarget + step);
        _nextDirection = wrap(_nextDirection);
        reached = _direction == _nextDirection;
    }
    if (_turretTarget != _turretDirection)
        _turretDirection = wrap(_turretDirection + turnStep(_turretDirection, _turretTarget));
    play();
    // Queued types wait until the hull has reached its target direction.
    if (!_current.empty() && _direction == _nextDirection) {
        _nextType = _current.front();
        _current.erase(_current.begin());
        _nextDirection = _direction;
    }
    if (_nextType != -1) {
        const int next = _nextType;
        if (next != _currentType.get()) setCurrentType(next);
        raiseStarted(next);
        _nextType = -1;
    }
    // Raised although the type may be unchanged: a member that waited for the turn starts driving
    // on this event.
    if (reached) raiseStarted(_currentType.get());
}

void RkSpriteTank::updateShot(float dt) {
    if (_shot == 0) return;
    if (_shotTimer > 0.f) _shotTimer -= dt;
    if (_shotTimer <= 0.f) {
        _shot = 0;
        _firing = false;
        _firingEvent.raiseEvent(this);
    }
}
