#include "Classes/battle/skill/RkBattleSkillPassiveBuffer.h"

#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

RkBattleSkillPassiveBuffer::~RkBattleSkillPassiveBuffer() {
    // Deleting the buffer takes it out of the squad's list.
    _buffer.reset();
}

void RkBattleSkillPassiveBuffer::doNormalSkill() {
    if (!getSoldier() || _buffer) return;
    _buffer = makeRowBuffer(kBufferType);
    if (_buffer) getSoldier()->getBuffers().addBufferByOverlay(_buffer.get());
}

void RkBattleSkillPassiveBuffer::leaveSoldier() {
    _buffer.reset();
    RkBattleSkillBase::leaveSoldier();
}
