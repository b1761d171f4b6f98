// The store's building and army operations.
#include "Classes/data/RkUserData.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserLevelConfigData.h"
#include "Classes/data/RkUserRows.h"
#include "Classes/data/RkUserSkillFreeInfo.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/data/RkUserWeapon.h"

using RkUserRows::byNamePrefix;
using RkUserRows::byTempId;
using RkUserRows::holdsTempId;

namespace {

// Detaches every row from its id in place: the rows stay in the list. The -1 lies outside the
// positive ids that newTempId gives out, so it can't clash with a live one.
template <class T>
void clearAll(const RkVectorDataTemplate<T>& list) {
    for (T* row : list.getRows()) row->tempId = -1;
}

template <class T>
void clearOne(const RkVectorDataTemplate<T>& list, int tempId) {
    // An id that no row holds is no error; the list is simply left as it was.
    if (T* row = byTempId(list, tempId)) row->tempId = -1;
}

template <class T>
void removeOne(RkVectorDataTemplate<T>& list, int tempId) {
    // Rows whose id was cleared carry -1, so ids of 0 or below stand for no row in particular.
    // Stopping here keeps such a call from reaching the lookup and deleting a row that merely has
    // no id.
    if (tempId <= 0) return;
    if (T* row = byTempId(list, tempId)) list.remove(row);
}

// Compares whole names, unlike the prefix lookups used for heroes, squads and buildings. With
// includeBusy false, rows still in production are left out of the count.
template <class T>
int countNamed(const RkVectorDataTemplate<T>& list, const std::string& wanted, bool includeBusy) {
    int n = 0;
    for (T* row : list.getRows()) {
        if (row->name.getString() == wanted && (includeBusy || !row->isInProduction())) ++n;
    }
    return n;
}

// Finds production by difference: with two finished rows and one in the making, 3 > 2 gives true;
// with all three finished, 3 > 3 gives false.
template <class T>
bool namedInProduction(const RkVectorDataTemplate<T>& list, const std::string& wanted) {
    return countNamed(list, wanted, true) > countNamed(list, wanted, false);
}

// 1 when the factory has no room left, 2 when one of that name is in the
// making.
template <class T>
bool canProduce(const RkVectorDataTemplate<T>& list, const std::string& wanted, int room,
                int& why) {
    // Room can be negative when more is owned than the cap allows, so the test is not for 0 alone.
    // It comes before the name test, so a full factory reports 1 even when the same name is also
    // in production. On success why is left untouched, so callers should read it only after false.
    if (room <= 0) {
        why = 1;
        return false;
    }
    if (namedInProduction(list, wanted)) {
        why = 2;
        return false;
    }
    return true;
}

template <class T>
void normalOnes(const RkVectorDataTemplate<T>& list, std::vector<T*>& out) {
    // Replaces what the caller had in out, whereas the hero and squad collectors below append to
    // it.
    out.clear();
    for (T* row : list.getRows()) {
        if (!row->isInProduction()) out.push_back(row);
    }
}

std::string buildingName(int kind) {
    return RkConfigData::getRkBuildingTypeToString(kind);
}

// A kind without a row in the building table gives lock id 0.
int buildingLock(int kind) {
    RkBuildingTemplate* row = RkBuildingData::getRkBuildingData()->getBuilds().getByAttNameAndValue(
        "name", buildingName(kind));
    return row ? row->lock_id.get() : 0;
}

}  // namespace

RkUserBuild* RkUserData::getBuild(const std::string& buildName) const {
    return byNamePrefix(building, buildName);
}

RkUserBuild* RkUserData::getBuild(int kind) const {
    const std::string buildName = buildingName(kind);
    // Kinds without a name have no building (an empty prefix would match any).
    return buildName.empty() ? nullptr : getBuild(buildName);
}

bool RkUserData::isUnLockBuild(int kind) const {
    return isUnlock(buildingLock(kind));
}

bool RkUserData::isCanUpgradeBuilding(int kind) const {
    RkUserBuild* b = getBuild(kind);
    return b && b->canUpgrade() && isUnLockBuild(kind);
}

int RkUserData::getRemainCanGetSuperCount() const {
    // A locked building yields 0 whatever is owned. Once unlocked, the result is the cap minus the
    // heroes owned: cap 5 with 3 heroes leaves 2. It drops below zero when the cap is lower than
    // the number owned, so test for <= 0.
    if (!isUnLockBuild(2)) return 0;
    return RkUserLevelConfigData::getRkUserLevelConfigData()->getUserCurrMaxSuperCount() -
           static_cast<int>(super.size());
}

