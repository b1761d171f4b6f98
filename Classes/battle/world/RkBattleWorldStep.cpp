/*
 * Drives a battle forward step by step. Each step first takes dead, fled and reported units off
 * the map, then counts squads left without members, then tests for the end, and last brings in new
 * opponent waves and planes. Units leave along two paths, as killed or as fled, which feed
 * different tallies and can both move the battle on to its next batch. Retreat events are only
 * noted when they arrive and are worked off in the step, so that they do not shrink a list while
 * it is being walked.
 */
#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkCountdownTimer.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/battle/effect/RkEffectsExplode.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/battle/world/RkWorldLists.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkScenarioCheck.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Log.h"
#include "engine/ui/ScrollView.h"

namespace {
using RkWorldLists::contains;
using RkWorldLists::removeFirst;

int serverSetting(const char* name) {
    RkUserData* user = RkUserData::peekRkUserData();
    return user ? user->getConfigData(name) : 0;
}
}  // namespace

void RkBattleWorld::onUpdateAI(float dt) {
    if (!_started) {
        countdownText.set(RkStringStruct(RkCountdownTimer::getRemainTimeString(_startCountdown)));
        // The countdown runs while its whole part is above 0, so 0.9 s ends
        // on the first step.
        if (static_cast<int>(_startCountdown) > 0) {
            _startCountdown -= dt;
            return;
        }
        _started = true;
        battleSeconds.set(0);
    }
    if (paused.get()) return;
    _elapsed += dt;
    countdownText.set(RkStringStruct(
        RkCountdownTimer::getRemainTimeString(static_cast<float>(battleSeconds.get()))));
    // The order matters: removal empties the squads, countWipedSquads then finds the empty ones,
    // and checkEnd runs after both so that it sees the losses of this step and not those of the
    // last.
    removeDeadAndFled();
    countWipedSquads();
    if (worldMode.get() == kModeBattle) checkEnd();
    // checkEnd pauses the world when the battle is over, so this second test keeps the final step
    // from loading more units.
    if (paused.get()) return;
    // The limit is tested once before loading, not per squad. With a limit of 50 and 49 players on
    // the field, a whole batch still comes in and the count goes past 50.
    if (static_cast<int>(players.size()) < serverSetting("battle_max_people")) loadSoliderByUSA();
    loadFighter();
    followMiniMap();
}

void RkBattleWorld::followMiniMap() {
    if (worldMode.get() != kModeBattle || !_mapView || mapWidth.get() <= 0 || mapHeight.get() <= 0)
        return;
    const engine::Vec2 inner = _mapView->innerContainerPosition();
    const engine::Size view = _mapView->contentSize();
    // The container moves to negative positions as the view scrolls, hence the minus. With inner.x
    // at -500, a view 800 wide and a map 2000 wide, the frame starts at 0.25 and is 0.4 wide. The
    // size test above keeps out a division by 0.
    RkBattleHudLink::get().moveMinMap(
        engine::Rect(-inner.x / mapWidth.get(), -inner.y / mapHeight.get(),
                     view.width / mapWidth.get(), view.height / mapHeight.get()));
}

// Only notes who wants to go; removeDeadAndFled does the removal when the step gets to it. A unit
// that reports twice is noted once, and a sender that is not an RkBattlePlayer is ignored.
void RkBattleWorld::onRetreat(engine::Ref* event) {
    auto* player = dynamic_cast<RkBattlePlayer*>(event);
    if (!player || contains(_pendingRetreats, player)) return;
    _pendingRetreats.push_back(player);
}

