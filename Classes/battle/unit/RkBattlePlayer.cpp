/*
 * Runs one unit on the map: walking, aiming, firing and hit points. Sprite events drive it: a
 * started animation begins the next walking step, a firing frame goes to the AI's attack(), a loop
 * end asks the AI manager for a decision, and a finished death raises retreatEvent once.
 * onUpdateAI() adds the work of each tick: bullets, drawing order, position and the AI's own
 * action. The weapon kind must be set before the layout is loaded, because it chooses the sprite,
 * and init() must make _parentLayout, the node that really moves, before the unit can tick or
 * walk.
 */
#include "Classes/battle/unit/RkBattlePlayer.h"

#include <algorithm>
#include <cmath>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/ai/RkBattleAIManager.h"
#include "Classes/battle/ai/RkBattleFighterAI.h"
#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/sprite/RkSpriteTank.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/unit/RkBattleWidgetLoadingBar.h"
#include "Classes/data/RkAIData.h"
#include "Classes/data/RkArmamentData.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kMaxLastPoints = 20;
constexpr int kRepeatLimit = 3;
// Speed factors of the speed states 1 to 6.
constexpr float kSpeedFactors[] = {1.0f, 0.9f, 2.0f, 0.8f, 0.4f, 1.4f};

// The zero vector stands for "no point" in _nextPoint, _finalPoint and _movePoint, so the map's
// origin cannot serve as a destination.
bool isZero(const engine::Vec2& point) {
    return point == engine::Vec2();
}

bool startsWith(const std::string& text, const char* prefix) {
    return RkUtility::stringStartWith(text, prefix);
}

// The row of that exact name in one weapon list.
template <class T>
RkArmamentBase* exactRow(const RkVectorDataTemplate<T>& rows, const std::string& name) {
    for (T* row : rows.getRows()) {
        if (row->name.getString() == name) return row;
    }
    return nullptr;
}
}  // namespace

RkBattlePlayer* RkBattlePlayer::create() {
    return engine::createWithInit<RkBattlePlayer>();
}

RkBattlePlayer::RkBattlePlayer() : _attributes(new RkDataObjectAttBase()) {
    // The counted pointer holds the block; its creation reference goes.
    _attributes->release();
}

RkBattlePlayer::~RkBattlePlayer() {
    // Listeners hear of the end first, while the AI and the sprite player are still attached.
    destroyEvent.raiseEvent(this);
    destroyEvent.releaseAllEvents();
    releaseBattleAI();
    // The sprite player is reference-counted and can outlive this member, so the four handlers
    // added in onAfterLoadJsonWithUI() must be taken off again.
    if (_spritePlayer) {
        _spritePlayer->getAnimationStartedEvent().releaseEvent(this);
        _spritePlayer->getFiringEvent().releaseEvent(this);
        _spritePlayer->getDeathEndEvent().releaseEvent(this);
        _spritePlayer->getLoopEndEvent().releaseEvent(this);
    }
    _battleSoldier = nullptr;
}

void RkBattlePlayer::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    // Comes first because the rest of this method uses _spritePlayer without a null check.
    createSprite(root);
    if (auto* label = dynamic_cast<engine::ui::Text*>(findInChildByName("labRoleName"))) {
        if (_weaponKind != 2000) label->setString(playerName);
    }
    _defIcon = findInChildByName("icon_def");
    _fearIcon = findInChildByName("icon_fear");
    _forcedMarchIcon = findInChildByName("icon_forced_march");
    for (engine::Node* icon : {_defIcon, _fearIcon, _forcedMarchIcon}) {
        if (icon) icon->setVisible(false);
    }
    if (engine::Node* level = findInChildByName("icon_lv")) {
        level->setVisible(side == kSideEnemy && soldierType == 1);
    }
    // Side and weapon kind select the animation row, so both must be set before the sprite's first
    // run().
    _spritePlayer->setCamp(side);
    _spritePlayer->setWeaponKind(_weaponKind);
    _spritePlayer->getAnimationStartedEvent().addEvent(this,
                                                       &RkBattlePlayer::playAnimationEndEvent);
    _spritePlayer->getFiringEvent().addEvent(this, &RkBattlePlayer::onAttackEvent);
    _spritePlayer->getDeathEndEvent().addEvent(this, &RkBattlePlayer::onDieEvent);
    _spritePlayer->getLoopEndEvent().addEvent(this, &RkBattlePlayer::onAIEvent);
    addChild(_spritePlayer);
    createBattleAction();
    schedule(&RkBattlePlayer::onUpdateAI);
}

