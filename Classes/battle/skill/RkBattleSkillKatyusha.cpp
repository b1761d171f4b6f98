/*
 * Drives a rocket barrage as a chain of phases, each method acting only in its own phase so that
 * late or repeated calls do nothing. doSkill reads the settings and shows the ring, moveToPoint
 * takes the target, and playAction charges and starts the set-up. Its end draws the impact points
 * and starts the count-down timer, which hands over to the firing timer. finish brings the skill
 * back to idle from there, or earlier if the ammunition is short.
 */
#include "Classes/battle/skill/RkBattleSkillKatyusha.h"

#include <algorithm>

#include "Classes/Utility/RkCountdownTimer.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/effect/RkEffectsExplode.h"
#include "Classes/battle/skill/RkBattleSkillApproach.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkNumberTemplate.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

namespace {
const char* const kCountKey = "katyusha_count";
const char* const kAttackKey = "katyusha_attack";
const engine::Vec2 kRingPosition(43.f, 32.f);
constexpr int kExplosionLayout = 12;

RkUserData* player() {
    return RkUserData::peekRkUserData();
}
}  // namespace

RkBattleSkillKatyusha::~RkBattleSkillKatyusha() {
    // The ring hangs on a member's node, which would otherwise keep it after the skill is gone.
    removeRing();
}

bool RkBattleSkillKatyusha::isPaidUse() const {
    // `_uses` counts the uses already made and rises only after the set-up. With "ammos" 2, the
    // uses starting at 0, 1 and 2 are free, and the fourth, starting at 3, is paid.
    return getRow() && _uses > getRow()->ammos.get();
}

bool RkBattleSkillKatyusha::canPay() const {
    // Reads the row unchecked: callers ask isPaidUse first, which is false without a row. Without
    // player data nothing can be paid.
    return player() && player()->curr_ammos.get() >= getRow()->def.get();
}

void RkBattleSkillKatyusha::doSkill() {
    RkSkillTemplate* skill = getRow();
    if (!skill || _phase != Phase::Idle || !getAnchor()) return;
    if (_uses >= skill->hp.get()) return;
    // Only a check; the ammunition is taken in playAction, so a use cancelled while aiming costs
    // nothing.
    if (isPaidUse() && !canPay()) return;
    // The next tap must reach this skill: not while another one waits.
    if (!setCurrSkill()) return;
    RkBattleSkillBase::doSkill();
    _width = serverNumber("katyusha_width");
    _height = serverNumber("katyusha_height");
    // A missing setting reads 0; the area needs at least one row and column.
    _rows = std::max(1, serverNumber("katyusha_row"));
    _cols = std::max(1, serverNumber("katyusha_col"));
    _shots = serverNumber("katyusha_attack_count");
    _duration = skill->duration.get();
    _radius = static_cast<float>(skill->att_angle.get());
    _elapsed = 0;
    _shotsLeft = 0;
    showRing();
    cancelAllowed = true;
    _phase = Phase::Aiming;
}

float RkBattleSkillKatyusha::ringScale(float detectRange, float pictureWidth) {
    // Makes the ring's width twice the firing distance: a range of 300 and a picture 200 wide give
    // 600 / 200 = 3.
    return pictureWidth > 0.f ? 2.f * detectRange / pictureWidth : 1.f;
}

void RkBattleSkillKatyusha::showRing() {
    removeRing();
    RkBattlePlayer* anchor = getAnchor();
    engine::Node* parent = anchor ? anchor->findInChildByName(kRingParent) : nullptr;
    if (!parent) {
        engine::log("rocket barrage: no \"%s\" on the member; no range ring", kRingParent);
        return;
    }
    engine::Sprite* ring = engine::Sprite::create(kRingPicture);
    if (!ring) return;
    const float scale = ringScale(getRow()->detect_range.get(), ring->contentSize().width);
    ring->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ring->setPosition(kRingPosition);
    ring->setScale(scale);
    parent->addChild(ring, 0, kRingTag);
    // Pulses half a scale step above and below the true size, one second each way, until
    // removeRing stops it.
    ring->runAction(engine::ForeverAction::create(engine::SequenceAction::create(
        {engine::ScaleAction::to(1.f, scale + 0.5f), engine::ScaleAction::to(1.f, scale - 0.5f)})));
    // Holds its own reference, so removeRing can still use the ring if the parent has dropped it.
    _ring = engine::RefPtr<engine::Sprite>(ring);
}

