#pragma once

#include <vector>

#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkPvpBattleData.h"

// Every campaign battle, instance and PVP map of the loaded data set, in
// table order.
inline std::vector<RkBattleItem*> everySampleBattle() {
    std::vector<RkBattleItem*> all;
    for (auto* groups : {&RkBattleData::getRkBattleData()->getBattles(),
                         &RkBattleData::getRkBattleData()->getInstances()}) {
        for (RkBattleGroupTemplate* group : groups->getRows()) {
            for (RkBattleItem* battle : group->battles.getRows()) all.push_back(battle);
        }
    }
    for (RkPVPBattleItem* map : RkPvpBattleData::getRkPvpBattleData()->getMaps().getRows())
        all.push_back(map);
    return all;
}
