/*
 * Fills a unit's base values from one of several kinds of source and works out the effective
 * values from them on demand. The setData overloads store the source and copy fixed values, add a
 * unit row to an arms row through sumOf, or also scale the sums by the level bonus. The getters
 * never write the result back: they combine the base with the attached buffer list on each call,
 * so a buffer that comes or goes needs no recalculation. Although they are const, they may make
 * that list drop its expired buffers.
 */
#include "Classes/battle/unit/RkDataObjectAttBase.h"

#include <string>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/unit/RkBufferManager.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkPlayerAccess.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "engine/Log.h"

namespace {
// The share of the capture range every unit has without buffers.
constexpr float kFindRangeFactor = 0.3f;
// The fort's shot spread.
constexpr int kFortHit = 50;

// Null without the armament table; sumOf accepts that and adds nothing for it.
RkWeaponTemplate* weaponNamed(const std::string& name) {
    RkArmamentData* arms = RkArmamentData::getRkArmamentData();
    return arms ? arms->getWeapon(name) : nullptr;
}

// The soldier template whose name is exactly the armament's.
RkSoldierTemplate* soldierNamed(const std::string& name) {
    RkSoldierData* soldiers = RkSoldierData::getRkSoldierData();
    // An empty name is refused, so that it cannot match a row without a name.
    if (!soldiers || name.empty()) return nullptr;
    for (RkSoldierTemplate* row : soldiers->getSoldiers().getRows()) {
        if (row->name.getString() == name) return row;
    }
    return nullptr;
}

RkTankTemplate* tankNamed(const std::string& name) {
    RkArmamentData* arms = RkArmamentData::getRkArmamentData();
    return arms ? arms->getTank(name) : nullptr;
}

// The product is formed in float, so values above 16,777,216 may lose their last digits before the
// clamp.
int scaled(int value, float factor) {
    return RkUtility::clampToInt(static_cast<double>(static_cast<float>(value) * factor));
}
}  // namespace

// The subscription is kept so that the destructor can remove exactly this handler.
RkDataObjectAttBase::RkDataObjectAttBase() {
    _hitCountEvent = hitCount.event.addEvent(this, &RkDataObjectAttBase::onHitCountChangeEvent);
}

RkDataObjectAttBase::~RkDataObjectAttBase() {
    hitCount.event.removeEvent(_hitCountEvent);
}

// A null fort clears the source but leaves the values of the previous one in place; the other
// overloads treat null the same way.
void RkDataObjectAttBase::setData(RkBattleFort* fort) {
    source.set(fort);
    if (!fort) return;
    maxHp.set(fort->hp);
    def.set(0);
    speed.set(0.f);
    dodge.set(0);
    att.set(fort->att);
    hit.set(kFortHit);
}

void RkDataObjectAttBase::setData(RkBattleFighter* fighter) {
    source.set(fighter);
    if (!fighter) return;
    // With a base of 0, getHp returns just the buffers' offset. Dodge is not written here and
    // keeps its earlier value.
    maxHp.set(0);
    def.set(0);
    speed.set(static_cast<float>(fighter->speed.get()));
    att.set(fighter->att);
    hit.set(0);
    attAngle.set(fighter->attAngle);
}

void RkDataObjectAttBase::setData(RkBattleOpponent* opponent) {
    source.set(opponent);
    if (!opponent) return;
    // The level is stored, but the sums below are taken unscaled, unlike those of a user soldier.
    level.set(opponent->level.get());
    setSums(sumOf(opponent->getTemplate(), weaponNamed(opponent->weapon_name.getString())));
}

// The armament serves as a key: its name is looked up among the soldiers and the tanks, and the
// values come from the rows found there, not from the armament itself.
void RkDataObjectAttBase::setData(RkArmamentBase* armament) {
    source.set(armament);
    setArmamentSums(armament);
}

void RkDataObjectAttBase::setData(RkUserGunnery* gun) {
    source.set(gun);
    setArmamentSums(gun);
}

void RkDataObjectAttBase::setData(RkUserSoldierBase* record) {
    source.set(record);
    if (!record) return;
    // Must come before getBonus below, which reads this property and not the record.
    level.set(record->level.get());
    battleLevel.set(record->toLevel.get());
    merit.set(record->curr_merit.get());
    const Values sums = sumOf(record, weaponNamed(record->weapon_name.getString()));
    // With levelUp at 0.1 and level 2 the bonus is 1.1 * 1.1 = 1.21, so an attack of 100 becomes
    // about 121 while a spread of 50 shrinks to about 41.
    const float bonus = getBonus();
    maxHp.set(scaled(sums.hp, bonus));
    def.set(scaled(sums.def, bonus));
    speed.set(sums.speed * bonus);
    dodge.set(scaled(sums.dodge, bonus));
    att.set(scaled(sums.att, bonus));
    // Higher levels shoot tighter.
    hit.set(scaled(sums.hit, 1.f / bonus));
    RkMeritData* meritData = RkMeritData::getRkMeritData();
    // Set after battleLevel, because the handler on hitCount's event may replace battleLevel for a
    // super unit; the other order would let the record's toLevel overwrite that result.
    hitCount.set(meritData ? meritData->getHitCountByLevel(level.get()) : 0);
}

