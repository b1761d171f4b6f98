/*
 * Counts what happens in a battle under names, answers questions about who is left, and at the end
 * writes the survivors back to the user's own records. The add methods meet in addTally, which
 * counts only in battle mode, and a name not yet counted reads as 0. The write-back rests on
 * hasSoldier, which tells a unit still standing, fled or never deployed from one that is lost.
 */
#include <algorithm>

#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/battle/ai/RkBattleNPCAI.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/battle/world/RkWorldLists.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"

namespace {
// Uses find, as operator[] would insert the missing name and cannot be used on a const map.
int tallied(const std::map<std::string, int>& tally, const std::string& name) {
    auto found = tally.find(name);
    return found == tally.end() ? 0 : found->second;
}
}  // namespace

void RkBattleWorld::addTally(std::map<std::string, int>& tally, const std::string& name, int n) {
    // The layout editor's world plays no battle: nothing is tallied there.
    if (worldMode.get() != kModeBattle) return;
    auto found = tally.find(name);
    // A name seen for the first time never starts below 0: a capture point
    // lost before it was ever taken stays at 0.
    if (found == tally.end()) {
        tally.emplace(name, std::max(n, 0));
    } else {
        found->second += n;
    }
}

void RkBattleWorld::addBattleResult(const std::string& name, int n) {
    addTally(_kills, name, n);
}

void RkBattleWorld::addFleeData(const std::string& name, int n) {
    // The mode is tested here as well because fleeCount lies outside addTally and would still grow
    // in the editor.
    if (worldMode.get() != kModeBattle) return;
    addTally(_fled, name, n);
    fleeCount.add(n);
}

void RkBattleWorld::addCHNLossData(const std::string& name, int n) {
    addTally(_losses, name, n);
}

void RkBattleWorld::addNPCResultData(const std::string& name, int n) {
    addTally(_npcResults, name, n);
}

void RkBattleWorld::addChestsData(const std::string& name, int n) {
    addTally(_chests, name, n);
}

int RkBattleWorld::getBattleResult(const std::string& name) const {
    return tallied(_kills, name);
}

int RkBattleWorld::getCHNLossData(const std::string& name) const {
    return tallied(_losses, name);
}

int RkBattleWorld::getNPCResultData(const std::string& name) const {
    return tallied(_npcResults, name);
}

int RkBattleWorld::getFleeData(const std::string& name) const {
    // An empty name asks for all who fled, of whatever name.
    return name.empty() ? fleeCount.get() : tallied(_fled, name);
}

int RkBattleWorld::getCHNTotalLossCount() const {
    int sum = 0;
    for (const auto& entry : _losses) sum += entry.second;
    return sum;
}

int RkBattleWorld::getRemainCHNSoldierCount() const {
    return RkBattleHudLink::get().getCurrSoldierCount();
}

bool RkBattleWorld::hasEnemySideUnit() const {
    return std::any_of(players.begin(), players.end(),
                       [](RkBattlePlayer* p) { return p->side == kSideEnemy; });
}

RkBattleResultCondition* RkBattleWorld::getResultCondition() const {
    return _battleItem ? _battleItem->getResultCondition() : nullptr;
}

bool RkBattleWorld::hasStartedEscort(int side) const {
    return std::any_of(players.begin(), players.end(), [side](RkBattlePlayer* p) {
        if (p->side != side || !p->isNPC) return false;
        auto* escort = dynamic_cast<RkBattleNPCAI*>(p->getBattleAI());
        return escort && escort->npcStarted;
    });
}

void RkBattleWorld::removeTempId(int tempId) {
    RkWorldLists::removeFirst(undeployedTempIds, tempId);
}

