/*
 * Fills campaign groups and instance groups from two sections of one table; each group loads its
 * battles.
 */
#include "Classes/data/RkBattleData.h"

bool RkBattleGroupTemplate::init() {
    name.bind(getXmlRoot(), "name");
    lock_id.bind(getXmlRoot(), "lock_id");
    title.bind(getXmlRoot(), "title");
    battles.loadChilds(getXmlRoot());
    // The rows must be loaded before the group's name can be copied onto them.
    for (RkBattleItem* battle : battles.getRows())
        battle->groupName.set(RkStringStruct(name.getString()));
    return true;
}

RkBattleData::RkBattleData() {
    loadFile("battle.xml");
}

bool RkBattleData::init() {
    _battles.loadChilds(findChildByTag("battles"));
    _instances.loadChilds(findChildByTag("instances"));
    return true;
}
