#pragma once

#include "Classes/battle/sprite/RkSpritePlayer.h"

// A tank's sprite: a hull and a turret that each show one frame per
// direction out of 36 (0 east, 9 north) and turn one step per 0.05 s toward
// their target directions, the turret carried along by the hull. An
// attacking type fires one shot of 0.2 s at a time.
class RkSpriteTank : public RkSpritePlayer {
public:
    static constexpr int kTurretTag = 201;
    static constexpr float kStepSeconds = 0.05f;
    static constexpr float kShotSeconds = 0.2f;

    static RkSpriteTank* create();
    ~RkSpriteTank() override;
    bool init() override;

    void setTurretSprite(engine::Sprite* sprite);
    engine::Sprite* getTurretSprite() const { return _turret.get(); }

    using RkSpritePlayer::run;
    // Sets the hull's target direction only.
    void run(int direction) override;
    // The list becomes the whole current queue.
    void addAnimation(bool toCurrent, const std::vector<int>& list) override;
    void play() override;
    void runEnd() override;
    void loadImg() override;
    // One frame of a part (1 turret, 2 hull) in a direction; the turret's
    // loop ends in runEnd().
    using RkSpritePlayer::getEffectRepeate;
    virtual engine::ForeverAction* getEffectRepeate(int direction, int part);

    int getHullDirection() const { return _direction; }
    int getHullTarget() const { return _nextDirection; }
    int getTurretDirection() const { return _turretDirection; }
    int getTurretTarget() const { return _turretTarget; }
    void setTurretTarget(int direction) { _turretTarget = direction; }
    bool isShooting() const { return _shot != 0; }
    float getShotTimer() const { return _shotTimer; }

    // Every 0.1 s: the shot timer runs down and the shot ends at or below
    // zero (a fixed step lands on zero exactly).
    void updateShot(float dt);

private:
    // One step toward target: +1 when target is 1 to 18 ahead, else -1.
    static int turnStep(int current, int target);
    static int wrap(int direction);

    int _turretDirection = 1;
    int _turretTarget = 1;
    int _shot = 0;
    float _shotTimer = 0.f;
    engine::RefPtr<engine::Sprite> _turret;
};
