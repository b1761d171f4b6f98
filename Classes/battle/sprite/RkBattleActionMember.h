#pragma once

#include <vector>

#include "engine/Geometry.h"

class RkBattleFighter;
class RkBattlePlayer;

namespace engine {
class Node;
}

// What an action animator reads and sets on its unit member. The battle
// member implements it; animators hold it without owning it.
class RkBattleActionMember {
public:
    virtual ~RkBattleActionMember() = default;

    // Setting the move point raises the member's move-point change.
    virtual engine::Vec2 getMovePoint() const = 0;
    virtual void setMovePoint(const engine::Vec2& point) = 0;
    virtual engine::Vec2 getMapPosition() const = 0;
    // 1 to 8.
    virtual int getFacing() const = 0;
    virtual int getSide() const = 0;
    // RkBattleSoldierType.
    virtual int getSoldierState() const = 0;
    virtual void setSoldierState(int state) = 0;
    // 64 while under fire.
    virtual int getFightState() const = 0;
    virtual bool hasFoe() const = 0;
    // The squad's formation state and suppression level (0 without squad).
    virtual int getFormationState() const = 0;
    virtual int getSuppressionLevel() const = 0;
    // RkSpeedState.
    virtual void setSpeed(int speed) = 0;
    // Starts the path follower toward point.
    virtual void findPath(const engine::Vec2& point) = 0;

    // The member's waiting timer: when it ends, the waiting list goes to the
    // sprite one type at a time and the held move follows.
    virtual bool isWaiting() const = 0;
    virtual void waitingTime(float seconds) = 0;
    virtual std::vector<int>& getWaitingAnimations() = 0;
    virtual void setHeldMove(bool toCurrent) = 0;

    // Raises the member's alert event with the member.
    virtual void raiseAlertEvent() = 0;
    // The AI's alert clock and its row's "range" (0 without AI).
    virtual void resetAlertTime() = 0;
    virtual int getAIRange() const = 0;

    // The member's node and its outer layout node on the map.
    virtual engine::Node* getMemberNode() = 0;
    virtual engine::Node* getOuterNode() = 0;

    // Planes: where and how long the flight goes, and the fighter row its AI
    // holds (null when none).
    virtual engine::Vec2 getFlightEndPoint() const = 0;
    virtual float getFlightSeconds() const = 0;
    virtual RkBattleFighter* getFighterRow() const = 0;
    // The member as the world knows it.
    virtual RkBattlePlayer* getBattlePlayer() = 0;
};
