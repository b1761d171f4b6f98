#pragma once

#include <vector>

#include "Classes/Utility/RkDateTime.h"
#include "Classes/battle/ai/RkBatAIBase.h"

// An escort: it waits until a player member comes within 135, then walks
// its route and, at its end, counts as arrived.
class RkBattleNPCAI : public RkBatAIBase {
public:
    // An escort counts as standing on a route point this close: the
    // members of a squad that arrives stand on formation points 30 round it.
    static constexpr float kArrivalDistance = 40.f;
    // A player member this close starts the escort.
    static constexpr float kStartDistance = 135.f;

    RkBattleNPCAI();
    int getAction(float dt) override;

    bool hasStarted() const { return npcStarted; }
    bool hasArrived() const { return _arrived; }

    RkDateTime pauseUntil;
    int npcRouteIndex = 1;
    engine::Vec2 npcNextPoint;
    bool npcStarted = false;

private:
    void onArrived();

    bool _arrived = false;
};
