#pragma once

#include <string>

#include "Classes/framework/RkUILayout.h"

// Stars falling over the whole window: for three seconds one star a frame
// ("image/star/1.png" or "2.png") starts at the top at a random x, falls
// below the bottom edge in 1 s while it blinks 20 times in 3 s; then the
// effect removes itself. One effect at a time, on the next scene at z 1500.
class RkMainUIStarEffect : public RkUILayout {
public:
    static constexpr int kZOrder = 1500;
    static constexpr float kSeconds = 3.0f;
    static constexpr float kFallSeconds = 1.0f;
    static constexpr float kBlinkSeconds = 3.0f;
    static constexpr unsigned int kBlinks = 20;

    // Starts the effect unless one is running; nothing without a scene.
    static void play();
    // Removes the running effect, if any.
    static void stop();
    // The running effect, or null.
    static RkMainUIStarEffect* getCurrStarEffect();
    static std::string starPath(int kind);

    static RkMainUIStarEffect* create();
    RkMainUIStarEffect();
    ~RkMainUIStarEffect() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void onUpdate(float dt);

    float getFallDistance() const { return _fallDistance; }
    float getTimeLeft() const { return _timeLeft; }

private:
    void addStar();

    float _fallDistance = 0.f;
    float _width = 0.f;
    float _timeLeft = kSeconds;
};