void RkBattlePlayer::createSprite(engine::ui::Layout* root) {
    (void)root;
    if (isVehicle()) {
        RkSpriteTank* tank = RkSpriteTank::create();
        tank->setDisplaySprite(dynamic_cast<engine::Sprite*>(findInChildByName("downSprite")));
        tank->setTurretSprite(dynamic_cast<engine::Sprite*>(findInChildByName("topSprite")));
        _spritePlayer = tank;
    } else {
        _spritePlayer = RkSpritePlayer::create();
        // This kind shows a still image and gets no display sprite. Its sprite player therefore
        // starts no loop and sends no loop-end or started events; the unit lives by onUpdateAI()
        // alone.
        if (_weaponKind == 2000) {
            if (auto* image = dynamic_cast<engine::ui::ImageView*>(findInChildByName("imgFighter")))
                image->loadTexture(imageName);
        } else {
            _spritePlayer->setDisplaySprite(
                dynamic_cast<engine::Sprite*>(findInChildByName("RoleSprite")));
        }
    }
    _hpBar = dynamic_cast<engine::ui::LoadingBar*>(findInChildByName("loadingBarHp"));
    if (_hpBar) _hpBar->setPercent(100.f);
    // For these kinds lookPoint() measures the facing from the head node instead of from
    // _position.
    if (_weaponKind >= 1 && _weaponKind <= 99) _headNode = findInChildByName("nodeHead");
}

void RkBattlePlayer::createBattleAction() {
    _battleAction = RkBattleActionBase::create(_weaponKind, side);
    if (_battleAction) _battleAction->init(_spritePlayer, this);
}

void RkBattlePlayer::init(bool clickable) {
    // The member becomes a child of this layout, and from here on the layout is what gets moved;
    // _position only follows it.
    _parentLayout = engine::ui::Layout::create();
    _parentLayout->setPosition(_position);
    _parentLayout->addChild(this);
    if (clickable) {
        bindTouch(this, [this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::Ended) return;
            RkUtility::playEffect("button");
            clickEvent.raiseEvent(this);
        });
    }
    scheduleOnce(&RkBattlePlayer::resetHPPoint, 0.0001f);
}

// The prefix picks the one list to search, and the full name must then match exactly. An unknown
// name is logged and leaves the previous weapon, kind, ranges and suppression as they were.
void RkBattlePlayer::setAttAngle(const std::string& weaponName) {
    RkArmamentData* arms = RkArmamentData::getRkArmamentData();
    RkArmamentBase* row = nullptr;
    if (arms && startsWith(weaponName, "WEAPON")) {
        row = exactRow(arms->getWeapons(), weaponName);
    } else if (arms && startsWith(weaponName, "GUNNERY")) {
        row = exactRow(arms->getGunnerys(), weaponName);
    } else if (arms && startsWith(weaponName, "TANK")) {
        row = exactRow(arms->getTanks(), weaponName);
    }
    if (!row) {
        engine::log("battle member: no weapon \"%s\"", weaponName.c_str());
        return;
    }
    _weapon = row;
    _weaponKind = row->type.get();
    _attackRange = row->att_angle.get();
    _ammosFrameCount = row->ammos_frame_count.get();
    _attributes->suppress.set(row->suppress.get());
}

void RkBattlePlayer::setAIRow(RkAITemplate* row) {
    _aiRange = row ? row->range.get() : 0;
    _hearingRange = row ? row->hearing_range.get() : 0;
}

void RkBattlePlayer::setBattleAI(RkBatAIBase* ai) {
    // The AI being replaced may still be held elsewhere, so it loses its owner before the pointer
    // changes. Setting the same AI again skips this, and null leaves the member without one.
    if (_battleAI && _battleAI.get() != ai) _battleAI->setOwner(nullptr);
    _battleAI = engine::RefPtr<RkBatAIBase>(ai);
    if (ai) ai->setOwner(this);
}

void RkBattlePlayer::releaseBattleAI() {
    // An AI still running (its caller keeps it) must not reach this member
    // any more.
    if (_battleAI) _battleAI->setOwner(nullptr);
    _battleAI.reset();
}

