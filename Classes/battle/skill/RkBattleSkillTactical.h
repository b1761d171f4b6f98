#pragma once

#include <memory>

#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/unit/RkBufferBase.h"

// Passive aura: every "detect_range" seconds the skill lends its buffer
// (attack, defence, speed and HP offsets) to each other squad of its side
// whose first member stands nearer than "att_angle" plus the squad's aura
// bonus to its own first member, and takes it back from those farther
// away. A wiped squad lends nothing, and a skill that goes takes its buffer
// back from every squad first.
class RkBattleSkillTactical : public RkBattleSkillBase {
public:
    static constexpr int kBufferType = 26;

    ~RkBattleSkillTactical() override;
    void doNormalSkill() override;
    void reloadBuffer(float dt);
    void leaveSoldier() override;

    RkBufferBase* getBuffer() const { return _buffer.get(); }
    float getRange() const { return _range; }

private:
    void takeBackEverywhere();

    std::unique_ptr<RkBufferBase> _buffer;
    float _range = 0.f;
};
