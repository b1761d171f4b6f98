/*
 * Resolves shots, death, target choice and hearing for one unit on the battle map. A hit runs
 * through getShot, which works out the harm, lowers hp and then either starts the death or turns
 * the survivor on its shooter. Target and foes are two ends of one link: code that changes _target
 * also removes this member from the old target's _foes and adds it to the new one's. Both ends are
 * raw pointers, so forgetPlayer has to run on the others when a member leaves the field.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/battle/ai/RkBattleAIManager.h"
#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/effect/RkEffectsImg.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/sprite/RkSpriteTank.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

namespace {
// A shot from behind counts this much more.
constexpr float kBehindFactor = 1.5f;
// A member in a fight switches to a newly seen enemy only this close.
constexpr float kSwitchRange = 300.f;
constexpr int kSquadInBattle = 8;

bool isDeathAnimation(int type) {
    return type >= kAnimationDie && type <= kAnimationDieOther;
}
}  // namespace

// Weapon kinds from 400 up count direction in steps of 10 degrees, the rest in steps of 45 offset
// by 90. Direction 1 gives -45, which the second modulo folds to 315.
int RkBattlePlayer::getFacingAngle() const {
    if (_weaponKind > 399) return (_direction * 10) % 360;
    return ((_direction * 45 - 90) % 360 + 360) % 360;
}

// The band from 91 to 269 is symmetric about 180, so the difference needs no wrapping: facing 350
// with the shot from 10 gives 340, which counts as the front.
float RkBattlePlayer::getShotFactor(const engine::Vec2& from) const {
    const int difference = std::abs(getFacingAngle() - RkUtility::getAngle(_position, from));
    return difference >= 91 && difference <= 269 ? kBehindFactor : 1.f;
}

// The result is signed and gets added to hp: harm 50 against defence 20 is 50 * -80 / 100 = -40.
// Multiplying in double keeps a large harm from overflowing int before the clamp.
int RkBattlePlayer::getDefendedHarm(int harm, int defence) {
    return RkUtility::clampToInt(static_cast<double>(harm) * (defence - 100) / 100.0);
}

void RkBattlePlayer::getShot(RkEffectsBase* bullet) {
    if (!bullet) return;
    // The shot may make the world let this member go.
    engine::RefPtr<RkBattlePlayer> keep(this);
    RkBattlePlayer* shooter = bullet->getOwner();
    const float factor = getShotFactor(bullet->startPoint);
    if (hp.get() < 1) {
        // Shots at a dead member only take its death further.
        if (_dying) {
            // While a death animation plays, further shots change nothing. A dying member whose
            // sprite shows something else is announced as leaving straight away.
            if (!_spritePlayer || !isDeathAnimation(_spritePlayer->getCurrentType())) {
                retreatEvent.raiseEvent(this);
            }
        } else {
            dieNow();
        }
        return;
    }
    // Continues the signed harm: a defended -40 from behind with damageFactor 1 becomes -60.
    auto harmOf = [&]() {
        const int defended = getDefendedHarm(bullet->getHarm(), _attributes->getDef());
        return RkUtility::clampToInt(static_cast<double>(defended) * factor * bullet->damageFactor);
    };
    // A withdrawing member is hurt only by a shooter of the enemy side, and it neither changes its
    // AI state nor picks a target.
    if (isWithdrawing()) {
        if (shooter && shooter->side == kSideEnemy) {
            hp.set(RkUtility::addClamped(hp.get(), harmOf()));
            if (hp.get() <= 0) dieNow();
            SprayBlood(bullet);
            updateHP();
        }
        return;
    }
    // Set before the vehicle check below, so even a shot that cannot hurt a vehicle puts it and
    // its squad into the fight.
    aiState.set(kFightUnderFire);
    if (_battleSoldier) _battleSoldier->squadAIState = kSquadInBattle;
    if (!SprayBlood(bullet)) return;
    hp.set(RkUtility::addClamped(hp.get(), harmOf()));
    if (hp.get() <= 0) {
        dieNow();
        if (shooter && bullet->side == kSideOwn && shooter->getBattleSoldier()) {
            shooter->getBattleSoldier()->addKill();
        }
    } else if (shooter) {
        if (bullet->side == kSideOwn && shooter->getBattleSoldier()) {
            RkBattleSoldier* squad = shooter->getBattleSoldier();
            squad->addHit();
            // The attribute receives the squad's count, read after addHit, not a tally of the
            // shooter's own.
            shooter->getAttributes()->hitCount.set(squad->hitCount);
            RkBattleHudLink& hud = RkBattleHudLink::get();
            if (hud.hasPlayedItem(squad)) {
                hud.showShooterLevel(squad, shooter->getAttributes()->battleLevel.get());
            }
        }
        // The shooter replaces the target only when strictly nearer. If it already is the target,
        // the distances are equal and nothing changes.
        if (_target) {
            if (shooter->getPosition().distance(_position) <
                _target->getPosition().distance(_position)) {
                _target->removeFoePlayer(this);
                _target = shooter;
                shooter->addFoe(this);
                lookPoint(shooter);
            }
        } else {
            setSoldierFight(shooter);
        }
        if (_battleAction) _battleAction->shifted(kPostureLying);
        moveOrder = false;
        if (RkBattleAIManager* manager = RkBattleAIManager::getManager()) manager->onMoveEnd(this);
    }
    updateHP();
}

bool RkBattlePlayer::SprayBlood(RkEffectsBase* bullet) {
    // Vehicles are hurt only by anti-vehicle shots, and do not bleed.
    if (isVehicle()) return bullet->antiVehicle;
    const std::string picture =
        "Action/effect/3/a" + std::to_string(RkUtility::random(1, 3)) + ".png";
    // The splash is only decoration: if the picture cannot be created, the shot still counts.
    if (RkEffectsImg* blood = RkEffectsImg::create(picture, 2.f, true, engine::Vec2(0.f, 0.5f))) {
        blood->setPosition(_position);
        blood->setScale(0.5f);
        blood->play();
    }
    return true;
}

// The flag is set before anything else, so a handler that leads back here finds the death already
// begun and it starts only once.
void RkBattlePlayer::dieNow() {
    if (_dying) return;
    _dying = true;
    stopMove();
    if (_battleAction && _spritePlayer && _spritePlayer->getCurrentRow()) {
        _battleAction->die();
    } else {
        // Nothing plays on this member, so no death would ever end: it
        // leaves at once.
        retreatEvent.raiseEvent(this);
    }
}

void RkBattlePlayer::setSoldierFight(RkBattlePlayer* enemy) {
    if (!enemy || isWithdrawing()) return;
    battleState.set(kSoldierInBattle);
    RkBattleSoldier* enemySquad = enemy->getBattleSoldier();
    // The enemy's squad may offer another of its members for this position, so the target need not
    // be the enemy passed in; that one is the fallback when the squad offers none.
    RkBattlePlayer* target = enemySquad ? enemySquad->getTarget(_position) : enemy;
    if (!target) target = enemy;
    if (_target && _target != target) _target->removeFoePlayer(this);
    _target = target;
    if (_battleSoldier && !_battleSoldier->formationBegun) {
        _battleSoldier->lookPoint = enemy->getPosition();
    }
    lookAtPoint = _position;
    _target->addFoe(this);
}

void RkBattlePlayer::dropTarget() {
    if (!_target) return;
    _target->removeFoePlayer(this);
    _target = nullptr;
}

// Null just clears the target. The old link must be dropped before _target is overwritten, or the
// former target would keep this member among its foes.
void RkBattlePlayer::setTarget(RkBattlePlayer* other) {
    if (_target == other) return;
    dropTarget();
    _target = other;
    if (other) other->addFoe(this);
}

// Refusing duplicates lets removeFoePlayer erase a single entry, and makes the list's size a true
// count of foes for canRetreat.
void RkBattlePlayer::addFoe(RkBattlePlayer* player) {
    if (player && std::find(_foes.begin(), _foes.end(), player) == _foes.end()) {
        _foes.push_back(player);
    }
}

void RkBattlePlayer::removeFoePlayer(RkBattlePlayer* player) {
    auto found = std::find(_foes.begin(), _foes.end(), player);
    if (found != _foes.end()) _foes.erase(found);
}

void RkBattlePlayer::forgetPlayer(RkBattlePlayer* player) {
    _foes.erase(std::remove(_foes.begin(), _foes.end(), player), _foes.end());
    if (_target == player) _target = nullptr;
}

// Only a hurt member with two or more foes is held back; at full hp the number of foes does not
// matter.
bool RkBattlePlayer::canRetreat() const {
    return hp.get() >= _attributes->getHp() || _foes.size() < 2;
}

bool RkBattlePlayer::scanLook(RkBattlePlayer* other) {
    if (!other || other == this || other->side == side || other->isWithdrawing()) return false;
    if ((_battleSoldier && _battleSoldier->isCloaking()) ||
        (other->getBattleSoldier() && other->getBattleSoldier()->isCloaking())) {
        return false;
    }
    const float distance = other->getPosition().distance(_position);
    // Written as a negated less-than, so a range of 0 rejects even a member on the same spot.
    if (!(distance < static_cast<float>(_aiRange))) return false;
    if (!_target) {
        lookPoint(other);
        setSoldierFight(other);
        setVisible(true);
        other->setVisible(true);
        if (_battleSoldier) _battleSoldier->squadAIState = kSquadInBattle;
        return true;
    }
    // With a target at 280, an enemy at 250 takes over; with a target at 500, one at 350 does not,
    // being beyond the switch range. The result stays false because the fight was already on.
    if (distance < kSwitchRange && distance < _target->getPosition().distance(_position)) {
        _target->removeFoePlayer(this);
        other->addFoe(this);
        _target = other;
        lookPoint(other);
    }
    return false;
}

void RkBattlePlayer::heardGunshots(const engine::Vec2& point) {
    const int state = battleState.get();
    if ((state != kSoldierRelaxed && state != kSoldierAlert) || isNPC || _hearingRange <= 0) return;
    if (_battleSoldier && _battleSoldier->isCloaking()) return;
    if (!(point.distance(_position) < static_cast<float>(_hearingRange))) return;
    // These kinds only raise the scan event; they neither turn nor walk toward the sound.
    if (_weaponKind > 399) {
        scanEvent.raiseEvent(this);
        return;
    }
    battleState.set(kSoldierAlert);
    if (_battleAction) _battleAction->alert();
    const int direction = RkUtility::getDirection(_position, point);
    if (direction != _direction) {
        _direction = direction;
        if (_spritePlayer) _spritePlayer->run(_direction);
        scanEvent.raiseEvent(this);
    }
    // Checked after the scan event, whose handlers may have set a target. Without one, the member
    // walks half the way: from (0,0) toward a shot at (200,100) it goes to (100,50).
    if (!_target) {
        const engine::Vec2 halfway = (_position + point) * 0.5f;
        if (halfway != _position) move(halfway);
    }
}

// Finds the node in two steps: a holder named after weapon kind or firing animation, then its
// child named after the facing number. Null means no muzzle for the present pose.
engine::Node* RkBattlePlayer::getMuzzle() const {
    const char* base = nullptr;
    bool withKind = false;
    if (_weaponKind == 3) {
        base = "nodeShootRocketTube";
    } else if (_weaponKind == 101) {
        base = "nodeShootKneeling_101";
    } else {
        const int type = _spritePlayer ? _spritePlayer->getCurrentType() : 0;
        withKind = true;
        switch (type) {
            case kAnimationFireStanding:
                base = "nodeShootStand";
                break;
            case kAnimationFireCrouched:
                base = "nodeShootKneeling";
                break;
            case kAnimationFireLying:
                base = "nodeShootDown";
                break;
            case kAnimationFireMoving:
                base = "nodeShootBack";
                break;
            default:
                if (_weaponKind <= 399) return nullptr;
                base = "nodeShootStand";
                withKind = false;
        }
    }
    engine::Node* node = nullptr;
    // The name with the kind is tried first, such as nodeShootStand_12 for kind 12, and the plain
    // name serves when the layout has no such node.
    if (withKind) {
        char name[64];
        std::snprintf(name, sizeof name, "%s_%d", base, _weaponKind);
        node = findInChildByName(name);
    }
    if (!node) node = findInChildByName(base);
    if (!node) return nullptr;
    int facing = _spritePlayer ? _spritePlayer->getDirection() : _direction;
    // A tank's turret turns apart from its hull, so its direction picks the child; other sprites
    // keep the facing read above.
    if (_weaponKind > 399) {
        if (auto* tank = dynamic_cast<RkSpriteTank*>(_spritePlayer))
            facing = tank->getTurretDirection();
    }
    return findInChildByName(node, std::to_string(facing));
}