RkBattleFighter* RkBattlePlayer::getFighterRow() const {
    auto* fighter = dynamic_cast<RkBattleFighterAI*>(_battleAI.get());
    return fighter ? fighter->getFighterRow() : nullptr;
}

void RkBattlePlayer::onUpdateAI(float dt) {
    // A dead or withdrawn unit does nothing here, so its waiting bullets are not released by this
    // tick either.
    if (battleState.get() == kSoldierWithdrawn || hp.get() <= 0 || !_parentLayout) return;
    releaseBullets();
    if (dt != 0.f) {
        // Units lower on the screen are drawn in front: y 300 gives 9700 and y 100 gives 9900.
        const int z = 10000 - static_cast<int>(_parentLayout->position().y);
        if (_parentLayout->localZ() != z) _parentLayout->setLocalZ(z);
    }
    // The move action shifts the layout, not _position, so the new place is copied here and the
    // world is told only when it changed. This comes before the AI call, which then works with the
    // current position.
    if (_position != _parentLayout->position()) {
        _position = _parentLayout->position();
        if (RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld())
            world->onPlayerMoved(this);
    }
    // The AI may let this member go; it stays alive to the end of the call.
    engine::RefPtr<RkBatAIBase> ai = _battleAI;
    if (ai && RkBattleWorldAccess::getCurrWorld()) ai->getAction(dt);
}

// Called once a tick. The first bullet of a batch leaves at once, because the count starts at 0.
// With a cycle of 6, three bullets leave at counts 0, 6 and 12; then the queue is empty and the
// count returns to 0 for the next batch.
void RkBattlePlayer::releaseBullets() {
    if (_pendingBullets.empty()) {
        _frameCount = 0;
        return;
    }
    // A weapon without an ammunition cycle lets one bullet go a tick.
    if (_ammosFrameCount <= 0 || _frameCount % _ammosFrameCount == 0) {
        // The local reference keeps the bullet alive through play() after its queue entry is
        // erased.
        engine::RefPtr<RkEffectsBase> bullet = _pendingBullets.front();
        _pendingBullets.erase(_pendingBullets.begin());
        bullet->play();
    }
    _frameCount = _pendingBullets.empty() ? 0 : _frameCount + 1;
}

void RkBattlePlayer::addPendingBullet(RkEffectsBase* bullet, bool front) {
    if (!bullet) return;
    if (front) {
        _pendingBullets.emplace(_pendingBullets.begin(), bullet);
    } else {
        _pendingBullets.emplace_back(bullet);
    }
}

// Decisions are made at loop ends, and the sprite sends that event only when its current and
// target postures agree, so none falls in the middle of a posture change.
void RkBattlePlayer::onAIEvent(engine::Ref* /*sender*/) {
    if (hp.get() <= 0 || isWithdrawing()) return;
    if (RkBattleAIManager* manager = RkBattleAIManager::getManager()) manager->doAI(this);
}

void RkBattlePlayer::onAttackEvent(engine::Ref* /*sender*/) {
    // The sprite raises this event at both the start and the end of firing; only the start, with
    // isFiring() true, may attack. Without a target the shot goes to a point 200 units ahead in
    // the facing direction.
    if (!_spritePlayer || !_spritePlayer->isFiring()) return;
    const engine::Vec2 point =
        _target ? _target->getPosition()
                : RkUtility::getAlertPointByDirection(_position, 200.f, _direction);
    engine::RefPtr<RkBatAIBase> ai = _battleAI;
    if (ai) ai->attack(point);
}

void RkBattlePlayer::onDieEvent(engine::Ref* /*sender*/) {
    // The death loops until the world takes the member off the map.
    if (_deathAnnounced) return;
    _deathAnnounced = true;
    retreatEvent.raiseEvent(this);
}

void RkBattlePlayer::onWaitingTimeEndEvent(engine::Ref* /*sender*/) {
    if (_spritePlayer) {
        // The animations must be queued before stopWaiting(), which empties this list.
        for (int type : _waitingAnimations) _spritePlayer->addAnimation(type);
    }
    stopWaiting();
}

