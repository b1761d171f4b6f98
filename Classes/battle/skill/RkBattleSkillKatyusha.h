#pragma once

#include <vector>

#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "engine/Sprite.h"

// The rocket barrage on a tapped area. One use runs once through its
// phases: aiming (the range ring shows, the next map tap picks the target),
// walking into range ("detect_range"), a one-second set-up, a count-down of
// "duration" seconds shown in the side panel, then the shots, one per
// "katyusha_attack_interval" seconds, each an explosion of radius
// "att_angle" that hurts both sides. At most "hp" uses; uses beyond the
// first "ammos" + 1 cost "def" ammunition, charged once as the set-up
// starts.
class RkBattleSkillKatyusha : public RkBattleSkillBase {
public:
    enum class Phase { Idle, Aiming, Walking, SettingUp, CountingDown, Firing };

    static constexpr int kRingTag = 1130;
    static constexpr const char* kRingPicture = "image/border/border_skill_range.png";
    static constexpr const char* kRingParent = "icon_shade_1";

    ~RkBattleSkillKatyusha() override;

    void doSkill() override;
    bool moveToPoint(const engine::Vec2& point) override;
    // A member of the squad reached the firing distance: the set-up starts,
    // once per use.
    void playAction() override;
    void onPlayAnimationEndEvent(engine::Ref* sender) override;
    void stopSkill() override;
    void leaveSoldier() override;
    // Nothing calls it: one free use is spent when any is left.
    void onClickOKEvent(engine::Ref* sender);

    void randomBombPoints();
    void attackCountTimer(float dt);
    void startAttack(float dt);
    void hitHarm(const engine::Vec2& point);

    // The ring's pulse scale for a firing distance and ring picture width;
    // 1 when the picture has no width.
    static float ringScale(float detectRange, float pictureWidth);

    Phase getPhase() const { return _phase; }
    int getUseCount() const { return _uses; }
    int getShotsLeft() const { return _shotsLeft; }
    const std::vector<engine::Vec2>& getBombPoints() const { return _offsets; }

private:
    bool isPaidUse() const;
    // The player has the row's "def" of ammunition for a paid use.
    bool canPay() const;
    void showRing();
    void removeRing();
    // Back to idle: timers, ring and info go, the squad is free again.
    void finish();

    Phase _phase = Phase::Idle;
    int _width = 0;
    int _height = 0;
    int _rows = 1;
    int _cols = 1;
    int _shots = 0;
    float _radius = 0.f;
    int _duration = 0;
    int _elapsed = 0;
    int _shotsLeft = 0;
    int _uses = 0;
    std::vector<engine::Vec2> _offsets;
    engine::RefPtr<engine::Sprite> _ring;
};
