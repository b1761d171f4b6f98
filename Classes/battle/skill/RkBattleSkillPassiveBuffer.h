#pragma once

#include <memory>

#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/unit/RkBufferBase.h"

// Passive: the squad's attack, defence, speed and HP rise by the row's
// figures for as long as the skill lasts. The skill keeps its buffer and
// lends it to the squad, so two such skills on one squad both count and
// each one takes back only its own.
class RkBattleSkillPassiveBuffer : public RkBattleSkillBase {
public:
    static constexpr int kBufferType = 28;

    ~RkBattleSkillPassiveBuffer() override;
    void create(RkBattlePlayer* /*layout*/) override {}
    void doSkill() override {}
    void doNormalSkill() override;
    void leaveSoldier() override;

    RkBufferBase* getBuffer() const { return _buffer.get(); }

private:
    std::unique_ptr<RkBufferBase> _buffer;
};