// Uses an invisible loading bar as the timer. Removing the old bar by its tag means that a second
// call restarts the wait instead of running two side by side.
void RkBattlePlayer::waitingTime(float seconds) {
    if (!_parentLayout) return;
    _waiting = true;
    _parentLayout->removeChildByTag(kWaitingBarTag);
    RkBattleWidgetLoadingBar* bar = RkBattleWidgetLoadingBar::create();
    bar->setTimeSpan(seconds);
    bar->loadJsonWithUI();
    bar->setVisible(false);
    bar->getEndEvent().addEvent(this, &RkBattlePlayer::onWaitingTimeEndEvent);
    _parentLayout->addChild(bar, 0, kWaitingBarTag);
}

// Also serves to cancel a wait: the stored animations are dropped without being played.
void RkBattlePlayer::stopWaiting() {
    _waitingAnimations.clear();
    _waiting = false;
    if (_parentLayout) _parentLayout->removeChildByTag(kWaitingBarTag);
}

void RkBattlePlayer::resetAlertTime() {
    if (_battleAI) _battleAI->resetAlertTime();
}

int RkBattlePlayer::getFormationState() const {
    return _battleSoldier ? _battleSoldier->formationState : 0;
}

int RkBattlePlayer::getSuppressionLevel() const {
    return _battleSoldier ? _battleSoldier->getSuppressLevel() : 0;
}

// A state outside 1 to 6 changes nothing. With a base speed of 2, state 3 gives 4 and state 5
// gives 0.8.
void RkBattlePlayer::setSpeed(int state) {
    if (state >= 1 && state <= 6) {
        _speedState = state;
        _speed = _attributes->getSpeed() * kSpeedFactors[state - 1];
    }
}

float RkBattlePlayer::getCurrSpeed() {
    // Worked out again on every call, so a change of the base speed takes effect at the next step.
    setSpeed(_speedState);
    return _speed;
}

// Only prepares the path. Walking begins when the sprite next reports a started walking animation,
// and a non-zero _finalPoint is what tells playAnimationEndEvent() that there is somewhere to go.
void RkBattlePlayer::findPath(const engine::Vec2& point) {
    _finalPoint = point;
    _findPath.findPath(point);
}

bool RkBattlePlayer::move(const engine::Vec2& point) {
    if (!RkBattleWorldAccess::getCurrWorld()) return false;
    _movePoint = point;
    return true;
}

void RkBattlePlayer::stopMove() {
    // With no final point, later animation events start no new step. The stopped sequence does not
    // reach its closing callback either, so moveEnd() is not run for this step.
    _finalPoint = engine::Vec2();
    if (_moveAction && _parentLayout) _parentLayout->stopAction(_moveAction.get());
    _moveAction.reset();
}

bool RkBattlePlayer::repeatMove(const engine::Vec2& point) {
    // The third arrival at one step point means the member walks in a
    // circle: two earlier visits are enough to stop it.
    const auto seen = std::count(_lastPoints.begin(), _lastPoints.end(), point);
    if (seen < kRepeatLimit - 1) return false;
    stopMove();
    return true;
}

// Keeps the latest 20 step points for repeatMove(); older visits drop out and no longer count as
// walking in a circle.
void RkBattlePlayer::resetLastPoint(const engine::Vec2& point) {
    _lastPoints.push_back(point);
    if (static_cast<int>(_lastPoints.size()) > kMaxLastPoints)
        _lastPoints.erase(_lastPoints.begin());
}

