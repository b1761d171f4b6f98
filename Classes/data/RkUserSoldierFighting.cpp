/*
 * Loads the four unit lists of a battle line-up from their child elements and answers whether a
 * deployment id is in use among them. The kinds share one id space, so an id held by a tank is
 * also taken for a hero.
 */
#include "Classes/data/RkUserSoldierFighting.h"

#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkUserRows.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"

bool RkUserSoldierFighting::init() {
    super.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "super"));
    soldier.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "soldier"));
    gunnerys.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "gunnerys"));
    tanks.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "tanks"));
    return true;
}

bool RkUserSoldierFighting::holdsTempId(int tempId) const {
    return RkUserRows::holdsTempId(super, tempId) || RkUserRows::holdsTempId(soldier, tempId) ||
           RkUserRows::holdsTempId(gunnerys, tempId) || RkUserRows::holdsTempId(tanks, tempId);
}