void RkBattleWorld::removeDeadAndFled() {
    std::vector<RkBattlePlayer*> dead;
    std::vector<RkBattlePlayer*> fled;
    RkBattlePlayer* previous = nullptr;
    for (auto it = players.rbegin(); it != players.rend(); ++it) {
        RkBattlePlayer* player = *it;
        if (player == previous) continue;
        previous = player;
        if (player->battleState.get() == kSoldierWithdrawn) {
            fled.push_back(player);
        } else if (player->hp.get() < 1 && player->explodeOnDeath) {
            dead.push_back(player);
        }
    }
    // Members whose death ended, and planes and map objects that go.
    const std::vector<RkBattlePlayer*> marked = _pendingRetreats;
    // Cleared before the removals, so a retreat reported while they run is kept for the next step.
    // The last loop walks the copy, since sweepPlayer erases from the live list.
    _pendingRetreats.clear();
    for (RkBattlePlayer* player : fled) {
        RkBattleSoldier* squad = player->getBattleSoldier();
        if (squad && worldMode.get() == kModeBattle && squad->side == kSideOwn) {
            const auto& members = squad->getPlayers();
            const bool allOut = std::all_of(members.begin(), members.end(), [](RkBattlePlayer* m) {
                return m->battleState.get() == kSoldierWithdrawn;
            });
            if (allOut) RkBattleHudLink::get().removePlayedItem(squad);
        }
        // Once, not in a loop: after the first call the member is gone.
        if (!players.empty()) onRetreatByFlee(player);
    }
    for (RkBattlePlayer* player : dead) {
        // Loading plays it; it registers with the world, which puts it
        // on the map.
        RkEffectsExplode* explode = RkEffectsExplode::create("LayerEffectExplode5.csb");
        explode->setPosition(player->getPosition());
        explode->loadJsonWithUI();
        onRetreat(player);
    }
    for (RkBattlePlayer* player : marked) {
        // Units handled above may be gone by now, so their pointers are only looked up in the
        // lists and not followed.
        if (contains(dead, player) || contains(fled, player)) continue;
        if (contains(fighters, player)) {
            removeFighter(player);
        } else if (contains(otherObjects, player) || contains(players, player)) {
            onRetreat(player);
        }
    }
}

void RkBattleWorld::countWipedSquads() {
    for (RkBattleSoldier* squad : _soldierList) {
        // An emptied squad stays in _soldierList, so _wiped is what keeps it from being counted
        // again in each step. The count is by squad while onRetreat counts by member: an enemy
        // squad of three with two killed and one fled adds 2 to killPlayerCount and 1 to
        // killSoldierCount.
        if (!squad->getPlayers().empty() || isWiped(squad)) continue;
        if (selectedSoldier == squad) loseFocus();
        if (worldMode.get() == kModeBattle) {
            if (squad->side == kSideEnemy) {
                killSoldierCount.add(1);
            } else if (squad->side == kSideOwn) {
                RkBattleHudLink::get().removePlayedItem(squad);
            }
        }
        _wiped.push_back(squad);
        removeOccupyPoint(squad->occupyPoint);
        removeOccupyPoint(squad->targetPoint);
    }
}

bool RkBattleWorld::isWiped(const RkBattleSoldier* soldier) const {
    return contains(_wiped, soldier);
}

void RkBattleWorld::checkEnd() {
    if (_ended || !_battleItem) return;
    RkBattleResultCondition* conditions = _battleItem->getResultCondition();
    if (!conditions) return;
    if (!conditions->canEnd() && !conditions->canVictory()) return;
    // Set before anyone is told, so while it holds the end is not reported again even if the pause
    // is lifted, and listeners of battleEndEvent find the world already paused.
    _ended = true;
    paused.set(true);
    RkScenarioCheck::run();
    battleEndEvent.raiseEvent(this);
    openResultPanel();
}

bool RkBattleWorld::isEnemy(const RkBattlePlayer* player) const {
    return player->side == kSideEnemy;
}

// Makes the rest of the world let go of a player about to leave: other units forget it, the grid
// drops it and a noted retreat is cancelled, so that these do not hold a pointer to a unit that is
// gone. Listeners of playerLeaveEvent run before any of this.
void RkBattleWorld::sweepPlayer(RkBattlePlayer* player) {
    playerLeaveEvent.raiseEvent(player);
    for (RkBattlePlayer* other : players) {
        if (other != player) other->forgetPlayer(player);
    }
    for (RkBattlePlayer* other : otherObjects) other->forgetPlayer(player);
    _grid.remove(player);
    removeFirst(_pendingRetreats, player);
    if (selectedSoldier && player->getBattleSoldier() == selectedSoldier &&
        selectedSoldier->getPlayers().empty()) {
        loseFocus();
    }
}

void RkBattleWorld::takeOffMap(RkBattlePlayer* player) {
    releaseMember(player);
    // The squad lets its AI go; the world still owns the squad.
    if (RkBattleSoldier* squad = player->getBattleSoldier()) squad->removePlayer(player);
    if (engine::Node* outer = player->getOuterNode()) {
        outer->removeFromParent(true);
    } else {
        player->removeFromParent(true);
    }
}

