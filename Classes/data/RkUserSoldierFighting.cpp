#include "Classes/data/RkUserSoldierFighting.h"

#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"

namespace {

template <class T>
bool holds(const RkVectorDataTemplate<T>& list, int tempId) {
    for (T* row : list.getRows()) {
        if (row->tempId == tempId) return true;
    }
    return false;
}

}  // namespace

bool RkUserSoldierFighting::init() {
    super.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "super"));
    soldier.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "soldier"));
    gunnerys.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "gunnerys"));
    tanks.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "tanks"));
    return true;
}

bool RkUserSoldierFighting::holdsTempId(int tempId) const {
    return holds(super, tempId) || holds(soldier, tempId) || holds(gunnerys, tempId) ||
           holds(tanks, tempId);
}