void RkBattleSkillKatyusha::removeRing() {
    if (_ring) {
        _ring->stopAllActions();
        _ring->removeFromParent();
    }
    _ring.reset();
}

bool RkBattleSkillKatyusha::moveToPoint(const engine::Vec2& point) {
    // Once the target is chosen the barrage keeps it: later taps change
    // nothing.
    if (_phase != Phase::Aiming) return _phase != Phase::Idle;
    RkSkillTemplate* skill = getRow();
    RkBattlePlayer* anchor = getAnchor();
    if (!skill || !anchor || _uses >= skill->hp.get()) return false;
    RkBattleSkillBase::moveToPoint(point);
    // From here stopSkill has no effect until finish or a refused walk allows it again.
    cancelAllowed = false;
    // Set before playAction or moveTo, since playAction ignores a call in another phase.
    _phase = Phase::Walking;
    const RkBattleSkillApproach::Step step =
        RkBattleSkillApproach::toward(anchor->getPosition(), point, skill->detect_range.get());
    if (step.inRange) {
        playAction();
    } else if (!getSoldier()->moveTo(true, step.standPoint)) {
        // The squad cannot go there: still aiming.
        cancelAllowed = true;
        _phase = Phase::Aiming;
    }
    return true;
}

void RkBattleSkillKatyusha::playAction() {
    // Several members may arrive; the first one moves the phase on, so the charge and the set-up
    // happen once.
    if (_phase != Phase::Walking) return;
    RkSkillTemplate* skill = getRow();
    RkBattlePlayer* anchor = getAnchor();
    if (!skill || !anchor) return;
    if (isPaidUse()) {
        // Checked again: the ammunition may have gone since the button.
        if (!canPay()) {
            engine::log("rocket barrage: not enough ammunition left to set up");
            finish();
            return;
        }
        RkUserData* user = player();
        user->curr_ammos.set(user->curr_ammos.get() - skill->def.get());
    }
    removeRing();
    _phase = Phase::SettingUp;
    onPlayWaiting(1.f);
    if (anchor->getBattleAction()) anchor->getBattleAction()->operation();
}

void RkBattleSkillKatyusha::onPlayAnimationEndEvent(engine::Ref* /*sender*/) {
    if (_phase != Phase::SettingUp) return;
    randomBombPoints();
    // Counted once the set-up is over. isPaidUse must be asked before this, or it would judge the
    // next use.
    ++_uses;
    _phase = Phase::CountingDown;
    scheduleEvery(kCountKey, 1.f, [this](float dt) { attackCountTimer(dt); });
}