bool RkBattleWorld::onRetreat(RkBattlePlayer* player) {
    if (!player) return false;
    // The member may be let go by its squad below; it lives to the end.
    engine::RefPtr<RkBattlePlayer> keep(player);
    if (worldMode.get() == kModeBattle) {
        RkBattleHudLink::get().removeEnemyMark(player);
        RkBattleHudLink::get().removeMarker(player);
        if (isEnemy(player)) {
            killPlayerCount.add(1);
            addBattleResult(player->playerName, 1);
        } else if (player->side == kSideOwn) {
            addCHNLossData(player->playerName, 1);
        }
    }
    bool enemyLeft = false;
    if (!players.empty()) {
        for (RkBattlePlayer* other : players) {
            if (other == player) continue;
            if (isEnemy(other)) {
                enemyLeft = true;
                if (player->isKey && other->batchNumber == player->batchNumber)
                    orderWithdraw(other);
            }
        }
        // The loss of a key unit ends its batch. If it belonged to batch 3, the other enemies of
        // batch 3 have been ordered to withdraw above, currBatch becomes 4, and the cleared flag
        // shows that batch 4 is still to be loaded.
        if (player->isKey) {
            batchLoaded.set(false);
            currBatch.set(player->batchNumber + 1);
        }
    }
    if (contains(players, player)) {
        sweepPlayer(player);
        removeFirst(players, player);
        takeOffMap(player);
        hasEnemy.set(enemyLeft || std::any_of(players.begin(), players.end(),
                                              [this](RkBattlePlayer* p) { return isEnemy(p); }));
        return true;
    }
    hasEnemy.set(enemyLeft);
    if (removeFirst(otherObjects, player)) {
        sweepPlayer(player);
        takeOffMap(player);
        return true;
    }
    return false;
}

bool RkBattleWorld::onRetreatByFlee(RkBattlePlayer* player) {
    if (!player) return false;
    engine::RefPtr<RkBattlePlayer> keep(player);
    RkBattleSoldier* squad = player->getBattleSoldier();
    RkAutoDataEvent<RkBattleSoldier*> event(squad);
    retreatSoldierEvent.raiseEvent(&event);
    if (worldMode.get() == kModeBattle) {
        addFleeData(player->playerName, 1);
        RkBattleHudLink::get().removeMarker(player);
        RkBattleHudLink::get().removeEnemyMark(player);
    }
    // A batch can also end without a key unit. With batch 2 loaded and current and one of its
    // members fleeing, batch 3 is next if the other enemies on the field are all under orders to
    // withdraw; one enemy without the order, of whatever batch, keeps batch 2 current.
    bool done = batchLoaded.get() && player->batchNumber == currBatch.get();
    for (RkBattlePlayer* other : players) {
        if (other == player || !isEnemy(other)) continue;
        if (player->isKey && other->batchNumber == player->batchNumber) orderWithdraw(other);
        if (batchLoaded.get() && !isWithdrawOrdered(other)) done = false;
    }
    if (done || player->isKey) {
        currBatch.set(player->batchNumber + 1);
        batchLoaded.set(false);
    }
    if (contains(players, player)) {
        sweepPlayer(player);
        if (squad && squad->side == kSideOwn) {
            // The squad may be empty when the battle is left, so what writeBackHeroes and
            // writeBackSoldiers need is saved on it now: how many got away, the health of the last
            // one and the highest level.
            ++squad->fledCount;
            squad->fledHP = player->hp.get();
            squad->maxLevel = std::max(squad->maxLevel, player->getAttributes()->level.get());
        }
        removeFirst(players, player);
        takeOffMap(player);
        return true;
    }
    if (removeFirst(otherObjects, player)) {
        sweepPlayer(player);
        takeOffMap(player);
        return true;
    }
    return false;
}

