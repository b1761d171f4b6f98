#pragma once

#include <memory>
#include <vector>

#include "engine/Geometry.h"

class RkBattleActionMember;
class RkSpritePlayer;

// Turns what the AI, the squad and the skills ask of a unit member (the
// verbs) into animation lists for its sprite, its move point and speed, and
// path finding where a verb moves the unit. The zero point means "none":
// a moving verb given it does nothing. The base does nothing for every verb
// but hide().
class RkBattleActionBase {
public:
    virtual ~RkBattleActionBase() = default;

    virtual void moveAdvance(bool toCurrent, const engine::Vec2& point);
    virtual void run(const engine::Vec2& point);
    // The zero point fires from where the member stands.
    virtual void attack(const engine::Vec2& point);
    virtual void shifted(int posture);
    virtual void await();
    virtual void bombRelease();
    virtual void retreat();
    virtual void die();
    virtual void alert(const engine::Vec2& point);
    virtual void alert();
    virtual void call();
    // True when the animator set the member up for its task.
    virtual bool operation();
    // Takes the member off the map view.
    virtual void hide();
    // Shows the first animation.
    virtual void play();

    // Keeps both (neither is owned) and plays the first animation.
    void init(RkSpritePlayer* sprite, RkBattleActionMember* member);
    // The sprite's current type lets the member wait where it stands.
    bool canAwait() const;
    static bool canAwait(int type);

    // The animator of a weapon kind and side; null when the pair has none.
    static std::unique_ptr<RkBattleActionBase> create(int weaponKind, int side);

    RkSpritePlayer* getSprite() const { return _sprite; }
    RkBattleActionMember* getMember() const { return _member; }

protected:
    bool ready() const { return _sprite && _member; }
    static bool isZero(const engine::Vec2& point) { return point == engine::Vec2(); }
    // false: the list replaces the pending queue; true: onto the current one.
    void toQueue(bool toCurrent, const std::vector<int>& list);
    int targetPosture() const;
    int currentPosture() const;
    // Alerts the member (unit state at most 2), then moves it toward point
    // when there is one and no foe.
    void alertTo(const engine::Vec2& point);
    // Clears the current queue and puts the death type in it directly.
    void dieWith(int type);
    // The move of walkers that only walk: [6], or [4, 6] from a posture
    // other than standing, at walking speed.
    void walkTo(bool toCurrent, const engine::Vec2& point, bool standUpFirst);
    // A run of speed 3: current queue emptied, [10] onto it, path found.
    void runTo(const engine::Vec2& point);
    // Move point and path first, then moveAdvance(false, point).
    void pathTo(const engine::Vec2& point);
    // Standing to crouching ([2, 24]) or crouching to standing ([4, 23]),
    // to pending; the current queue is cleared always or only on a change.
    void shiftStandOrCrouch(int posture, bool clearAlways);
    // The idle of the current posture (standing or crouching), to pending.
    void awaitInPosture();

    RkSpritePlayer* _sprite = nullptr;
    RkBattleActionMember* _member = nullptr;
};