// Nothing is recalculated, since the getters read the list live. The list must be detached with
// null before it dies.
void RkDataObjectAttBase::resetOff(RkBufferManager* list) {
    buffers.set(list);
}

int RkDataObjectAttBase::getHp() const {
    RkBufferManager* list = buffers.get();
    return list ? RkUtility::addClamped(maxHp.get(), list->getHpOff()) : maxHp.get();
}

int RkDataObjectAttBase::getDef() const {
    RkBufferManager* list = buffers.get();
    return list ? RkUtility::addClamped(def.get(), list->getDefOff()) : def.get();
}

int RkDataObjectAttBase::getDodge() const {
    RkBufferManager* list = buffers.get();
    return list ? RkUtility::addClamped(dodge.get(), list->getDodgeOff()) : dodge.get();
}

// Attack offsets are percentages of the base, added together first: a base of 200 with offsets of
// 30 and 20 gives 200 * 1.5 = 300. The other values add their offsets directly.
int RkDataObjectAttBase::getAtt() const {
    RkBufferManager* list = buffers.get();
    if (!list) return att.get();
    const float share = static_cast<float>(list->getAttOff()) / 100.f;
    return RkUtility::clampToInt(static_cast<double>(att.get()) * (1.0 + share));
}

int RkDataObjectAttBase::getHit() const {
    RkBufferManager* list = buffers.get();
    // Subtracted, because a smaller spread is the better one: 50 with an offset of 15 gives 35.
    return list ? RkUtility::subClamped(hit.get(), list->getHitOff()) : hit.get();
}

float RkDataObjectAttBase::getSpeed() const {
    RkBufferManager* list = buffers.get();
    return list ? speed.get() + list->getSpeedOff() : speed.get();
}

int RkDataObjectAttBase::getFindOtherObjectRange() const {
    RkBufferManager* list = buffers.get();
    // The buffers' shares add to the factor and do not multiply it: a range of 1000 with a share
    // of 0.2 gives 1000 * (0.3 + 0.2) = 500.
    const float factor = kFindRangeFactor + (list ? list->getFindOtherObjectRangePercent() : 0.f);
    return RkUtility::clampToInt(
        static_cast<double>(static_cast<float>(findOtherObjectRange.get()) * factor));
}

float RkDataObjectAttBase::getBonus() const {
    if (level.get() <= 0) return 1.f;
    RkPlayerAccess* player = RkPlayerAccess::get();
    if (!player) return 1.f;
    const float base = RkUtility::convert<float>(player->getConfigText("levelUp")) + 1.f;
    // A base of 0 or below would make the bonus a divisor of 0 or flip the
    // signs of every value; NaN fails the test too.
    if (!(base > 0.f)) {
        engine::log("unit attributes: levelUp %.3f ignored", static_cast<double>(base - 1.f));
        return 1.f;
    }
    float bonus = 1.f;
    for (int i = 0; i < level.get(); ++i) bonus *= base;
    // A base just above 0 and a high level could still end at 0.
    constexpr float kSmallestBonus = 1e-6f;
    // For example, a base of 0.5 at level 20 gives about 0.00000095 and is raised to 0.000001,
    // which keeps 1 / bonus at no more than about a million.
    return bonus < kSmallestBonus ? kSmallestBonus : bonus;
}

// Runs on hitCount's event only. A new killCount is therefore taken into account at the next hit,
// and a caller that changes both should set killCount first.
void RkDataObjectAttBase::onHitCountChangeEvent(engine::Ref* /*sender*/) {
    if (!isSuper.get()) return;
    RkMeritData* meritData = RkMeritData::getRkMeritData();
    if (meritData) battleLevel.set(meritData->getSuperLevel(hitCount.get(), killCount.get()));
}

// Starts from zeros, so two missing rows give all zeros. The integer values are clamped as they
// are added; speed is a float and is added plainly.
RkDataObjectAttBase::Values RkDataObjectAttBase::sumOf(const RkSoldierBase* unit,
                                                       const RkArmamentBase* arms) {
    Values sums;
    if (unit) {
        sums.hp = unit->hp.get();
        sums.def = unit->def.get();
        sums.speed = unit->speed.get();
        sums.dodge = unit->dodge.get();
        sums.att = unit->att.get();
        sums.hit = unit->hit.get();
    }
    if (arms) {
        sums.hp = RkUtility::addClamped(sums.hp, arms->hp.get());
        sums.def = RkUtility::addClamped(sums.def, arms->def.get());
        sums.speed += arms->speed.get();
        sums.dodge = RkUtility::addClamped(sums.dodge, arms->dodge.get());
        sums.att = RkUtility::addClamped(sums.att, arms->att.get());
        sums.hit = RkUtility::addClamped(sums.hit, arms->hit.get());
    }
    return sums;
}

void RkDataObjectAttBase::setSums(const Values& sums) {
    maxHp.set(sums.hp);
    def.set(sums.def);
    speed.set(sums.speed);
    dodge.set(sums.dodge);
    att.set(sums.att);
    hit.set(sums.hit);
}

void RkDataObjectAttBase::setArmamentSums(const RkArmamentBase* armament) {
    // A null armament keeps the earlier values, whereas a name found in neither table overwrites
    // all six with 0.
    if (!armament) return;
    const std::string name = armament->name.getString();
    setSums(sumOf(soldierNamed(name), tankNamed(name)));
}
