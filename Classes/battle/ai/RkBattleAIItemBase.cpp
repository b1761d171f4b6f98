#include "Classes/battle/ai/RkBattleAIItemBase.h"

#include <algorithm>

bool RkBattleAIItemBase::canDo(int code) const {
    return std::find(_codes.begin(), _codes.end(), code) != _codes.end();
}

void RkBattleAIItemBase::addCodes(std::initializer_list<int> formations,
                                  std::initializer_list<int> squadStates,
                                  std::initializer_list<int> memberStates,
                                  std::initializer_list<int> orders,
                                  std::initializer_list<int> targets) {
    for (int f : formations)
        for (int s : squadStates)
            for (int m : memberStates)
                for (int o : orders)
                    for (int t : targets) _codes.push_back(f + s + m + o + t);
}

void RkBattleAIRoleInit::init() {}

int RkBattleAIRoleInit::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAISoldierStateRelax::init() {}

int RkBattleAISoldierStateRelax::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAISoldierStateAlert::init() {}

int RkBattleAISoldierStateAlert::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAISoldierStateBattle::init() {}

int RkBattleAISoldierStateBattle::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAIRoleStateRelax::init() {}

int RkBattleAIRoleStateRelax::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAIRoleStateAlert::init() {}

int RkBattleAIRoleStateAlert::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAIRoleStateBattle::init() {}

int RkBattleAIRoleStateBattle::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAICombatFormation::init() {}

int RkBattleAICombatFormation::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAIMoveNormal::init() {}

int RkBattleAIMoveNormal::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAIRoleAtt::init() {}

int RkBattleAIRoleAtt::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}

void RkBattleAIFollow::init() {}

int RkBattleAIFollow::doAI(RkBattlePlayer* /*member*/) {
    return 0;
}
