#include "Classes/battle/skill/RkBattleSKillRetreat.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/skill/RkBattleSkillCloaking.h"
#include "Classes/battle/skill/RkBattleSkillCommand.h"
#include "Classes/battle/skill/RkBattleSkillFlyingGlass.h"
#include "Classes/battle/skill/RkBattleSkillMobileFort.h"
#include "Classes/battle/skill/RkBattleSkillMoveScreenCenter.h"
#include "Classes/battle/skill/RkBattleSkillPenetratingInsight.h"
#include "Classes/battle/skill/RkBattleSkillRush.h"
#include "Classes/battle/skill/RkBattleSkillSetTarget.h"
#include "Classes/battle/skill/RkBattleSkillSilentlyWalk.h"
#include "Classes/battle/skill/RkBattleSkillStickPosition.h"
#include "Classes/battle/skill/RkBattleSkillTeamWork.h"
#include "engine/Log.h"

namespace {

RkBattleSkillBase* make(int type) {
    switch (type) {
        case 3:
            return new RkBattleSkillCloaking();
        case 4:
            return new RkBattleSkillSilentlyWalk();
        case 5:
            return new RkBattleSkillPenetratingInsight();
        case 6:
            return new RkBattleSkillMobileFort();
        case 7:
            return new RkBattleSkillFlyingGlass();
        case 12:
            return new RkBattleSkillTeamWork();
        case 13:
            return new RkBattleSkillRush();
        case 14:
            return new RkBattleSkillSetTarget();
        case 17:
            return new RkBattleSkillMoveScreenCenter();
        case 20:
            return new RkBattleSKillRetreat();
        case 21:
            return new RkBattleSkillStickPosition();
        case 25:
            return new RkBattleSkillCommand();
        default:
            return nullptr;
    }
}

}  // namespace

RkBattleSkillBase* RkBattleSkillBase::create(int type, RkBattlePlayer* member) {
    RkBattleSkillBase* skill = make(type);
    if (!skill) {
        engine::log("skill: no skill of type %d", type);
        return nullptr;
    }
    engine::autoreleased(skill);
    skill->create(member);
    return skill;
}
