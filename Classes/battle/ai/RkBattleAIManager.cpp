/*
 * Folds the state of a member and its squad into one number and runs the handlers that list that
 * number. doAI reads the code, notes a change in the member's own history and walks the items in
 * the order createAIItem added them. onMoveEnd closes an ordered move by putting the states and
 * the formation back, which changes the code the next dispatch sees. The follow handler stays out
 * of the list, so a dispatch does not reach it.
 */
#include "Classes/battle/ai/RkBattleAIManager.h"

#include <algorithm>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

namespace {
RkBattleAIManager* sManager = nullptr;
constexpr size_t kHistorySize = 30;
}  // namespace

RkBattleAIManager::RkBattleAIManager() {
    createAIItem();
}

bool RkBattleAIManager::create() {
    if (sManager) return false;
    sManager = new RkBattleAIManager();
    return true;
}

RkBattleAIManager* RkBattleAIManager::getManager() {
    return sManager;
}

void RkBattleAIManager::destroy() {
    if (!sManager) return;
    sManager->destroyAIItem();
    delete sManager;
    sManager = nullptr;
}

void RkBattleAIManager::createAIItem() {
    _items.push_back(std::make_unique<RkBattleAIRoleInit>());
    _items.push_back(std::make_unique<RkBattleAISoldierStateRelax>());
    _items.push_back(std::make_unique<RkBattleAISoldierStateAlert>());
    _items.push_back(std::make_unique<RkBattleAISoldierStateBattle>());
    _items.push_back(std::make_unique<RkBattleAIRoleStateRelax>());
    _items.push_back(std::make_unique<RkBattleAIRoleStateAlert>());
    _items.push_back(std::make_unique<RkBattleAIRoleStateBattle>());
    _items.push_back(std::make_unique<RkBattleAICombatFormation>());
    _items.push_back(std::make_unique<RkBattleAIMoveNormal>());
    _items.push_back(std::make_unique<RkBattleAIRoleAtt>());
}

void RkBattleAIManager::destroyAIItem() {
    _items.clear();
}

// Each part is a different power of two, so a sum stands for exactly one combination. Formation 1,
// squad 16, member 128, no order 512 and no target 4096 give 4753.
int RkBattleAIManager::getState(RkBattlePlayer* member) {
    RkBattleSoldier* squad = member ? member->getBattleSoldier() : nullptr;
    if (!squad) return 0;
    return squad->formationState + squad->squadAIState + member->aiState.get() +
           (member->moveOrder ? kCodeOrdered : kCodeNotOrdered) +
           (member->getTarget() ? kCodeTarget : kCodeNoTarget);
}

void RkBattleAIManager::doAI(RkBattlePlayer* member) {
    if (!member) return;
    // Holds the member until the last handler has run, even if one of them makes others let go of
    // it.
    engine::RefPtr<RkBattlePlayer> keep(member);
    const int code = getState(member);
    RkBattlePlayerState& state = member->getPlayerState();
    if (code != state.lastCode) {
        state.history.push_back(code);
        if (state.history.size() > kHistorySize) state.history.erase(state.history.begin());
        state.lastCode = code;
    }
    // The code was taken once above: a handler that changes a state does not alter which later
    // handlers run in this pass.
    for (const auto& item : _items) {
        if (item->canDo(code)) item->doAI(member);
    }
}

void RkBattleAIManager::doFollow(RkBattlePlayer* member) {
    if (sManager && member) sManager->_follow.doAI(member);
}

void RkBattleAIManager::onMoveEnd(RkBattlePlayer* member) {
    RkBattleSoldier* squad = member ? member->getBattleSoldier() : nullptr;
    if (!squad) return;
    if (squad->currSkillType == 0) {
        if (RkBattleActionBase* action = member->getBattleAction()) action->alert();
    }
    member->aiState.set(kMemberAlert);
    // The squad settles only with its last mover. This member's own moveOrder must be cleared
    // before the call, or it is found here and the squad stays in its moving formation.
    const auto& members = squad->getPlayers();
    if (std::any_of(members.begin(), members.end(),
                    [](const RkBattlePlayer* m) { return m->moveOrder; })) {
        return;
    }
    // Formation 2 ends alert and 4 ends in battle, which overrides the alert state set above. Any
    // other value leaves the squad state alone.
    if (squad->formationState == 2) {
        for (RkBattlePlayer* m : members) m->aiState.set(kMemberAlert);
        squad->squadAIState = kSquadAlert;
    } else if (squad->formationState == 4) {
        for (RkBattlePlayer* m : members) m->aiState.set(kMemberBattle);
        squad->squadAIState = kSquadBattle;
    }
    squad->formationState = 1;
    squad->resetForcedMarch();
}
