#pragma once

#include <vector>

#include "Classes/battle/effect/RkEffectsBase.h"

// A thrown grenade: half a second on a curve to the throw offset, then it
// hurts every member of the other side within its blast radius in full;
// those in the ring out to twice the radius are only listed.
class RkEffectsGrenade : public RkEffectsBase {
public:
    static RkEffectsGrenade* create();
    RkEffectsGrenade();

    void play() override;
    void moveEnd();

    const std::vector<RkBattlePlayer*>& getOuterRing() const { return _outerRing; }
    int getTargetSide() const { return _targetSide; }

    // Where it lands, relative to where it is thrown from.
    engine::Vec2 throwOffset;

private:
    int _targetSide = 0;
    std::vector<RkBattlePlayer*> _outerRing;
};
