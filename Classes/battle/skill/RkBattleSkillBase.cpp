/*
 * Carries what the skills share: their tie to a squad, the announcement of a use, the waiting
 * circle, free uses and helpers that act on the members. create or setSoldier must give the squad
 * first; setCurrSkill then claims its single current place. A wait started by onPlayWaiting ends
 * through onPlayAnimationEndEvent and then onRemoveProgressEvent, whether the circle fills or its
 * member is destroyed first. leaveSoldier and the destructor cut a wait short without those two
 * calls.
 */
#include "Classes/battle/skill/RkBattleSkillBase.h"

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkXmlValueCodec.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/unit/RkBufferBase.h"
#include "Classes/data/RkPlayerAccess.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserHooks.h"
#include "Classes/data/RkUserSkillFreeInfo.h"
#include "engine/Actions.h"
#include "engine/ProgressActions.h"
#include "engine/RadialProgress.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

namespace {
const char* const kProgressImage = "image/icon/icon_battle_normal.png";
const char* const kWaitingKey = "skill_waiting_lost";
}  // namespace

RkBattleSkillBase::RkBattleSkillBase() = default;

// Derived parts are already gone when destroyEvent is raised, so a listener may use only what the
// base holds.
RkBattleSkillBase::~RkBattleSkillBase() {
    stopTimers();
    destroyEvent.raiseEvent(this);
    destroyEvent.releaseAllEvents();
}

void RkBattleSkillBase::leaveSoldier() {
    stopTimers();
    // Another skill may be current by now; only this very object is cleared, not another one of
    // the same type.
    if (_squad && _squad->getCurrSkill() == this) _squad->setCurrSkill(nullptr);
    _squad = nullptr;
}

void RkBattleSkillBase::stopTimers() {
    dropAnchorWatch();
    // The circle's call-backs name this skill; a member may outlive it.
    if (_progress) {
        _progress->stopAllActions();
        _progress->removeFromParent();
        _progress.reset();
    }
    // Covers the timers of scheduleEvery and the one-frame timer of onAnchorDestroyed, whose
    // function holds a bare this pointer.
    engine::Scheduler::getInstance().unscheduleAllForTarget(this);
}

void RkBattleSkillBase::scheduleEvery(const std::string& key, float seconds,
                                      std::function<void(float)> fn) {
    engine::Scheduler::Options every;
    every.interval = seconds;
    engine::Scheduler::getInstance().schedule(this, key, std::move(fn), every);
}

void RkBattleSkillBase::onPlayAnimationEndEvent(engine::Ref* /*sender*/) {}

void RkBattleSkillBase::onRemoveProgressEvent(engine::Ref* /*sender*/) {
    dropAnchorWatch();
    if (_progress) _progress->removeFromParent();
    _progress.reset();
}

bool RkBattleSkillBase::moveToPoint(const engine::Vec2& point) {
    if (_squad) _squad->skillPoint.set(point);
    return true;
}

void RkBattleSkillBase::doSkill() {
    // Without a row the analytics event is left out, but listeners still hear of the use.
    if (RkSkillTemplate* row = skillRow.get()) {
        RkJniHelper::getHelper()->GameEvent("skill_use", "skillId:" + row->name.getString());
    }
    usedEvent.raiseEvent(this);
}

void RkBattleSkillBase::doSkill(int /*value*/) {
    usedEvent.raiseEvent(this);
}

void RkBattleSkillBase::create(RkBattlePlayer* layout) {
    if (layout && layout->getBattleSoldier()) _squad = layout->getBattleSoldier();
}

void RkBattleSkillBase::stopSkill() {
    if (RkBattlePlayer* anchor = getAnchor()) anchor->removeChildByTag(kMarkTag);
    removeSelfSkillBySoldier();
}

void RkBattleSkillBase::removeSelfSkillBySoldier() {
    // isSkillDoing is true only with a squad, so _squad needs no check. It compares types, so
    // another skill object of this type is cleared too.
    if (isSkillDoing()) _squad->setCurrSkill(nullptr);
}

void RkBattleSkillBase::stopMove() {
    forEachMember([](RkBattlePlayer* member) { member->stopMove(); });
}

bool RkBattleSkillBase::isSkillDoing() const {
    return _squad && _squad->getCurrSkill() && _squad->getCurrSkill()->getType() == getType();
}

bool RkBattleSkillBase::onPlayWaiting(float seconds) {
    RkBattlePlayer* anchor = getAnchor();
    if (!anchor) return false;
    // A wait still running is dropped by its removal step alone, so its effect does not happen.
    if (_progress) onRemoveProgressEvent(nullptr);
    engine::Sprite* picture = engine::Sprite::create(kProgressImage);
    engine::RadialProgress* circle = engine::RadialProgress::create(picture);
    circle->setReverseDirection(true);
    circle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    circle->setPosition(engine::Vec2());
    anchor->removeChildByTag(kProgressTag);
    anchor->addChild(circle, 0, kProgressTag);
    _progress = engine::RefPtr<engine::RadialProgress>(circle);
    _progressAnchor = anchor;
    anchor->destroyEvent.addEvent(this, &RkBattleSkillBase::onAnchorDestroyed);
    // The steps run in order: over 5 seconds the circle goes from 0 to 100, reaching 40 after 2
    // seconds, then the skill takes effect while isWaiting is still true, and last the circle
    // goes.
    circle->runAction(engine::SequenceAction::create({
        engine::RadialProgressAction::fromTo(seconds, 0.f, 100.f),
        engine::CallbackAction::create([this]() { onPlayAnimationEndEvent(_progress.get()); }),
        engine::CallbackAction::create([this]() { onRemoveProgressEvent(_progress.get()); }),
    }));
    return true;
}

