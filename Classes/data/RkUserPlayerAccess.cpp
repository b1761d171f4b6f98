/*
 * Gives other code a narrow way to read and change the player record through numeric resource
 * codes, names and module ids. It keeps no copies: reads and writes go straight to the record
 * behind _user. Resource calls pass through resource(), except for people, which have rules of
 * their own.
 */
#include "Classes/data/RkUserPlayerAccess.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/data/RkUserWeapon.h"

// Returns a pointer into the live record, so setting through it changes the player's data. Null
// marks an unknown code, which getResource reads as 0 and addResource ignores.
RkDataPropertyTemplate<int>* RkUserPlayerAccess::resource(int code) const {
    switch (code) {
        case 1:
            return &_user.curr_oil;
        case 2:
            return &_user.curr_ammos;
        case 3:
            return &_user.diamond;
        case 13:
            return &_user.curr_peoples;
        case 14:
            return &_user.medal;
        default:
            return nullptr;
    }
}

int RkUserPlayerAccess::getResource(int code) const {
    // For people the answer is the remaining count, not the stored curr_peoples that resource(13)
    // points to.
    if (code == 13) return _user.getRemainPeopleCount();
    RkDataPropertyTemplate<int>* p = resource(code);
    return p ? p->get() : 0;
}

void RkUserPlayerAccess::addResource(int code, int delta) {
    // Only gains in people go through addCurrPeoples. A negative delta falls through and is
    // applied to curr_peoples directly, like the other resources.
    if (code == 13 && delta > 0) {
        _user.addCurrPeoples(delta, true);
        return;
    }
    if (RkDataPropertyTemplate<int>* p = resource(code))
        p->set(RkUtility::addClamped(p->get(), delta));
}

bool RkUserPlayerAccess::hasSuperWithTitle(const std::string& title) const {
    for (RkUserSuper* hero : _user.super.getRows()) {
        if (hero->title.getString() == title) return true;
    }
    return false;
}

// Needs the full name, unlike the prefix match of RkUserData::getBuild. The -1 tells a missing
// building from one at level 0.
int RkUserPlayerAccess::getBuildingLevel(const std::string& name) const {
    for (RkUserBuild* b : _user.building.getRows()) {
        if (b->name.getString() == name) return b->level.get();
    }
    return -1;
}

bool RkUserPlayerAccess::isUnlock(int moduleId) const {
    return _user.isUnlock(moduleId);
}

void RkUserPlayerAccess::unlockModule(int moduleId) {
    // Adds the module state alone; unlike RkUserData::unLockBuild, it leaves building levels as
    // they are.
    _user.addModuelState(RkUserStateBase::createRkUserModuelState(1, moduleId));
}

void RkUserPlayerAccess::createSuper(RkSuperTemplate* superTemplate, const std::string& name,
                                     const std::string& head) {
    RkUserSuper::createRkUserSuper(superTemplate, name, head);
}

void RkUserPlayerAccess::createSuper(RkSuperTemplate* superTemplate) {
    RkUserSuper::createRkUserSuper(superTemplate);
}

void RkUserPlayerAccess::createWeapon(const std::string& name, int count) {
    RkUserWeapon::createRkUserWeapon(name, count);
}

void RkUserPlayerAccess::createTank(RkTankTemplate* tank) {
    RkUserTank::createRkUserTank(tank, 0);
}

void RkUserPlayerAccess::lowerWeaponStock(const std::string& name, int count) {
    _user.removeWeapon(name, count);
}

std::string RkUserPlayerAccess::getConfigText(const std::string& name) const {
    RkUserConfigItem* row = _user.config.getByName(name);
    // A missing entry and an entry with empty text look the same to the caller.
    return row ? row->value.getString() : std::string();
}

tinyxml2::XMLDocument* RkUserPlayerAccess::getPlayerDocument() {
    return _user.getDocument();
}
