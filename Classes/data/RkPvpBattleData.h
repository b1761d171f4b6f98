#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataTableInstance.h"

// A PVP map: a battle level whose "lock_id" is the map id, with what a
// defensive layout on it holds.
class RkPVPBattleItem : public RkBattleItem {
public:
    bool init() override;

    RkDataPropertyTemplate<int> mine_count;
    RkDataPropertyTemplate<int> flag_count;
    RkDataPropertyTemplate<int> fort_count;
};

// "pvpMap.xml" (the writable directory's copy first, else "xml/pvpMap.xml").
class RkPvpBattleData : public RkDataBase {
public:
    static RkPvpBattleData* getRkPvpBattleData() {
        return RkDataTableInstance<RkPvpBattleData>::get();
    }
    static void destroyRkPvpBattleData() { RkDataTableInstance<RkPvpBattleData>::destroy(); }

    bool init() override;

    // The map whose "name" equals name exactly.
    RkPVPBattleItem* getBattleItem(const std::string& name) const { return _maps.getByName(name); }
    // Every map whose map id is one of ids, in table order, each once.
    void getBattleItems(const std::vector<int>& ids, std::vector<RkPVPBattleItem*>& out) const;
    const RkVectorDataTemplate<RkPVPBattleItem>& getMaps() const { return _maps; }

private:
    friend class RkDataTableInstance<RkPvpBattleData>;
    RkPvpBattleData();

    RkVectorDataTemplate<RkPVPBattleItem> _maps;
};