void RkBattleWorld::loadSoliderByUSA() {
    if (!_battleItem) return;
    const int seconds = battleSeconds.get();
    for (RkBattleOpponent* row : _battleItem->opponent.getRows()) {
        // Rows with an index of 0 or more wait for loadSoliderByVictory.
        if (row->victory_index.get() >= 0) continue;
        const int batch = row->batch_number.get();
        const int repeat = row->is_repeat_load.get();
        if (!isLoadedUSA(row)) {
            const bool byBatch = batch == currBatch.get();
            const bool byClock = batch == 0 && seconds >= row->battle_time_min.get() && repeat != 0;
            if (!byBatch && !byClock) continue;
            if (batch != 0) {
                RkConfigData* texts = RkConfigData::getRkConfigData();
                const std::string format = texts ? texts->getString("BATTLE_TEXT") : "BATTLE_TEXT";
                // The HUD shows it, or answers that it showed nothing (the
                // same text as the last one).
                RkBattleHudLink::get().show(RkString::FormatString(format.c_str(), currBatch.get()),
                                            true);
            }
            spawnOpponent(row);
            // For a row of batch 0 that comes by the clock with battle_time_min 30, loads fall due
            // at 30, 60, 90 seconds and so on: the first sets 60 and each repeat adds 30. A repeat
            // of 3 allows three loads in all, since the first already counts as 1, and -1 sets no
            // limit.
            row->nextLoadSeconds.set(row->battle_time_min.get() * 2);
            row->loadCount.set(1);
            loadedOpponents.push_back(row);
        } else if ((repeat == -1 || row->loadCount.get() < repeat) &&
                   seconds >= row->nextLoadSeconds.get()) {
            spawnOpponent(row);
            row->nextLoadSeconds.add(row->battle_time_min.get());
            row->loadCount.add(1);
        }
    }
    batchLoaded.set(true);
}

void RkBattleWorld::loadSoliderByVictory(int index) {
    if (!_battleItem) return;
    for (RkBattleOpponent* row : _battleItem->opponent.getRows()) {
        if (row->victory_index.get() != index || isLoadedUSA(row)) continue;
        spawnOpponent(row);
        row->nextLoadSeconds.set(row->battle_time_min.get() * 2);
        row->loadCount.set(1);
        loadedOpponents.push_back(row);
    }
}

void RkBattleWorld::spawnOpponent(RkBattleOpponent* row) {
    if (row->getPoints().empty()) {
        engine::log("battle world: opponent \"%s\" has no point", row->name.getCString());
        return;
    }
    addBattleSoldier(RkBattleSoldier::create(row), row->getPoints().front());
}

bool RkBattleWorld::isLoadedUSA(RkBattleOpponent* row) const {
    return contains(loadedOpponents, row);
}

bool RkBattleWorld::isLoadedFighter(RkBattleFighter* row) const {
    return contains(loadedFighters, row);
}

void RkBattleWorld::loadFighter() {
    const int seconds = battleSeconds.get();
    const int cooldown = serverSetting("fighter_cd");
    std::vector<RkBattleFighter*> launched;
    const std::vector<RkBattleFighter*> rows = remainFighters;
    for (RkBattleFighter* row : rows) {
        if (!isLoadedFighter(row) && seconds >= row->duration.get()) {
            loadFighter(row);
            launched.push_back(row);
        }
        // For a row due at 60 seconds and a fighter_cd of 20, fighterTime takes 60 once the clock
        // reaches 40. It is set only when at 0 or below, so a value already there for another
        // plane is not overwritten. A row launched just above is skipped, as loadFighter has
        // listed it.
        if (!isLoadedFighter(row) && fighterTime.get() <= 0 &&
            seconds >= row->duration.get() - cooldown) {
            fighterTime.set(row->duration.get());
        }
    }
    for (RkBattleFighter* row : launched) removeFirst(remainFighters, row);
}

void RkBattleWorld::removeDataFromRemainFighters(RkBattleFighter* row) {
    removeFirst(remainFighters, row);
}

void RkBattleWorld::removeDataFromCurrFighters(RkBattleFighter* row) {
    removeFirst(currFighters, row);
}

void RkBattleWorld::removeReadyLoadFighter(RkBattleFighter* row) {
    removeFirst(readyFighters, row);
}

void RkBattleWorld::addBattleResultPlayer(RkBattlePlayer* object) {
    if (object) resultPlayers.push_back(object);
}

void RkBattleWorld::removeBattleResultPlayer(RkBattlePlayer* object) {
    removeFirst(resultPlayers, object);
}

void RkBattleWorld::removeFighter(RkBattlePlayer* plane) {
    if (!removeFirst(fighters, plane)) return;
    engine::RefPtr<RkBattlePlayer> keep(plane);
    sweepPlayer(plane);
    takeOffMap(plane);
}
