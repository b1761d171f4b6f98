#include "Classes/battle/skill/RkBattleSkillDropBomb.h"

#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/skill/RkBattleSkillApproach.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"

void RkBattleSkillDropBomb::doSkill() {
    RkBattleSkillBase::doSkill();
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkBattleSoldier* selected = world ? world->getSelectedSoldier() : nullptr;
    if (selected && selected->currSkill == this) return;
    if (getSoldier() && getRow() && getSoldier()->throwCount.get() < getRow()->ammos.get())
        setCurrSkill();
}

bool RkBattleSkillDropBomb::moveToPoint(const engine::Vec2& point) {
    RkBattlePlayer* thrower = getAnchor();
    if (!thrower || !getRow()) return false;
    RkBattleSkillBase::moveToPoint(point);
    thrower->throwPoint = point;
    _aimed = true;
    RkBattleSkillApproach::Step step =
        RkBattleSkillApproach::toward(thrower->getPosition(), point, getRow()->detect_range.get());
    if (step.inRange) {
        thrower->lookPoint(point);
        playAction();
    } else {
        getSoldier()->moveTo(true, step.standPoint);
    }
    return true;
}

void RkBattleSkillDropBomb::playAction() {
    RkBattlePlayer* thrower = getAnchor();
    if (!_aimed || !thrower) return;
    _aimed = false;
    if (thrower->getBattleAction()) thrower->getBattleAction()->bombRelease();
}
