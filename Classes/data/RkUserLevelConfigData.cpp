/*
 * Loads the level tables from XML and answers how much the player may own at present. The cap
 * getters pass a table and a building kind to countAtLevel, which reads the building's level from
 * the player record on each call, so an upgrade takes effect without a reload.
 */
#include "Classes/data/RkUserLevelConfigData.h"

#include "Classes/data/RkDataTableInstance.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"

namespace {

int countAtLevel(const RkVectorDataTemplate<RkUserLevelSimpleConfigItem>& rows, int buildingKind) {
    RkUserData* user = RkUserData::peekRkUserData();
    RkUserBuild* build = user ? user->getBuild(buildingKind) : nullptr;
    if (!build) return 0;
    // The match is exact: at level 3 the row with num 3 and count 8 gives 8, while a level beyond
    // the last row gives 0, not the last row's count.
    RkUserLevelSimpleConfigItem* row = rows.getByAttNameAndValue("num", build->level.get());
    return row ? row->count.get() : 0;
}

}  // namespace

bool RkUserLevelConfigItem::init() {
    id.bind(getXmlRoot(), "id");
    num.bind(getXmlRoot(), "num");
    return true;
}

bool RkUserLevelConfig::init() {
    num.bind(getXmlRoot(), "num");
    // The grants sit directly under the level's own element, with no wrapping tag between.
    items.loadChilds(getXmlRoot());
    return true;
}

bool RkUserLevelSimpleConfigItem::init() {
    num.bind(getXmlRoot(), "num");
    count.bind(getXmlRoot(), "count");
    return true;
}

RkUserLevelConfigData::RkUserLevelConfigData() {
    setFilePath("xml/userLevelConfig.xml");
}

RkUserLevelConfigData* RkUserLevelConfigData::getRkUserLevelConfigData() {
    return RkDataTableInstance<RkUserLevelConfigData>::get();
}

void RkUserLevelConfigData::destroyRkUserLevelConfigData() {
    RkDataTableInstance<RkUserLevelConfigData>::destroy();
}

bool RkUserLevelConfigData::init() {
    levels_building_soldier.loadChilds(findChildByTag("levels_building_soldier"));
    levels_building_super.loadChilds(findChildByTag("levels_building_super"));
    levels_building_gunnery_and_tank.loadChilds(findChildByTag("levels_building_gunnery_and_tank"));
    return true;
}

// Gives null when no row has this level, so callers must check.
RkUserLevelConfig* RkUserLevelConfigData::getSoldierConfig(int campLevel) const {
    for (RkUserLevelConfig* row : levels_building_soldier.getRows()) {
        if (row->num.get() == campLevel) return row;
    }
    return nullptr;
}

int RkUserLevelConfigData::getUserCurrMaxSuperCount() const {
    return countAtLevel(levels_building_super, 2);
}

int RkUserLevelConfigData::getUserCurrMaxFactoryWeaponCount() const {
    return countAtLevel(levels_building_gunnery_and_tank, 5);
}
