/*
 * Lends one shared buffer to nearby squads of the same side and takes it back as they move off.
 * doNormalSkill builds the buffer and starts the timer, and each tick of reloadBuffer sorts the
 * squads into near and far. The skill owns the buffer; the squads' lists only refer to it.
 */
#include "Classes/battle/skill/RkBattleSkillTactical.h"

#include <vector>

#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkSkillData.h"

namespace {
const char* const kReloadKey = "tactical_reload";
}

RkBattleSkillTactical::~RkBattleSkillTactical() {
    // The buffer leaves every list that holds it as it is deleted.
    _buffer.reset();
}

void RkBattleSkillTactical::doNormalSkill() {
    RkSkillTemplate* skill = getRow();
    // An existing buffer means the timer was already started, so later calls do nothing.
    if (!skill || _buffer) return;
    _buffer = makeRowBuffer(kBufferType);
    scheduleEvery(kReloadKey, skill->detect_range.get(), [this](float dt) { reloadBuffer(dt); });
}

void RkBattleSkillTactical::reloadBuffer(float /*dt*/) {
    RkBattleSoldier* squad = getSoldier();
    RkSkillTemplate* skill = getRow();
    if (!squad || !skill || !_buffer) return;
    // Read again on each tick, so a changed bonus counts at once: 200 plus 50 gives 250, and a
    // squad at exactly 250 is outside.
    _range = static_cast<float>(skill->att_angle.get() + squad->auraRangeBonus.get());
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world || squad->tempId == 0) return;
    RkBattlePlayer* lender = getAnchor();
    if (!lender) {
        // A wiped squad's aura ends with it.
        takeBackEverywhere();
        return;
    }
    const std::vector<RkBattleSoldier*> squads = world->getSoldiers();
    for (RkBattleSoldier* other : squads) {
        if (other == squad || other->side != squad->side) continue;
        RkBattlePlayer* first = other->getPlayers().empty() ? nullptr : other->getPlayers().front();
        if (first && first->getPosition().distance(lender->getPosition()) < _range)
            other->getBuffers().addBufferByOverlay(_buffer.get());
        else
            other->getBuffers().removeBufferByOverlay(_buffer.get());
    }
}

void RkBattleSkillTactical::takeBackEverywhere() {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world || !_buffer) return;
    for (RkBattleSoldier* other : world->getSoldiers())
        other->getBuffers().removeBufferByOverlay(_buffer.get());
}

void RkBattleSkillTactical::leaveSoldier() {
    // With the buffer gone, a later tick stops at its guard and doNormalSkill can build a new one.
    _buffer.reset();
    RkBattleSkillBase::leaveSoldier();
}
