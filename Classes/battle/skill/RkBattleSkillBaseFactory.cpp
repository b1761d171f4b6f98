/*
 * Turns the number in a skill row's "type" into a skill object for a member's squad. make picks
 * the class; the public create then puts the object in the autorelease pool and hands it the
 * member. Neither sets the row, level or name or calls doNormalSkill, so that is left to the code
 * that asks for the skill. While skillRow is null, getType returns 0 whatever number was asked for
 * here.
 */
#include "Classes/battle/skill/RkBattleSKillRetreat.h"
#include "Classes/battle/skill/RkBattleSkillAirSupport.h"
#include "Classes/battle/skill/RkBattleSkillArcheryTraditions.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/skill/RkBattleSkillBuildFort.h"
#include "Classes/battle/skill/RkBattleSkillCloaking.h"
#include "Classes/battle/skill/RkBattleSkillCommand.h"
#include "Classes/battle/skill/RkBattleSkillCure.h"
#include "Classes/battle/skill/RkBattleSkillDemining.h"
#include "Classes/battle/skill/RkBattleSkillDropBomb.h"
#include "Classes/battle/skill/RkBattleSkillFlyingGlass.h"
#include "Classes/battle/skill/RkBattleSkillFortifications.h"
#include "Classes/battle/skill/RkBattleSkillHealing.h"
#include "Classes/battle/skill/RkBattleSkillKatyusha.h"
#include "Classes/battle/skill/RkBattleSkillMines.h"
#include "Classes/battle/skill/RkBattleSkillMobileFort.h"
#include "Classes/battle/skill/RkBattleSkillMoveScreenCenter.h"
#include "Classes/battle/skill/RkBattleSkillPassiveBuffer.h"
#include "Classes/battle/skill/RkBattleSkillPenetratingInsight.h"
#include "Classes/battle/skill/RkBattleSkillRush.h"
#include "Classes/battle/skill/RkBattleSkillSetTarget.h"
#include "Classes/battle/skill/RkBattleSkillSilentlyWalk.h"
#include "Classes/battle/skill/RkBattleSkillStickPosition.h"
#include "Classes/battle/skill/RkBattleSkillTactical.h"
#include "Classes/battle/skill/RkBattleSkillTeamWork.h"
#include "engine/Log.h"

namespace {

// The case numbers must match the "type" of the skill rows, so changing one changes the class of
// every row with that number. A new skill needs a case here and its include above. The object
// comes back holding the count from new, which the caller has to hand on.
RkBattleSkillBase* make(int type) {
    switch (type) {
        case 1:
            return new RkBattleSkillMines();
        case 2:
            return new RkBattleSkillDropBomb();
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
        case 8:
            return new RkBattleSkillBuildFort();
        case 9:
            return new RkBattleSkillFortifications();
        case 12:
            return new RkBattleSkillTeamWork();
        case 13:
            return new RkBattleSkillRush();
        case 14:
            return new RkBattleSkillSetTarget();
        case 15:
            return new RkBattleSkillCure();
        case 16:
            return new RkBattleSkillDemining();
        case 17:
            return new RkBattleSkillMoveScreenCenter();
        case 18:
            return new RkBattleSkillKatyusha();
        case 19:
            return new RkBattleSkillAirSupport();
        case 20:
            return new RkBattleSKillRetreat();
        case 21:
            return new RkBattleSkillStickPosition();
        case 24:
            return new RkBattleSkillArcheryTraditions();
        case 25:
            return new RkBattleSkillCommand();
        case 26:
            return new RkBattleSkillTactical();
        case 27:
            return new RkBattleSkillHealing();
        case 28:
            return new RkBattleSkillPassiveBuffer();
        // Taken by 10, 11, 22 and 23, by anything below 1 and by anything above 28.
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
    // From here the pool gives back the count from new, so whoever wants the skill to last must
    // retain it.
    engine::autoreleased(skill);
    // A class may override this step: RkBattleSkillArcheryTraditions ignores the member and needs
    // setSoldier instead.
    skill->create(member);
    return skill;
}
