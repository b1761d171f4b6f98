/*
 * Loads the PVP map table and finds maps by id: the constructor loads the file and init builds the
 * rows from its "pvp" element.
 */
#include "Classes/data/RkPvpBattleData.h"

#include <algorithm>

bool RkPVPBattleItem::init() {
    RkBattleItem::init();
    mine_count.bind(getXmlRoot(), "mine_count");
    flag_count.bind(getXmlRoot(), "flag_count");
    fort_count.bind(getXmlRoot(), "fort_count");
    return true;
}

RkPvpBattleData::RkPvpBattleData() {
    loadFile("pvpMap.xml");
}

bool RkPvpBattleData::init() {
    _maps.loadChilds(findChildByTag("pvp"));
    return true;
}

// Appends to out without clearing it; an id that has no map adds nothing.
void RkPvpBattleData::getBattleItems(const std::vector<int>& ids,
                                     std::vector<RkPVPBattleItem*>& out) const {
    for (RkPVPBattleItem* map : _maps.getRows()) {
        if (std::find(ids.begin(), ids.end(), map->lock_id.get()) != ids.end()) out.push_back(map);
    }
}