// Guns and tanks share one cap, and rows still in production already take their place: a cap of 6
// with 2 guns and 3 tanks leaves room for 1 more of either sort.
int RkUserData::getRemainCanGetFactoryWeaponCount() const {
    if (!isUnLockBuild(5)) return 0;
    return RkUserLevelConfigData::getRkUserLevelConfigData()->getUserCurrMaxFactoryWeaponCount() -
           static_cast<int>(gunnerys.size()) - static_cast<int>(tanks.size());
}

// Records the module state first, and does so even when the player has no row for the building.
// The level is set, not raised, so a call on a building at level 4 would take it back to 1; the
// finish time is replaced by an empty one.
void RkUserData::unLockBuild(int kind) {
    addModuelState(RkUserStateBase::createRkUserModuelState(1, buildingLock(kind)));
    if (RkUserBuild* b = getBuild(kind)) {
        b->level.set(1);
        b->upgrade_over_datetime.set(RkStringStruct());
    }
}

RkUserSuper* RkUserData::getUserSuper(const std::string& superName) const {
    return byNamePrefix(super, superName);
}
RkUserSoldier* RkUserData::getUserSoldier(const std::string& soldierName) const {
    return byNamePrefix(soldier, soldierName);
}
RkUserSuper* RkUserData::getSuperByTempId(int tempId) const {
    return byTempId(super, tempId);
}
RkUserSoldier* RkUserData::getSoldierByTempId(int tempId) const {
    return byTempId(soldier, tempId);
}
RkUserTank* RkUserData::getTankByTempId(int tempId) const {
    return byTempId(tanks, tempId);
}
RkUserGunnery* RkUserData::getGunneryByTempId(int tempId) const {
    return byTempId(gunnerys, tempId);
}
// The clear methods only drop the link to an id and keep the unit; the remove methods further down
// take the unit's row out of the player's list.
void RkUserData::clearAllSuperTempId() {
    clearAll(super);
}
void RkUserData::clearAllSoldierTempId() {
    clearAll(soldier);
}
void RkUserData::clearAllTankTempId() {
    clearAll(tanks);
}
void RkUserData::clearAllGunneryTempId() {
    clearAll(gunnerys);
}
void RkUserData::clearSuperTempId(int tempId) {
    clearOne(super, tempId);
}
void RkUserData::clearSoldierTempId(int tempId) {
    clearOne(soldier, tempId);
}
void RkUserData::clearTankTempId(int tempId) {
    clearOne(tanks, tempId);
}
void RkUserData::clearGunneryTempId(int tempId) {
    clearOne(gunnerys, tempId);
}
void RkUserData::removeSuperByTempId(int tempId) {
    removeOne(super, tempId);
}
void RkUserData::removeSoldierByTempId(int tempId) {
    removeOne(soldier, tempId);
}
void RkUserData::removeTankByTempId(int tempId) {
    removeOne(tanks, tempId);
}
void RkUserData::removeGunneryByTempId(int tempId) {
    removeOne(gunnerys, tempId);
}

// Empties the squad but keeps its row and its tempId, unlike removeSoldierByTempId. Afterwards
// getCanUseUserSoldiers passes it over, since its curr_peoples is 0.
void RkUserData::clearSoldierPeoplesByTempId(int tempId) {
    if (tempId <= 0) return;
    if (RkUserSoldier* squad = byTempId(soldier, tempId)) {
        squad->curr_peoples.set(0);
        squad->level.set(1);
    }
}

// Draws until a number is positive and held by no hero, squad, tank, gun or line-up entry. The id
// is not reserved here: until the caller stores it in a row, a later call could draw the same one.
int RkUserData::newTempId() const {
    RkUserSoldierFighting* lineUp = const_cast<RkUserData*>(this)->soldier_fighting.getObject();
    for (;;) {
        const int candidate = static_cast<int>(RkUtility::getRandom());
        // The cast to int can turn a large random value negative, and 0 and below are refused as
        // ids by the remove methods.
        if (candidate <= 0) continue;
        if (holdsTempId(super, candidate) || holdsTempId(soldier, candidate) ||
            holdsTempId(tanks, candidate) || holdsTempId(gunnerys, candidate)) {
            continue;
        }
        // The line-up is asked separately from the four lists; without a line-up object this check
        // is skipped.
        if (lineUp && lineUp->holdsTempId(candidate)) continue;
        return candidate;
    }
}

void RkUserData::getFullHPSupers(std::vector<RkUserSuper*>& out) const {
    for (RkUserSuper* hero : super.getRows()) {
        // Hit points above the maximum count as full. The test is the exact opposite of the one in
        // getNotFullHPSupers, so a hero lands in one of the two lists and not in both.
        if (hero->curr_hp.get() >= hero->getMaxHp()) out.push_back(hero);
    }
}

