#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkDataTableInstance.h"

// The upgrade of a building to one level: its costs, time and rewards.
class RkBuildingLevel : public RkDataObjectBase {
public:
    bool init() override;

    // People, then ammunition, then oil; the code of each one short (13,
    // 2, 1) is appended to missing.
    bool canConsume(std::vector<int>& missing) const;
    bool canConsume() const;
    void consume() const;

    // The module ids of "unlock_ids", in order.
    const std::vector<int>& getUnlockIds() const { return _unlockIds; }

    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<int> lock_id;
    RkDataPropertyTemplate<int> upgrade_peoples;
    RkDataPropertyTemplate<int> upgrade_ammos;
    RkDataPropertyTemplate<int> upgrade_oil;
    RkDataPropertyTemplate<int> upgrade_time;
    RkDataPropertyTemplate<int> upspeed_money;
    RkDataPropertyTemplate<RkStringStruct> unlock_ids;
    RkDataPropertyTemplate<int> award_ammos;
    RkDataPropertyTemplate<int> award_oil;
    RkDataPropertyTemplate<RkStringStruct> upgrade_desc;

private:
    std::vector<int> _unlockIds;
};

// One building kind; its child elements are its levels.
class RkBuildingTemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> max_level;
    RkDataPropertyTemplate<int> lock_id;
    RkDataPropertyTemplate<RkStringStruct> img;
    RkVectorDataTemplate<RkBuildingLevel> levels;
};

// "xml/buildingUpgrade.xml".
class RkBuildingData : public RkDataBase {
public:
    static RkBuildingData* getRkBuildingData() {
        return RkDataTableInstance<RkBuildingData>::get();
    }
    static void destroyRkBuildingData() { RkDataTableInstance<RkBuildingData>::destroy(); }

    bool init() override;

    // The building whose "name" equals name exactly.
    RkBuildingTemplate* getBuildingTemplate(const std::string& name) const {
        return _builds.getByName(name);
    }
    const RkVectorDataTemplate<RkBuildingTemplate>& getBuilds() const { return _builds; }

private:
    friend class RkDataTableInstance<RkBuildingData>;
    RkBuildingData();

    RkVectorDataTemplate<RkBuildingTemplate> _builds;
};