// Gives true in two cases that a caller has to tell apart. A squad with members left or with any
// that fled is stored in out; a unit still listed as undeployed leaves out untouched, so the
// caller must set its pointer to null beforehand. False means that the unit was lost or its id is
// not above 0.
bool RkBattleWorld::hasSoldier(int tempId, RkBattleSoldier** out) const {
    if (tempId <= 0) return false;
    for (RkBattleSoldier* squad : _soldierList) {
        if (squad->side != kSideOwn || squad->tempId != tempId) continue;
        if (squad->getPlayers().empty() && squad->fledCount == 0) continue;
        if (out) *out = squad;
        return true;
    }
    return RkWorldLists::contains(undeployedTempIds, tempId);
}

void RkBattleWorld::exitBattle() {
    RkUserData* user = RkUserData::peekRkUserData();
    // With isPVP set nothing is written back, so the user's units stay as they were.
    if (!user || user->isPVP.get()) return;
    writeBackHeroes();
    writeBackSoldiers();
    writeBackArmaments();
}

void RkBattleWorld::writeBackHeroes() {
    RkUserData* user = RkUserData::peekRkUserData();
    // Copied: removing a hero changes the list.
    const std::vector<RkUserSuper*> heroes = user->super.getRows();
    for (RkUserSuper* hero : heroes) {
        // Units not taken into the battle are left as they are.
        if (hero->tempId <= 0) continue;
        RkBattleSoldier* squad = nullptr;
        if (!hasSoldier(hero->tempId, &squad)) {
            user->removeSuperByTempId(hero->tempId);
            continue;
        }
        // Never deployed: the record stays.
        if (!squad) continue;
        // These values hold for a hero that fled; one still on the field gives its current health
        // and level instead.
        int hp = squad->fledHP;
        int level = squad->maxLevel;
        if (!squad->getPlayers().empty()) {
            RkBattlePlayer* first = squad->getPlayers().front();
            hp = first->hp.get();
            level = first->getAttributes()->level.get();
        }
        if (hp <= 0) {
            user->removeSuperByTempId(hero->tempId);
            continue;
        }
        // Healing above full in battle does not outlast it.
        const int maxHp = hero->getHp();
        // Health of 130 with a maximum of 100 is written as 100; a maximum of 0 or less sets no
        // cap.
        hero->curr_hp.set(maxHp > 0 ? std::min(hp, maxHp) : hp);
        hero->level.set(level);
    }
}

void RkBattleWorld::writeBackSoldiers() {
    RkUserData* user = RkUserData::peekRkUserData();
    RkMeritData* merit = RkMeritData::getRkMeritData();
    for (RkUserSoldier* owned : user->soldier.getRows()) {
        if (owned->tempId <= 0) continue;
        RkBattleSoldier* squad = nullptr;
        if (!hasSoldier(owned->tempId, &squad)) {
            user->clearSoldierPeoplesByTempId(owned->tempId);
            continue;
        }
        if (!squad) continue;
        const int placed = squad->memberCount;
        const int back = squad->fledCount + static_cast<int>(squad->getPlayers().size());
        // Men the map had no place for never fought: they stay.
        const int unplaced = std::max(0, owned->curr_peoples.get() - placed);
        // With 12 men on record, 10 placed, 3 fled and 4 still on the field, back is 7 and
        // unplaced is 2, so 9 remain and the 3 who fell are gone.
        const int people = back + unplaced;
        owned->curr_peoples.set(people);
        // A squad with no men left goes back to level 1, and so does any squad when the merit data
        // is absent.
        owned->level.set(people != 0 && merit ? merit->getLevelByHit(squad->hitCount) : 1);
    }
}

void RkBattleWorld::writeBackArmaments() {
    RkUserData* user = RkUserData::peekRkUserData();
    const std::vector<RkUserTank*> tanks = user->tanks.getRows();
    for (RkUserTank* tank : tanks) {
        if (tank->tempId <= 0) continue;
        // Only the answer counts here, so no squad is asked for: a tank stays if it is on the
        // field, fled or was not deployed.
        if (!hasSoldier(tank->tempId, nullptr)) user->removeTankByTempId(tank->tempId);
    }
    // Guns make no squad on the field and are not listed on the side
    // panel, so the lookup would lose every gun taken into the battle; a
    // gun is never lost in battle.
}