void RkUserData::getNotFullHPSupers(std::vector<RkUserSuper*>& out) const {
    for (RkUserSuper* hero : super.getRows()) {
        if (hero->curr_hp.get() < hero->getMaxHp()) out.push_back(hero);
    }
}

bool RkUserData::hasSuperNotFullHP() const {
    std::vector<RkUserSuper*> wounded;
    getNotFullHPSupers(wounded);
    return !wounded.empty();
}

bool RkUserData::hasSoldierNotFullPeople() const {
    for (RkUserSoldier* squad : soldier.getRows()) {
        if (squad->curr_peoples.get() < squad->peoples_max.get()) return true;
    }
    return false;
}

// Appends to out without clearing it, so the caller should pass an empty vector unless it wants to
// add to a list.
void RkUserData::getCanUseUserSoldiers(std::vector<RkUserSoldier*>& out, bool skipMedics) const {
    for (RkUserSoldier* squad : soldier.getRows()) {
        if (squad->curr_peoples.get() <= 0) continue;
        if (skipMedics && squad->type.get() == 16) continue;
        out.push_back(squad);
    }
}

void RkUserData::getNormalTanks(std::vector<RkUserTank*>& out) const {
    normalOnes(tanks, out);
}
void RkUserData::getNormalGunnerys(std::vector<RkUserGunnery*>& out) const {
    normalOnes(gunnerys, out);
}

// Matches on title, not name, and counts squads with no people left as well.
int RkUserData::getSoldierCount(const std::string& title) const {
    int n = 0;
    for (RkUserSoldier* squad : soldier.getRows()) {
        if (squad->title.getString() == title) ++n;
    }
    return n;
}

int RkUserData::getTankCount(const std::string& tankName, bool includeBusy) const {
    return countNamed(tanks, tankName, includeBusy);
}

int RkUserData::getGunneryCount(const std::string& gunName, bool includeBusy) const {
    return countNamed(gunnerys, gunName, includeBusy);
}

// The room is shared with guns but the name test looks at tanks alone: a gun in the making uses up
// a place, yet does not give reason 2 here.
bool RkUserData::canProductionTank(const std::string& tankName, int& why) const {
    return canProduce(tanks, tankName, getRemainCanGetFactoryWeaponCount(), why);
}

bool RkUserData::canProductionGunnery(const std::string& gunName, int& why) const {
    return canProduce(gunnerys, gunName, getRemainCanGetFactoryWeaponCount(), why);
}

void RkUserData::addTank(RkUserTank* tank) {
    tanks.add(tank);
}

RkUserWeapon* RkUserData::getWeapon(const std::string& weaponName) const {
    return weapons.getByName(weaponName);
}

int RkUserData::getWeaponCount(const std::string& weaponName) const {
    RkUserWeapon* entry = getWeapon(weaponName);
    return entry ? entry->count.get() : 0;
}

// The entry stays in the list whatever count is left, so getWeapon still finds it. An unknown name
// is ignored.
void RkUserData::removeWeapon(const std::string& weaponName, int n) {
    if (RkUserWeapon* entry = getWeapon(weaponName))
        entry->count.set(RkUtility::subClamped(entry->count.get(), n));
}

// Takes one piece and reports through ok whether there was one: a count of 1 gives true and leaves
// 0, and the next call gives false and changes nothing.
void RkUserData::removeOnceWeapon(const std::string& weaponName, bool& ok) {
    RkUserWeapon* entry = getWeapon(weaponName);
    ok = entry && entry->count.get() > 0;
    if (ok) entry->count.set(entry->count.get() - 1);
}

void RkUserData::getUnlockWeapons(std::vector<RkUserWeapon*>& out) const {
    for (RkUserWeapon* entry : weapons.getRows()) {
        // An entry the tables do not know has no lock to test.
        if (entry->getTemplate() && isUnlock(entry->getTemplate()->lock_id.get()))
            out.push_back(entry);
    }
}

RkUserSkillFreeInfo* RkUserData::getSkillFreeInfo(const std::string& skillName) const {
    return skill_free_count.getByName(skillName);
}

// Adds up peoples, not curr_peoples, so losses in a squad do not lower the sum by themselves. Guns
// and tanks in production are included, as nothing filters them out.
int RkUserData::sumForCurrPeoples() const {
    int sum = 0;
    for (RkUserSuper* hero : super.getRows()) sum += hero->peoples.get();
    for (RkUserSoldier* squad : soldier.getRows()) sum += squad->peoples.get();
    for (RkUserGunnery* gun : gunnerys.getRows()) sum += gun->peoples.get();
    for (RkUserTank* tank : tanks.getRows()) sum += tank->peoples.get();
    return sum;
}