void RkBattleSkillKatyusha::randomBombPoints() {
    _offsets.clear();
    // Each row of the grid gets its own strip of the height, while x is drawn over the full width.
    // With a height of 300 and 3 rows, a strip is 100 high and row 0 gives y from -150 to -50. The
    // offsets are centred on the target.
    const int rowHeight = _height / _rows;
    for (int i = 0; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            const int x = RkUtility::random(0, _width) - _width / 2;
            const int y = RkUtility::random(i * rowHeight, (i + 1) * rowHeight) - _height / 2;
            _offsets.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
    // The server's shot count may ask for more shots than there are points.
    _shotsLeft = std::min(_shots, static_cast<int>(_offsets.size()));
}

void RkBattleSkillKatyusha::attackCountTimer(float /*dt*/) {
    // With a duration of 3, the first two ticks show 3 and 2 and return; the third brings
    // `_elapsed` to 3 and goes on to start the firing. A duration of 0 fires on the first tick.
    if (_elapsed < _duration) {
        RkBattleHudLink::get().setCurrSimpleInfo(
            RkCountdownTimer::getRemainTimeString(static_cast<float>(_duration - _elapsed)));
        ++_elapsed;
        if (_elapsed < _duration) return;
    }
    // Stopped before the firing timer starts, so no further tick can start it again.
    engine::Scheduler::getInstance().unschedule(this, kCountKey);
    RkBattleHudLink::get().setCurrSimpleInfo("");
    _phase = Phase::Firing;
    scheduleEvery(kAttackKey, static_cast<float>(serverNumber("katyusha_attack_interval")),
                  [this](float dt) { startAttack(dt); });
}

void RkBattleSkillKatyusha::startAttack(float /*dt*/) {
    // Counts down first and then serves as the index: 3 shots use offsets 2, 1 and 0, and the last
    // one finishes the use. If there were none to fire, it becomes -1 and the use ends without
    // touching the list.
    --_shotsLeft;
    if (_shotsLeft < 0) {
        finish();
        return;
    }
    const engine::Vec2 target = getSoldier() ? getSoldier()->skillPoint.get() : engine::Vec2();
    hitHarm(target + _offsets[static_cast<size_t>(_shotsLeft)]);
    if (_shotsLeft == 0) finish();
}

void RkBattleSkillKatyusha::hitHarm(const engine::Vec2& point) {
    RkSkillTemplate* skill = getRow();
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!skill) return;
    RkEffectsExplode* explosion = RkEffectsExplode::create(
        RkNumberTemplate::fill("LayerEffectExplode%d.csb", {kExplosionLayout}));
    if (!explosion) return;
    // Keeps the explosion alive until the method ends, as getShot is still handed it after
    // loading.
    engine::RefPtr<RkEffectsExplode> keep(explosion);
    // The damage and radius come from the row, and the radius also picks the members caught below.
    explosion->attack = skill->att.get();
    explosion->blastRadius = _radius;
    explosion->setPosition(point);
    explosion->loadJsonWithUI();
    if (!world) return;
    // Both sides: the barrage does not tell friend from foe.
    std::vector<RkBattlePlayer*> caught;
    world->getPlayerByPointAndRange(caught, point, _radius, kSideOwn);
    world->getPlayerByPointAndRange(caught, point, _radius, kSideEnemy);
    for (RkBattlePlayer* member : caught) member->getShot(explosion);
}

void RkBattleSkillKatyusha::finish() {
    // Both timers are stopped whatever the phase, because this is reached from the firing and also
    // from a failed payment.
    engine::Scheduler::getInstance().unschedule(this, kCountKey);
    engine::Scheduler::getInstance().unschedule(this, kAttackKey);
    // The side panel's text is cleared only in the phases that may have written it.
    if (_phase == Phase::CountingDown || _phase == Phase::Firing)
        RkBattleHudLink::get().setCurrSimpleInfo("");
    removeRing();
    _phase = Phase::Idle;
    _shotsLeft = 0;
    cancelAllowed = true;
    removeSelfSkillBySoldier();
    // A new use starts from no target.
    if (getSoldier()) getSoldier()->skillPoint.set(engine::Vec2());
}

void RkBattleSkillKatyusha::stopSkill() {
    // Once a target is taken the barrage cannot be cancelled this way.
    if (!cancelAllowed) return;
    RkBattleSkillBase::stopSkill();
    removeRing();
    // Back to idle, or doSkill would refuse the next tap.
    if (_phase == Phase::Aiming) _phase = Phase::Idle;
}

void RkBattleSkillKatyusha::leaveSoldier() {
    removeRing();
    // Unlike stopSkill, this resets the phase even when cancelling is not allowed.
    _phase = Phase::Idle;
    RkBattleSkillBase::leaveSoldier();
}

void RkBattleSkillKatyusha::onClickOKEvent(engine::Ref* /*sender*/) {
    if (isCanFreeUse()) consumeOnceSkillFreeCount();
}
