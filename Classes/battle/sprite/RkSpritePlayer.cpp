#include "Classes/battle/sprite/RkSpritePlayer.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkAnimationData.h"
#include "engine/Actions.h"
#include "engine/FrameAnimation.h"
#include "engine/FrameCache.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

RkSpritePlayer* RkSpritePlayer::create() {
    return engine::createWithInit<RkSpritePlayer>();
}

RkSpritePlayer::~RkSpritePlayer() {
    // The loop calls back into this object, so it may not outlive it.
    if (_display) _display->stopActionByTag(kLoopTag);
}

void RkSpritePlayer::setDisplaySprite(engine::Sprite* sprite) {
    if (_display && _display.get() != sprite) _display->stopActionByTag(kLoopTag);
    _display = engine::RefPtr<engine::Sprite>(sprite);
}

void RkSpritePlayer::setCurrentPosture(int posture) {
    if (!_locked) _currentPosture = posture;
}

void RkSpritePlayer::setTargetPosture(int posture) {
    if (!_locked) _targetPosture = posture;
}

void RkSpritePlayer::run(int type, int direction) {
    if (type != _currentType.get()) {
        _frameOffset = 0;
        _continue = false;
        // A new animation starts with no shot under way.
        setFiring(false);
        _startRaised = false;
        _endRaised = false;
    } else {
        _continue = true;
    }
    _currentType.set(type);
    _direction = direction;
    loadImg();
    play();
}

void RkSpritePlayer::run(int direction) {
    _direction = direction;
    _continue = true;
    loadImg();
    play();
}

void RkSpritePlayer::addAnimation(bool toCurrent, const std::vector<int>& list) {
    if (_locked || list.empty()) return;
    if (!toCurrent) {
        _pending = list;
    } else if (_current.empty() || RkUtility::isDie(list.front())) {
        _current.insert(_current.end(), list.begin(), list.end());
    }
}

void RkSpritePlayer::addAnimation(int type) {
    if (!_locked) _pending.push_back(type);
}

void RkSpritePlayer::appendCurrent(int type) {
    if (!_locked) _current.push_back(type);
}

void RkSpritePlayer::clear() {
    if (!_locked) _current.clear();
}

// Firing follows the whole loop. A position counts from the loop's first
// frame even when a turn rebuilt the list part-way through (the frames the
// rebuilt list skips are added back), and each of the two firing frames is
// raised at most once per loop. So a turn after the fire-start frame fires
// no second burst, and a fire-end frame past the rebuilt list's length is
// still met.
void RkSpritePlayer::updateFrame(int frame) {
    const int position = frame + _builtOffset;
    if (position == _fireStart && !_startRaised) {
        _startRaised = true;
        _firing = true;
        _firingEvent.raiseEvent(this);
    } else if (position == _fireEnd && !_endRaised) {
        _endRaised = true;
        _firing = false;
        _firingEvent.raiseEvent(this);
    }
}

void RkSpritePlayer::setFiring(bool firing) {
    if (_firing == firing) return;
    _firing = firing;
    _firingEvent.raiseEvent(this);
}

void RkSpritePlayer::raiseStarted(int type) {
    RkAutoDataEvent<int> event(type);
    _startedEvent.raiseEvent(&event);
}

RkAnimationItem* RkSpritePlayer::findRow() const {
    RkAnimationItem* row =
        RkAnimationData::getRkAnimationData()->getAnimation(_currentType.get(), _camp, _weaponKind);
    if (!row)
        engine::log("no animation %d for camp %d weapon %d", _currentType.get(), _camp,
                    _weaponKind);
    return row;
}

void RkSpritePlayer::addAtlas(const std::string& base) {
    if (!base.empty()) engine::FrameCache::getInstance().addSpriteFramesWithFile(base + ".plist");
}

