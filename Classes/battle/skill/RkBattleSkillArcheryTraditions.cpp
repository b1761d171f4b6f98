/*
 * Arms and disarms aimed fire on the squad. doNormalSkill sets the squad's aimed-shot factor and
 * starts listening to its aimed shots; doSkill then spends a use, starts a timer and switches the
 * shots on; the timer or onAttack, whichever comes first, switches them off through
 * attackCountTimer.
 */
#include "Classes/battle/skill/RkBattleSkillArcheryTraditions.h"

#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"
#include "engine/Scheduler.h"

namespace {
const char* const kTimerKey = "archery_count";
}

RkBattleSkillArcheryTraditions::~RkBattleSkillArcheryTraditions() {
    unbind();
}

void RkBattleSkillArcheryTraditions::doNormalSkill() {
    RkBattleSoldier* squad = getSoldier();
    // _bound keeps a second call from adding the listener twice.
    if (!squad || !getRow() || _bound) return;
    _bound = squad;
    squad->aimedShotEvent.addEvent(this, &RkBattleSkillArcheryTraditions::onAttack);
    squad->aimedShotFactor = getRow()->speed.get();
}

void RkBattleSkillArcheryTraditions::doSkill() {
    if (!getSoldier() || !getRow() || _uses >= getRow()->ammos.get()) return;
    ++_uses;
    scheduleEvery(kTimerKey, static_cast<float>(getRow()->att_angle.get()),
                  [this](float dt) { attackCountTimer(dt); });
    getSoldier()->aimedShot = true;
}

void RkBattleSkillArcheryTraditions::onAttack(engine::Ref* /*sender*/) {
    if (!getRow()) return;
    // With a "hit" of 3, the first three events only count; the fourth ends the aimed fire and
    // sets the count back to 0.
    if (_shots < getRow()->hit.get()) {
        ++_shots;
        return;
    }
    attackCountTimer(0.f);
    _shots = 0;
}

void RkBattleSkillArcheryTraditions::attackCountTimer(float /*dt*/) {
    engine::Scheduler::getInstance().unschedule(this, kTimerKey);
    if (getSoldier()) getSoldier()->aimedShot = false;
}

void RkBattleSkillArcheryTraditions::leaveSoldier() {
    unbind();
    RkBattleSkillBase::leaveSoldier();
}

void RkBattleSkillArcheryTraditions::unbind() {
    if (_bound) _bound->aimedShotEvent.releaseEvent(this);
    _bound = nullptr;
}
