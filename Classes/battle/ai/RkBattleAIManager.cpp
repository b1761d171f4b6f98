#include "Classes/battle/ai/RkBattleAIManager.h"

namespace {
RkBattleAIManager* sManager = nullptr;
}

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

void RkBattleAIManager::createAIItem() {}

void RkBattleAIManager::destroyAIItem() {
    _items.clear();
}

int RkBattleAIManager::getState(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAIManager::doAI(RkBattlePlayer* /*member*/) {}

void RkBattleAIManager::doFollow(RkBattlePlayer* member) {
    if (sManager) sManager->_follow.doAI(member);
}

void RkBattleAIManager::onMoveEnd(RkBattlePlayer* /*member*/) {}
