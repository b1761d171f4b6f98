/*
 * Runs the upgrade cycle of an owned building. Starting an upgrade pays the next level's costs and
 * stores an end time, and a non-empty end time is what marks the building as busy. The cycle ends
 * when the regular update finds that time reached, or early through a speed-up. Both ways first
 * clear the time and grant the unlocks, then raise the level. The level event in turn tops up the
 * player's squads if the building is the army camp.
 */
#include "Classes/data/RkUserBuild.h"

#include <cmath>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkTimeSource.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkUserClock.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserLevelConfigData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserStateBase.h"
#include "engine/Log.h"

RkUserBuild::~RkUserBuild() {
    // The subscription calls back into this object, so it must not outlive it.
    removeDataEvent();
}

bool RkUserBuild::init() {
    name.bind(getXmlRoot(), "name");
    level.bind(getXmlRoot(), "level");
    upgrade_over_datetime.bind(getXmlRoot(), "upgrade_over_datetime");
    bindDataEvent();
    // The handler ignores its argument, so null will do. This direct call checks the squads
    // against the loaded level even if the level never changes afterwards.
    onLevelChange(nullptr);
    return true;
}

RkBuildingTemplate* RkUserBuild::getTemplate() const {
    return RkBuildingData::getRkBuildingData()->getBuilds().getByAttNameAndValue("name",
                                                                                 name.getString());
}

RkBuildingLevel* RkUserBuild::getNextLevel() const {
    RkBuildingTemplate* t = getTemplate();
    // Rows are matched by text: at level 4 this looks for the row whose "level" is "5". Past the
    // last row the result is null, which callers have to check.
    return t ? t->levels.getByAttNameAndValue("level", std::to_string(level.get() + 1)) : nullptr;
}

bool RkUserBuild::canUpgrade(int& why) const {
    // The order of the tests decides which reason is reported: a next level that is both too
    // expensive and locked gives -2, not -3.
    if (isUpgrading()) {
        why = 0;
        return false;
    }
    RkBuildingTemplate* t = getTemplate();
    RkBuildingLevel* next = t ? getNextLevel() : nullptr;
    // A building the tables do not know, or a level without its row, has
    // nowhere to go: the same as the top level.
    if (!t || level.get() >= t->max_level.get() || !next) {
        why = -1;
        return false;
    }
    if (!next->canConsume()) {
        why = -2;
        return false;
    }
    if (!RkUserData::getRkUserData()->isUnlock(next->lock_id.get())) {
        why = -3;
        return false;
    }
    return true;
}

bool RkUserBuild::canUpgrade() const {
    int why = 0;
    return canUpgrade(why);
}

bool RkUserBuild::canUpgradeConsume(std::vector<int>& missing) const {
    // Without a next level this returns false and adds nothing to missing, so an empty list does
    // not mean the costs can be paid.
    RkBuildingLevel* next = getNextLevel();
    return next && next->canConsume(missing);
}

bool RkUserBuild::canUpspeed(int& why) const {
    if (!isUpgrading()) {
        why = 0;
        return false;
    }
    if (RkUserData::getRkUserData()->diamond.get() < getUpspeedConsumeMoney()) {
        why = -1;
        return false;
    }
    return true;
}

bool RkUserBuild::canUpspeed() const {
    int why = 0;
    return canUpspeed(why);
}

int RkUserBuild::getRemainSeconds() const {
    long long remain = 0;
    // An end time that cannot be parsed gives 0, the same as an idle building.
    if (!isUpgrading() || !RkUserClock::secondsFromNow(upgrade_over_datetime.getString(), remain))
        return 0;
    return static_cast<int>(remain);
}

int RkUserBuild::getUpspeedConsumeMoney() const {
    if (!isUpgrading()) return 0;
    RkBuildingLevel* next = getNextLevel();
    const int remain = getRemainSeconds();
    if (!next || next->upgrade_time.get() <= 0 || remain <= 0) return 0;
    // The price is the share of the full speed-up cost that matches the time left, rounded up.
    // With 100 money for 3600 seconds, 900 seconds left cost 25 and 910 cost 26. The casts matter:
    // integer division of 100 by 3600 would give 0.
    const float price = static_cast<float>(next->upspeed_money.get()) /
                        static_cast<float>(next->upgrade_time.get()) * static_cast<float>(remain);
    return static_cast<int>(std::ceil(price));
}

std::string RkUserBuild::getLockDesc() const {
    RkBuildingLevel* next = getNextLevel();
    RkModuelItem* row =
        next ? RkModuelData::getRkModuelData()->getParent(next->lock_id.get()) : nullptr;
    return row ? row->desc.getString() : std::string();
}

