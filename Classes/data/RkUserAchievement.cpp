/*
 * Binds one achievement with its awards and requests, and derives the claim state that the
 * comparator sorts by, claimable first.
 */
#include "Classes/data/RkUserAchievement.h"

#include "Classes/data/RkDataBase.h"

bool RkUserAchievement::init() {
    id.bind(getXmlRoot(), "id");
    name.bind(getXmlRoot(), "name");
    level.bind(getXmlRoot(), "level");
    icon.bind(getXmlRoot(), "icon");
    state.bind(getXmlRoot(), "state");
    awards.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "award"));
    requests.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "request"));
    return true;
}

bool RkUserAchievement::canGetAward() const {
    return state.get() == 0 && RkConsumeItem::canConsumeAll(requests, 1.0f);
}

int RkUserAchievement::getCanGetAwardState() const {
    if (state.get() != 0) return 2;
    return canGetAward() ? 0 : 1;
}

bool RkUserAchievement::cmpStateAsc(const RkUserAchievement* a, const RkUserAchievement* b) {
    // Both states are worked out afresh for each comparison. Equal states rank neither way, so
    // only a stable sort keeps their order.
    return a->getCanGetAwardState() < b->getCanGetAwardState();
}
