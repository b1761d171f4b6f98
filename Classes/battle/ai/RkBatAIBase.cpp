#include "Classes/battle/ai/RkBatAIBase.h"

#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/data/RkAIData.h"

RkBatAIBase::RkBatAIBase() = default;

RkBatAIBase::~RkBatAIBase() = default;

void RkBatAIBase::setAITemplate(RkAITemplate* row) {
    _aiTemplate = row;
    _range = row ? row->range.get() : 0;
    _hearingRange = row ? row->hearing_range.get() : 0;
    _followRange = row ? row->follow_range.get() : 0;
    _viewAngle = row ? row->angle.get() : 0;
    _tailAfterRange = row ? row->tail_after_range.get() : 0;
    _defer = row ? row->defer.get() : 0.f;
}

int RkBatAIBase::getAction(float /*dt*/) {
    return 0;
}

void RkBatAIBase::autoMove() {}
void RkBatAIBase::onStayEnd(float /*dt*/) {}
void RkBatAIBase::autoMoveBegin() {}
void RkBatAIBase::attack(const engine::Vec2& /*point*/) {}
void RkBatAIBase::follow() {}
void RkBatAIBase::scanTarget() {}
bool RkBatAIBase::followFoe(float /*distance*/) {
    return false;
}
bool RkBatAIBase::getAttAction() {
    return false;
}
void RkBatAIBase::resetAlertTime() {}
void RkBatAIBase::resetDefer() {
    deferTime.set(_defer);
}
bool RkBatAIBase::canEvacuation() {
    return false;
}
void RkBatAIBase::evacuation() {}
bool RkBatAIBase::fearEvacuation() {
    return false;
}
bool RkBatAIBase::flee() {
    return fleeFlag.get();
}
bool RkBatAIBase::seize() {
    return false;
}
bool RkBatAIBase::getCallAction() {
    return false;
}
engine::Vec2 RkBatAIBase::getPointOff(const engine::Vec2& /*from*/,
                                      const engine::Vec2& /*to*/) const {
    return engine::Vec2();
}
void RkBatAIBase::alert() {}
void RkBatAIBase::battle() {}
void RkBatAIBase::call() {}
RkBattleSoldier* RkBatAIBase::squad() const {
    return _owner ? _owner->getBattleSoldier() : nullptr;
}
bool RkBatAIBase::isWalking() const {
    return false;
}
bool RkBatAIBase::isWithdrawing() const {
    return false;
}
bool RkBatAIBase::squadRunsSkill() const {
    return false;
}
void RkBatAIBase::squadMoveTo(const engine::Vec2& /*point*/) {}
void RkBatAIBase::scheduleStay(float /*delay*/) {}