void RkBattlePlayer::playAnimationEndEvent(engine::Ref* /*sender*/) {
    if (!_spritePlayer || !_parentLayout) return;
    // Only a moving type on an unlocked sprite may carry the member along; otherwise the planned
    // step is dropped.
    if (!RkUtility::canMove(_spritePlayer->getCurrentType()) || _spritePlayer->isLocked()) {
        _nextPoint = engine::Vec2();
        _findPath.pushing(_position, _position);
        return;
    }
    // A step under way is left to finish. A next point without a move action is not such a step:
    // it is what a vehicle leaves behind while its hull turns, and it is worked out afresh here.
    if ((!isZero(_nextPoint) && _moveAction) || isZero(_finalPoint)) return;
    engine::Vec2 waypoint;
    const bool found = _findPath.getPoint(isVehicle() ? 2 : 1, _position, &waypoint);
    _nextPoint = found ? waypoint : engine::Vec2();
    // The path is used up, but the step just fetched is still walked, since the checks below look
    // only at _nextPoint. moveEnd() later recognises the last step by the zero _finalPoint.
    if (_findPath.isEnd()) {
        _movePoint = engine::Vec2();
        _finalPoint = engine::Vec2();
        if (_battleSoldier) {
            _battleSoldier->beginCombatFormation(RkUtility::getNormalPointBySoldier(_position));
        }
    }
    if (isZero(_nextPoint)) return;
    const float toWaypoint = _position.distance(_nextPoint);
    // Suppression shortens the step: with a waypoint 40 away and a share of 50, the distance asked
    // for is 20. A member without a squad goes the full way.
    const int share = _battleSoldier ? _battleSoldier->getSuppressSpeed() : 100;
    _nextPoint = RkUtility::getAlertPoint(toWaypoint * static_cast<float>(share) / 100.f, _position,
                                          _nextPoint);
    if (repeatMove(_nextPoint)) return;
    resetLastPoint(_nextPoint);
    if (isVehicle()) {
        // The cast relies on createSprite() having made an RkSpriteTank, so isVehicle() must give
        // the same answer then and now.
        auto* tank = static_cast<RkSpriteTank*>(_spritePlayer);
        const int direction = RkUtility::getDirectionBy36(_position, _nextPoint);
        _direction = direction;
        // A vehicle turns on the spot before it drives. The hull turns by single steps, and the
        // tank sprite's started event at the end of the turn brings control back here, now with
        // matching directions.
        if (direction != tank->getDirection()) {
            tank->run(direction);
            return;
        }
    } else {
        _direction = RkUtility::getDirection(_position, _nextPoint);
        _spritePlayer->run(_direction);
    }
    const float speed = getCurrSpeed();
    // A unit that cannot walk stands where it is.
    if (!(speed > 0.f)) {
        _nextPoint = engine::Vec2();
        return;
    }
    // At speed 1, ten units take 0.3 s; 50 units at speed 2 take 50 / 10 * 0.3 / 2 = 0.75 s.
    const float seconds = _position.distance(_nextPoint) / 10.f * 0.3f / speed;
    // The reference is kept so that stopMove() can stop exactly this action.
    _moveAction = engine::RefPtr<engine::Action>(
        engine::SequenceAction::create({engine::MoveAction::to(seconds, _nextPoint),
                                        engine::CallbackAction::create([this]() { moveEnd(); })}));
    _parentLayout->runAction(_moveAction.get());
}

void RkBattlePlayer::moveEnd() {
    if (!_parentLayout) return;
    _position = _parentLayout->position();
    _nextPoint = engine::Vec2();
    // Both the point and the action are cleared before playAnimationEndEvent() is called below,
    // which would otherwise take this step as still running.
    _moveAction.reset();
    // A zero final point means the whole path is done, not just one step; otherwise the next step
    // follows at the bottom.
    if (isZero(_finalPoint)) {
        if (_battleSoldier && _battleSoldier->formationBegun) {
            if (inFormation) {
                inFormation = false;
                moveOrder = false;
            }
            // The squad's formation counts as finished only when no member is still following;
            // until then an arriving member settles just its own flags.
            const auto& members = _battleSoldier->getPlayers();
            if (std::none_of(members.begin(), members.end(),
                             [](const RkBattlePlayer* m) { return m->following; })) {
                _battleSoldier->formationBegun = false;
                _battleSoldier->formationState = 1;
                _battleSoldier->resetForcedMarch();
            }
        }
        if (_target) lookPoint(_target);
        // The manager hears of the arrival only once nobody in the squad is still following, so
        // stragglers hold the message back.
        if (_battleSoldier && !following) {
            const auto& members = _battleSoldier->getPlayers();
            RkBattleAIManager* manager = RkBattleAIManager::getManager();
            if (manager && std::none_of(members.begin(), members.end(),
                                        [](const RkBattlePlayer* m) { return m->following; })) {
                manager->onMoveEnd(this);
            }
        }
        // A forced march ends on arrival: into battle with a target, else into alert with the
        // alert time started anew.
        if (battleState.get() == kSoldierForcedMarch) {
            battleState.set(_target ? kSoldierInBattle : kSoldierAlert);
            if (!_target) resetAlertTime();
        }
        // A skill waiting for its squad to arrive (a throw, a barrage) takes
        // over from the rest pose.
        RkBattleSkillBase* skill = _battleSoldier ? _battleSoldier->getCurrSkill() : nullptr;
        if (skill)
            skill->playAction();
        else if (_battleAction)
            _battleAction->await();
        RkBattleHudLink::get().setMarkerPoint(this, _position);
        return;
    }
    RkBattleHudLink::get().setMarkerPoint(this, _position);
    // The end of one step starts the next; the sprite keeps its walk.
    playAnimationEndEvent(nullptr);
}

