/*
 * Stands in for a unit member so that an animator can be tested without a battle. A test sets the
 * plain fields that the getters return, runs the animator, and then reads what the setters and
 * calls left behind. Nothing here acts by itself: paths are not walked, and a waiting time lasts
 * until the test calls endWaiting.
 */
#pragma once

#include <vector>

#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "engine/Node.h"

// A unit member of plain fields that records what an animator does to it.
class RkTestActionMember : public RkBattleActionMember {
public:
    engine::Vec2 getMovePoint() const override { return movePoint; }
    void setMovePoint(const engine::Vec2& point) override {
        movePoint = point;
        // Counts every call, even one that sets the same point, so a test can tell a repeated
        // order from none.
        ++movePointSets;
    }
    engine::Vec2 getMapPosition() const override { return position; }
    int getFacing() const override { return facing; }
    int getSide() const override { return side; }
    int getSoldierState() const override { return soldierState; }
    void setSoldierState(int state) override { soldierState = state; }
    int getFightState() const override { return fightState; }
    bool hasFoe() const override { return foe; }
    int getFormationState() const override { return formationState; }
    int getSuppressionLevel() const override { return suppression; }
    void setSpeed(int value) override { speed = value; }
    // Requests are kept in order and the position does not change.
    void findPath(const engine::Vec2& point) override { paths.push_back(point); }
    bool isWaiting() const override { return waiting; }
    // Only the flag and the length are stored; no clock runs them down.
    void waitingTime(float seconds) override {
        waiting = true;
        waitSeconds = seconds;
    }
    // Returned by reference, so the caller fills the member's own list.
    std::vector<int>& getWaitingAnimations() override { return waitingAnimations; }
    void setHeldMove(bool toCurrent) override { heldMove = toCurrent; }
    void raiseAlertEvent() override { ++alerts; }
    void resetAlertTime() override { ++alertResets; }
    int getAIRange() const override { return aiRange; }
    engine::Node* getMemberNode() override { return node; }
    engine::Node* getOuterNode() override { return outer; }
    engine::Vec2 getFlightEndPoint() const override { return flightEnd; }
    float getFlightSeconds() const override { return flightSeconds; }
    RkBattleFighter* getFighterRow() const override { return fighterRow; }
    // No battle member stands behind it.
    RkBattlePlayer* getBattlePlayer() override { return nullptr; }

    // The end of the waiting time as the member runs it: the list goes to
    // the sprite one type at a time.
    void endWaiting(RkSpritePlayer* sprite) {
        // Adding one type at a time appends to the pending queue even if it is busy, where a whole
        // list could be dropped.
        for (int type : waitingAnimations) sprite->addAnimation(type);
        // Emptied so that a second call adds nothing.
        waitingAnimations.clear();
        waiting = false;
    }

    engine::Vec2 movePoint;
    int movePointSets = 0;
    engine::Vec2 position;
    // The starting values describe a member of side 10 that has no foe and is not waiting.
    int facing = 1;
    int side = 10;
    int soldierState = 1;
    int fightState = 0;
    bool foe = false;
    int formationState = 0;
    int suppression = 0;
    int speed = 0;
    std::vector<engine::Vec2> paths;
    bool waiting = false;
    float waitSeconds = 0.f;
    std::vector<int> waitingAnimations;
    bool heldMove = false;
    int alerts = 0;
    int alertResets = 0;
    int aiRange = 0;
    // Both nodes are borrowed and stay null until a test sets them.
    engine::Node* node = nullptr;
    engine::Node* outer = nullptr;
    engine::Vec2 flightEnd;
    float flightSeconds = 0.f;
    RkBattleFighter* fighterRow = nullptr;
};
