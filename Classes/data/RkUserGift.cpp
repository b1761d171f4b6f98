/*
 * Binds gift rows to their XML elements and decides when each kind may be claimed. The subclasses
 * run the base init first, then bind their own attributes and override canGetAward.
 * getCanGetAwardState turns that answer and the stored state into the code that cmpStateAsc sorts
 * by.
 */
#include "Classes/data/RkUserGift.h"

#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkUserData.h"

bool RkUserGiftBase::init() {
    state.bind(getXmlRoot(), "state");
    title.bind(getXmlRoot(), "title");
    icon.bind(getXmlRoot(), "icon");
    desc.bind(getXmlRoot(), "desc");
    awards.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "award"));
    return true;
}

bool RkUserGiftBase::canGetAward(const std::string&) const {
    return false;
}

// Does not test canGetAward or the state itself, so the caller must check first: a second call
// would grant the awards again.
void RkUserGiftBase::getAwards() {
    RkAwardItem::awardAll(awards);
    state.set(1);
}

int RkUserGiftBase::getCanGetAwardState() const {
    // The claimed test comes first, so a claimed gift gives 2 even if its condition still holds.
    if (state.get() != 0) return 2;
    return canGetAward() ? 0 : 1;
}

bool RkUserGiftBase::cmpStateAsc(const RkUserGiftBase* a, const RkUserGiftBase* b) {
    return a->getCanGetAwardState() < b->getCanGetAwardState();
}

bool RkUserFirstPayGift::init() {
    RkUserGiftBase::init();
    id.bind(getXmlRoot(), "id");
    return true;
}

bool RkUserFirstPayGift::canGetAward() const {
    if (!getXmlRoot() || !getXmlRoot()->Attribute("id")) return false;
    // Without a loaded player record the gift is simply not claimable.
    RkUserData* user = RkUserData::peekRkUserData();
    return user && user->pay_times.get() > 0 && state.get() == 0;
}

bool RkUserVipGift::init() {
    RkUserGiftBase::init();
    id.bind(getXmlRoot(), "id");
    vip_level.bind(getXmlRoot(), "vip_level");
    return true;
}

bool RkUserVipGift::canGetAward() const {
    RkUserData* user = RkUserData::peekRkUserData();
    return user && user->vip_level.get() >= vip_level.get() && state.get() == 0;
}

bool RkUserReqGiftBase::init() {
    RkUserGiftBase::init();
    id.bind(getXmlRoot(), "id");
    requests.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "request"));
    return true;
}

bool RkUserReqGiftBase::canGetAward() const {
    return state.get() == 0 && RkConsumeItem::canConsumeAll(requests, 1.0f);
}

bool RkUserActivityGift::init() {
    RkUserGiftBase::init();
    key.bind(getXmlRoot(), "key");
    return true;
}

bool RkUserActivityGift::canGetAward(const std::string& wanted) const {
    return key.getString() == wanted && state.get() == 0;
}