void RkBattleSkillBase::onAnchorDestroyed(engine::Ref* /*sender*/) {
    // The member is on its way out; forgetting it here keeps dropAnchorWatch from touching it
    // later.
    _progressAnchor = nullptr;
    if (!_progress) return;
    // The member went with the circle on it, so its actions will never end
    // it: the skill ends on the next frame, when the squad's list no longer
    // holds the member.
    engine::Scheduler::Options once;
    once.repeat = 0;
    engine::Scheduler::getInstance().schedule(
        this, kWaitingKey, [this](float) { finishWaiting(); }, once);
}

void RkBattleSkillBase::finishWaiting() {
    engine::Scheduler::getInstance().unschedule(this, kWaitingKey);
    if (!_progress) return;
    // This extra count keeps the circle alive through both handlers, although the second lets
    // _progress go.
    engine::RefPtr<engine::RadialProgress> circle = _progress;
    onPlayAnimationEndEvent(circle.get());
    onRemoveProgressEvent(circle.get());
}

void RkBattleSkillBase::dropAnchorWatch() {
    if (_progressAnchor) _progressAnchor->destroyEvent.releaseEvent(this);
    _progressAnchor = nullptr;
}

bool RkBattleSkillBase::setCurrSkill() {
    // No other skill is pushed aside: the current one must be cleared first. A second call while
    // this skill is itself current also returns false.
    if (!_squad || _squad->getCurrSkill()) return false;
    _squad->setCurrSkill(this);
    return true;
}

RkUserSkillFreeInfo* RkBattleSkillBase::freeInfo() const {
    RkSkillTemplate* row = skillRow.get();
    RkUserData* user = RkUserData::peekRkUserData();
    return row && user ? user->getSkillFreeInfo(row->name.getString()) : nullptr;
}

bool RkBattleSkillBase::isCanFreeUse() const {
    RkUserSkillFreeInfo* info = freeInfo();
    // No record counts as free, so true does not mean that consumeOnceSkillFreeCount will find a
    // count to lower.
    return !info || info->free_count.get() > 0;
}

void RkBattleSkillBase::consumeOnceSkillFreeCount() {
    RkUserSkillFreeInfo* info = freeInfo();
    if (info && info->free_count.get() > 0) info->free_count.set(info->free_count.get() - 1);
}

// List order decides, so the anchor can change between two calls once the member in front dies.
RkBattlePlayer* RkBattleSkillBase::getAnchor() const {
    if (!_squad) return nullptr;
    for (RkBattlePlayer* member : _squad->getPlayers()) {
        if (member->hp.get() > 0 && !member->isDying()) return member;
    }
    return nullptr;
}

int RkBattleSkillBase::getType() const {
    RkSkillTemplate* row = skillRow.get();
    return row ? row->type.get() : 0;
}

std::vector<RkBattlePlayer*> RkBattleSkillBase::members() const {
    return _squad ? _squad->getPlayers() : std::vector<RkBattlePlayer*>();
}

void RkBattleSkillBase::forEachMember(const std::function<void(RkBattlePlayer*)>& fn) const {
    // The walk goes over a copy of plain pointers, so fn must not destroy members that are still
    // to come.
    for (RkBattlePlayer* member : members()) fn(member);
}

void RkBattleSkillBase::operateAll() const {
    forEachMember([](RkBattlePlayer* member) {
        if (member->getBattleAction()) member->getBattleAction()->operation();
    });
}

void RkBattleSkillBase::stopFightingAndOperate() const {
    forEachMember([](RkBattlePlayer* member) {
        member->dropTarget();
        if (member->getBattleAction()) member->getBattleAction()->operation();
    });
}

std::unique_ptr<RkBufferBase> RkBattleSkillBase::makeRowBuffer(int type) const {
    RkSkillTemplate* row = skillRow.get();
    if (!row) return nullptr;
    auto buffer = std::make_unique<RkBufferBase>(type);
    buffer->timed = false;
    buffer->attOff = row->att.get();
    buffer->defOff = row->def.get();
    buffer->speedOff = row->speed.get();
    buffer->hpOff = row->hp.get();
    return buffer;
}

void RkBattleSkillBase::shiftAll(int posture) const {
    forEachMember([posture](RkBattlePlayer* member) {
        if (member->getBattleAction()) member->getBattleAction()->shifted(posture);
    });
}

void RkBattleSkillBase::showNotice(const std::string& key) {
    RkUserHooks::showBubbleMsgOf(1, key, true);
}

std::string RkBattleSkillBase::serverSetting(const std::string& name) {
    RkPlayerAccess* player = RkPlayerAccess::get();
    return player ? player->getConfigText(name) : std::string();
}

int RkBattleSkillBase::serverNumber(const std::string& name) {
    return RkXmlValue::parseInt(serverSetting(name).c_str());
}

RkSkillLevelTemplate* RkBattleSkillBase::getEffectRow() {
    RkSkillTemplate* row = skillRow.get();
    if (!row) return nullptr;
    // The view is kept until skillRow points at another element; then it is parsed anew. Comparing
    // elements rather than rows lets two rows over one element share it.
    if (!_effectRow || _effectRow->getXmlRoot() != row->getXmlRoot()) {
        auto* view = new RkSkillLevelTemplate();
        view->parseByXML(row->getXmlRoot());
        view->init();
        _effectRow = engine::RefPtr<RkSkillLevelTemplate>(view);
        // _effectRow holds its own count, so the one from new is given back here; without this the
        // view would never be freed.
        view->release();
    }
    return _effectRow.get();
}
