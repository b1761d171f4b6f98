#pragma once

#include "Classes/battle/effect/RkEffectsBase.h"

// A bullet: flies in a straight line to its target point at 1000 map units
// a second, asks the battle each frame whether it hit someone, and ends at
// its last hit or where it lands. A rocket (`RkEffectsHJTBullet`) flies in
// half a second with its looping sound and ends in an explosion.
class RkEffectsBullet : public RkEffectsBase {
public:
    static constexpr float kBlastRadius = 15.f;
    static constexpr int kSpread = 50;

    static RkEffectsBullet* create();
    RkEffectsBullet();

    // Loading only registers it: the shooter aims it, then plays it.
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void play() override;
    void onUpdate(float dt);
    virtual void moveEnd();
    virtual float flightSeconds() const;

    bool debrisSound = false;
};

class RkEffectsHJTBullet : public RkEffectsBullet {
public:
    static RkEffectsHJTBullet* create();
    RkEffectsHJTBullet();
    ~RkEffectsHJTBullet() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void play() override;
    void moveEnd() override;
    float flightSeconds() const override { return 0.5f; }
    // Removal stops the looping sound, however the rocket goes.
    void cleanup() override;

private:
    void stopLoop();
    engine::RefPtr<engine::Action> _timeline;
    int _loopId = -1;
};
