/*
 * Mirrors the squad's hold-ground flag in the skill's state by listening to the squad's event. A
 * press changes only the flag; the state is written in the event handler.
 */
#include "Classes/battle/skill/RkBattleSkillStickPosition.h"

#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

RkBattleSkillStickPosition::~RkBattleSkillStickPosition() {
    removeDataEvent();
}

void RkBattleSkillStickPosition::create(RkBattlePlayer* layout) {
    RkBattleSkillBase::create(layout);
    bindDataEvent();
}

void RkBattleSkillStickPosition::doNormalSkill() {
    // Rebinds only when the squad differs from the bound one, so repeated calls do not stack
    // handlers.
    if (_bound != getSoldier()) bindDataEvent();
}

void RkBattleSkillStickPosition::bindDataEvent() {
    removeDataEvent();
    RkBattleSoldier* squad = getSoldier();
    if (!squad) return;
    _bound = squad;
    _handle =
        squad->holdGroundEvent.addEvent(this, &RkBattleSkillStickPosition::onStickStateChangeEvent);
    // Called by hand once, because the flag may already be set before the event is first heard.
    onStickStateChangeEvent(nullptr);
}

void RkBattleSkillStickPosition::removeDataEvent() {
    // Uses the remembered squad, since getSoldier() may already return another.
    if (_bound && _handle) _bound->holdGroundEvent.removeEvent(_handle);
    _bound = nullptr;
    _handle = nullptr;
}

void RkBattleSkillStickPosition::onStickStateChangeEvent(engine::Ref* /*sender*/) {
    state.set(_bound && _bound->holdGround ? 2 : 1);
}

void RkBattleSkillStickPosition::doSkill() {
    RkBattleSkillBase::doSkill();
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (world && world->getChargeMode() == 1) return;
    if (getSoldier()) getSoldier()->setHoldGround(!getSoldier()->holdGround);
}

void RkBattleSkillStickPosition::leaveSoldier() {
    removeDataEvent();
    RkBattleSkillBase::leaveSoldier();
}
