#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/data/RkEventProperty.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

class RkAnimationItem;

namespace engine {
class ForeverAction;
class FrameAnimationAction;
class Sprite;
class SpriteFrame;
}  // namespace engine

// Draws one unit as a looping frame animation and runs its animation queue:
// at every loop end it decides what plays next and puts in the posture
// change the unit needs. A queued type of -1 means "nothing": the sprite
// keeps what it shows.
//
// Events: loop end (RkAutoDataEvent<int>, the current type; only in loops
// whose postures agree), animation started (RkAutoDataEvent<int>, the
// type), firing (the sprite player itself, at the firing frames) and death
// end (no value, at every loop end of a death type).
class RkSpritePlayer : public RkUILayout {
public:
    static constexpr int kLoopTag = 200;

    static RkSpritePlayer* create();
    RkSpritePlayer() = default;
    ~RkSpritePlayer() override;

    // Set by the member right after making the sprite player.
    void setWeaponKind(int kind) { _weaponKind = kind; }
    int getWeaponKind() const { return _weaponKind; }
    void setCamp(int camp) { _camp = camp; }
    int getCamp() const { return _camp; }
    void setDisplaySprite(engine::Sprite* sprite);
    engine::Sprite* getDisplaySprite() const { return _display.get(); }

    // Starts type at once in direction; a turn of the same type resumes at
    // the frame on display.
    void run(int type, int direction);
    // The same animation, turned.
    virtual void run(int direction);
    // false: list replaces the pending queue. true: list is appended to the
    // current queue when that is empty or list begins with a death type,
    // else dropped. Nothing changes once locked, or for an empty list.
    virtual void addAnimation(bool toCurrent, const std::vector<int>& list);
    // Appends one type to the pending queue unless locked.
    virtual void addAnimation(int type);
    // Appends to the current queue directly (deaths), unless locked.
    void appendCurrent(int type);
    // Empties the current queue unless locked.
    void clear();

    // The frame hook: the 1-based position of the frame just shown.
    virtual void updateFrame(int frame);
    virtual void play();
    virtual void runEnd();
    virtual void loadImg();
    // The endless loop of the current row: its frame animation, then
    // runEnd(). Null without a row.
    virtual engine::ForeverAction* getEffectRepeate();

    int getCurrentType() const { return _currentType.get(); }
    RkEventHandlerBase& getTypeChangedEvent() { return _currentType.event; }
    int getDirection() const { return _direction; }
    int getCurrentPosture() const { return _currentPosture; }
    // Posture writes are ignored once locked.
    void setCurrentPosture(int posture);
    int getTargetPosture() const { return _targetPosture; }
    void setTargetPosture(int posture);
    bool isFiring() const { return _firing; }
    bool isLocked() const { return _locked; }
    int getFrameOffset() const { return _frameOffset; }
    int getNextDirection() const { return _nextDirection; }
    const std::vector<int>& getCurrentQueue() const { return _current; }
    const std::vector<int>& getPendingQueue() const { return _pending; }
    RkAnimationItem* getCurrentRow() const { return _row; }

    RkEventHandlerBase& getLoopEndEvent() { return _loopEndEvent; }
    RkEventHandlerBase& getAnimationStartedEvent() { return _startedEvent; }
    RkEventHandlerBase& getFiringEvent() { return _firingEvent; }
    RkEventHandlerBase& getDeathEndEvent() { return _deathEndEvent; }

protected:
    void setCurrentType(int type) { _currentType.set(type); }
    void setFiring(bool firing);
    void raiseStarted(int type);
    // The first row of the type, side and weapon kind; null (logged) when
    // the table has none, and the running animation is then kept.
    RkAnimationItem* findRow() const;
    // Adds the atlas of base name `base` to the frame cache.
    static void addAtlas(const std::string& base);

    int _weaponKind = 0;
    int _camp = 0;
    engine::RefPtr<engine::Sprite> _display;
    int _frameOffset = 0;
    RkEventProperty<int> _currentType{0};
    int _direction = 1;
    int _fireStart = -1;
    int _fireEnd = -1;
    bool _firing = false;
    int _nextType = -1;
    int _nextDirection = 1;
    bool _locked = false;
    int _currentPosture = 1;
    int _targetPosture = 1;
    std::vector<int> _current;
    std::vector<int> _pending;
    RkAnimationItem* _row = nullptr;
    bool _rowMissing = false;
    bool _continue = true;

    RkEventHandlerBase _loopEndEvent;
    RkEventHandlerBase _startedEvent;
    RkEventHandlerBase _firingEvent;
    RkEventHandlerBase _deathEndEvent;

private:
    std::vector<engine::SpriteFrame*> buildFrames(int offset) const;

    engine::RefPtr<engine::FrameAnimationAction> _frameAction;
    // The offset the running frame list was built with, and whether this
    // loop has raised its fire-start and fire-end frames.
    int _builtOffset = 0;
    bool _startRaised = false;
    bool _endRaised = false;
};
