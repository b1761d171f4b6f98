#pragma once

#include "Classes/framework/RkUILayout.h"
#include "engine/Geometry.h"

class RkBattlePlayer;

// The base of everything a unit fires or a skill leaves on the map. It
// registers with the battle once, when it first plays, and leaves the
// battle when it ends. The shooter is held weakly: its destroy event drops
// it, and the effect keeps working without one.
class RkEffectsBase : public RkUILayout {
public:
    ~RkEffectsBase() override;

    // Registers the effect with the battle, once however often it plays.
    virtual void play();
    // Marks the effect finished and takes it out of the battle.
    virtual void end();

    RkBattlePlayer* getOwner() const { return _owner; }
    void setOwner(RkBattlePlayer* owner);

    // The shooter's side (10 own, 20 enemy); its targets are the others.
    int side = 0;
    bool antiVehicle = false;
    bool finished = false;
    // The harm a hit does before defence.
    int attack = 0;
    float damageFactor = 1.f;
    float blastRadius = 0.f;
    int penetration = 1;
    engine::Vec2 startPoint;
    engine::Vec2 targetPoint;

protected:
    void onOwnerDestroyed(engine::Ref* sender);

private:
    RkBattlePlayer* _owner = nullptr;
    bool _registered = false;
};