int RkUserBuild::upgrade() {
    int why = 0;
    if (!canUpgrade(why)) return why;
    RkBuildingLevel* next = getNextLevel();
    // Paying and starting the timer come after all checks, so a refused upgrade costs nothing and
    // leaves the building idle.
    next->consume();
    upgrade_over_datetime.set(
        RkUserClock::localText(RkTimeSource::now() + next->upgrade_time.get()));
    // The level sent here is the one being left, whereas the speed-up event sends the level
    // reached.
    RkJniHelper::getHelper()->GameEvent(
        "build_upgrade",
        RkString::FormatString("buildId:%s,level:%d", name.getCString(), level.get()));
    return 1;
}

void RkUserBuild::completeUpgrade() {
    // The row of the level being reached, read before the level changes.
    RkBuildingLevel* next = getNextLevel();
    // Emptying the text ends the busy state before the caller raises the level, so level listeners
    // already see an idle building.
    upgrade_over_datetime.set(RkStringStruct());
    if (next) {
        RkUserData* user = RkUserData::getRkUserData();
        for (int unlockId : next->getUnlockIds()) {
            user->addModuelState(RkUserStateBase::createRkUserModuelState(1, unlockId));
        }
    }
}

int RkUserBuild::upspeed() {
    if (!isUpgrading()) return 0;
    // Must come before the level changes, because it looks up level + 1: going from 3 to 4 it has
    // to see 3 to grant the unlocks of level 4. The price is not tested here; canUpspeed does
    // that.
    completeUpgrade();
    RkUtility::playEffect("build_upgrade_end");
    level.set(level.get() + 1);
    RkJniHelper::getHelper()->GameEvent(
        "build_speediness",
        RkString::FormatString("buildId:%s,level:%d", name.getCString(), level.get()));
    return 1;
}

bool RkUserBuild::updateUpgradeData() {
    if (!isUpgrading()) return false;
    long long remain = 0;
    // A remainder of exactly 0 counts as finished. An end time long past still completes just one
    // level.
    if (!RkUserClock::secondsFromNow(upgrade_over_datetime.getString(), remain) || remain > 0)
        return false;
    completeUpgrade();
    level.set(level.get() + 1);
    RkUtility::playEffect("build_upgrade_end");
    return true;
}

void RkUserBuild::bindDataEvent() {
    // Dropping the old handle first means a repeated call leaves one subscription, not two with
    // only the last one removable.
    removeDataEvent();
    _levelHandle = level.addEvent(this, &RkUserBuild::onLevelChange);
}

void RkUserBuild::removeDataEvent() {
    if (_levelHandle) level.removeEvent(_levelHandle);
    _levelHandle = nullptr;
}

void RkUserBuild::onLevelChange(engine::Ref*) {
    if (name.getString() == "BUILDING_SOLDIER") onArmyCampUpgrade();
}

void RkUserBuild::onArmyCampUpgrade() {
    RkUserLevelConfig* row =
        RkUserLevelConfigData::getRkUserLevelConfigData()->getSoldierConfig(level.get());
    if (!row) return;
    RkUserData* user = RkUserData::getRkUserData();
    for (RkUserLevelConfigItem* item : row->items.getRows()) {
        const std::string title = item->id.getString();
        // Only the shortfall is granted: if the row asks for 5 and the player has 3, two squads
        // are created. A surplus is left alone, so running this again at the same level adds
        // nothing once the counts are met.
        int need = item->num.get() - user->getSoldierCount(title);
        if (need <= 0) continue;
        RkSoldierTemplate* soldierTemplate = RkSoldierData::getRkSoldierData()->getSoldier(title);
        if (!soldierTemplate) {
            engine::log("army camp: no soldier template \"%s\"; nothing granted", title.c_str());
            continue;
        }
        for (; need > 0; --need) {
            RkUserSoldier* squad = RkUserSoldier::createRkUserSoldier(soldierTemplate, false);
            // A failed creation ends the attempts for this title; the remaining titles are still
            // handled.
            if (!squad) break;
            squad->name.set(RkUtility::getSoldierDeptName(static_cast<int>(user->soldier.size())));
        }
    }
}

RkUserBuild* RkUserBuild::createRkUserBuild(const std::string& buildName, int buildLevel) {
    RkUserData* user = RkUserData::getRkUserData();
    tinyxml2::XMLElement* parent = user->building.getXmlElement();
    if (!parent) return nullptr;
    auto* build = new RkUserBuild();
    build->parseByXML(parent, user->getDocument(), "build");
    // Name and level are written to the element before init, because init runs the army camp check
    // and needs both. Set later, they would miss that first check.
    build->getXmlRoot()->SetAttribute("name", buildName.c_str());
    build->getXmlRoot()->SetAttribute("level", buildLevel);
    build->init();
    user->building.add(build);
    return build;
}
