#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"

// One squad grant of an army camp level: `num` squads of template `id`.
class RkUserLevelConfigItem : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> id;
    RkDataPropertyTemplate<int> num;
};

// The squads owned at one army camp level (`num`).
class RkUserLevelConfig : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> num;
    RkVectorDataTemplate<RkUserLevelConfigItem> items;
};

// A count allowed at one building level (`num`).
class RkUserLevelSimpleConfigItem : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> num;
    RkDataPropertyTemplate<int> count;
};

// The level caps of "xml/userLevelConfig.xml": squads per army camp level,
// heroes per political department level, guns and tanks per factory level.
class RkUserLevelConfigData : public RkDataBase {
public:
    static RkUserLevelConfigData* getRkUserLevelConfigData();
    static void destroyRkUserLevelConfigData();

    bool init() override;

    RkUserLevelConfig* getSoldierConfig(int campLevel) const;
    // 0 when no row matches the building's level or the building is missing.
    int getUserCurrMaxSuperCount() const;
    int getUserCurrMaxFactoryWeaponCount() const;

    RkVectorDataTemplate<RkUserLevelConfig> levels_building_soldier;
    RkVectorDataTemplate<RkUserLevelSimpleConfigItem> levels_building_super;
    RkVectorDataTemplate<RkUserLevelSimpleConfigItem> levels_building_gunnery_and_tank;

private:
    template <class T>
    friend class RkDataTableInstance;
    RkUserLevelConfigData();
};
