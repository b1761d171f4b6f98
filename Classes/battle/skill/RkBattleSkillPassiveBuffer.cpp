/*
 * Lends the squad one untimed buffer built from the row's figures. doNormalSkill creates it, and
 * leaving the squad or deleting the skill destroys it.
 */
#include "Classes/battle/skill/RkBattleSkillPassiveBuffer.h"

#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

RkBattleSkillPassiveBuffer::~RkBattleSkillPassiveBuffer() {
    // Deleting the buffer takes it out of the squad's list.
    _buffer.reset();
}

void RkBattleSkillPassiveBuffer::doNormalSkill() {
    RkSkillTemplate* skill = getRow();
    // An existing buffer blocks a second one, so repeated calls do not stack.
    if (!getSoldier() || !skill || _buffer) return;
    _buffer = std::make_unique<RkBufferBase>(kBufferType);
    _buffer->timed = false;
    _buffer->attOff = skill->att.get();
    _buffer->defOff = skill->def.get();
    _buffer->speedOff = skill->speed.get();
    _buffer->hpOff = skill->hp.get();
    // Passes a plain pointer; the skill remains the owner.
    getSoldier()->getBuffers().addBufferByOverlay(_buffer.get());
}

void RkBattleSkillPassiveBuffer::leaveSoldier() {
    _buffer.reset();
    RkBattleSkillBase::leaveSoldier();
}