void RkBattlePlayer::lookPoint(const engine::Vec2& point) {
    if (isWithdrawing() || !_spritePlayer) return;
    // Heavier kinds aim with the turret alone; the hull and _direction stay as they are, so aiming
    // does not disturb driving.
    if (_weaponKind > 399) {
        if (auto* tank = dynamic_cast<RkSpriteTank*>(_spritePlayer)) {
            tank->setTurretTarget(RkUtility::getDirectionBy36(_position, point));
        }
        return;
    }
    engine::Vec2 from = _position;
    if (_headNode && _parentLayout && _parentLayout->parent()) {
        // Converted into the space of the layout's parent, the one _position is given in, so that
        // it can be compared with the point.
        from = _parentLayout->parent()->convertToNodeSpace(
            _headNode->convertToWorldSpace(engine::Vec2()));
    }
    _direction = RkUtility::getDirection(from, point);
    _spritePlayer->run(_direction);
}

void RkBattlePlayer::lookPoint(RkBattlePlayer* other) {
    if (other) lookPoint(other->getPosition());
}

bool RkBattlePlayer::isWithdrawing() const {
    return isWithdrawState(battleState.get());
}

void RkBattlePlayer::updateHP() {
    const int maxHp = _attributes->getHp();
    // A maximum of zero shows an empty bar instead of dividing by zero.
    if (_hpBar) _hpBar->setPercent(maxHp > 0 ? hp.get() * 100.f / maxHp : 0.f);
    if (!_battleSoldier) return;
    RkBattleHudLink& hud = RkBattleHudLink::get();
    hud.resetCurrSoldierUI(_battleSoldier);
    if (!hud.hasPlayedItem(_battleSoldier)) return;
    // The squad's share is taken from the totals, not averaged over members: 30 of 100 and 50 of
    // 300 make 80 of 400, which is 20 percent.
    long long sum = 0;
    long long sumMax = 0;
    for (RkBattlePlayer* member : _battleSoldier->getPlayers()) {
        sum += member->hp.get();
        sumMax += member->getAttributes()->getHp();
    }
    hud.setPlayedItemHP(_battleSoldier, sumMax > 0 ? sum * 100.f / sumMax : 0.f);
}

void RkBattlePlayer::setHPVisible(bool visible) {
    if (_hpBar) _hpBar->setVisible(visible);
}

void RkBattlePlayer::showStateImg(int kind, bool visible) {
    // Kinds other than 1 and 2 have no icon and are ignored.
    engine::Node* icon = kind == 1 ? _fearIcon : kind == 2 ? _defIcon : nullptr;
    if (icon) icon->setVisible(visible);
}

void RkBattlePlayer::showForcedMarch(bool visible) {
    if (_forcedMarchIcon) _forcedMarchIcon->setVisible(visible);
}

// Fits bar, name and content size to the picture, for the neutral side only. A picture 80 wide and
// 60 high with a bar 10 high puts the bar at (40, 70), and a label 20 high at (40, 90); without a
// bar the label goes to y 80.
void RkBattlePlayer::resetHPPoint(float /*dt*/) {
    if (side != kSideNeutral) return;
    auto* role = dynamic_cast<engine::Sprite*>(findInChildByName("RoleSprite"));
    if (!role) return;
    const engine::Size size = role->contentSize();
    role->setPosition(size.width * 0.5f, role->position().y);
    float top = size.height;
    if (_hpBar) {
        top += _hpBar->contentSize().height;
        _hpBar->setPosition(size.width * 0.5f, top);
        _hpBar->setWidth(size.width);
    }
    if (engine::Node* label = findInChildByName("labRoleName")) {
        label->setPosition(size.width * 0.5f, top + label->contentSize().height);
    }
    setContentSize(size);
}
