#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkDataTableInstance.h"

// A group (chapter) of battles; its child elements are the battles.
class RkBattleGroupTemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> lock_id;
    RkDataPropertyTemplate<RkStringStruct> title;
    RkVectorDataTemplate<RkBattleItem> battles;
};

// "battle.xml" (the server's copy in the writable directory first, else
// "xml/battle.xml"): campaign groups and instance groups.
class RkBattleData : public RkDataBase {
public:
    static RkBattleData* getRkBattleData() { return RkDataTableInstance<RkBattleData>::get(); }
    static void destroyRkBattleData() { RkDataTableInstance<RkBattleData>::destroy(); }

    bool init() override;

    const RkVectorDataTemplate<RkBattleGroupTemplate>& getBattles() const { return _battles; }
    const RkVectorDataTemplate<RkBattleGroupTemplate>& getInstances() const { return _instances; }

private:
    friend class RkDataTableInstance<RkBattleData>;
    RkBattleData();

    RkVectorDataTemplate<RkBattleGroupTemplate> _battles;
    RkVectorDataTemplate<RkBattleGroupTemplate> _instances;
};