void RkSpritePlayer::loadImg() {
    // A turn keeps the row, so the table is searched only for a new type.
    const bool sameRow = _row && !_rowMissing && _row->name.get() == _currentType.get() &&
                         _row->camp.get() == _camp && _row->weapon.get() == _weaponKind;
    RkAnimationItem* row = sameRow ? _row : findRow();
    _rowMissing = row == nullptr;
    if (!row) return;
    _row = row;
    addAtlas(row->getFileName(_direction));
}

std::vector<engine::SpriteFrame*> RkSpritePlayer::buildFrames(int offset) const {
    std::vector<engine::SpriteFrame*> frames;
    engine::FrameCache& cache = engine::FrameCache::getInstance();
    int found = 0;
    for (int number : _row->getFrames()) {
        engine::SpriteFrame* frame =
            cache.getSpriteFrameByName(_row->getFrameName(_direction, number));
        if (!frame) continue;
        if (found++ >= offset) frames.push_back(frame);
    }
    return frames;
}

engine::ForeverAction* RkSpritePlayer::getEffectRepeate() {
    if (!_row) return nullptr;
    std::vector<engine::SpriteFrame*> frames = buildFrames(_frameOffset);
    // Once only: a row whose frames are all missing gives an empty
    // animation, which the engine plays for one frame time per loop.
    if (frames.empty() && _frameOffset != 0) {
        _frameOffset = 0;
        frames = buildFrames(0);
    }
    // A still picture lasts six frame times.
    if (frames.size() == 1 && _frameOffset == 0) frames.assign(6, frames.front());
    _builtOffset = _frameOffset;
    auto* action = engine::FrameAnimationAction::create(
        engine::FrameAnimation::create(frames, _row->speed.get()));
    if (_row->send_start.get() >= 0)
        action->setFrameChangedCallback([this](int n) { updateFrame(n); });
    _fireStart = _row->send_start.get();
    _fireEnd = _row->send_end.get();
    _frameAction = engine::RefPtr<engine::FrameAnimationAction>(action);
    return engine::ForeverAction::create(engine::SequenceAction::create(
        {action, engine::CallbackAction::create([this] { runEnd(); })}));
}

void RkSpritePlayer::play() {
    if (!_display || _rowMissing) return;
    if (_display->getActionByTag(kLoopTag)) {
        if (_continue && _frameAction) _frameOffset += _frameAction->framesShown();
        _display->stopActionByTag(kLoopTag);
    }
    engine::ForeverAction* loop = getEffectRepeate();
    if (!loop) return;
    loop->setTag(kLoopTag);
    _display->runAction(loop);
}

void RkSpritePlayer::runEnd() {
    _startRaised = false;
    _endRaised = false;
    if (RkUtility::isDie(_currentType.get())) _deathEndEvent.raiseEvent(nullptr);
    if (_current.empty() && !_pending.empty()) _current.swap(_pending);
    if (_currentPosture == _targetPosture) {
        if (!_current.empty()) {
            _nextType = _current.front();
            _current.erase(_current.begin());
            _nextDirection = _direction;
        }
    } else {
        _nextDirection = _direction;
        _nextType = RkUtility::getShifted(_currentPosture, _targetPosture);
        const bool moving = RkUtility::canMove(_currentType.get());
        _currentPosture = _targetPosture;
        if (_current.empty())
            _current.push_back(moving ? RkUtility::getShiftedByMove(_targetPosture)
                                      : RkUtility::getShifted(_targetPosture));
    }
    // -1 (and the 0 of an unknown posture) is no animation.
    if (_nextType > 0) {
        const int next = _nextType;
        if (next != _currentType.get()) run(next, _nextDirection);
        raiseStarted(next);
        _nextType = -1;
    } else {
        _nextType = -1;
        if (_frameOffset > 0) {
            _frameOffset = 0;
            _continue = false;
            loadImg();
            play();
            _continue = true;
        }
    }
    if (RkUtility::isDie(_currentType.get())) {
        _locked = true;
        _current.clear();
        _pending.clear();
    }
    if (_currentPosture == _targetPosture) {
        RkAutoDataEvent<int> event(_currentType.get());
        _loopEndEvent.raiseEvent(&event);
    }
}
