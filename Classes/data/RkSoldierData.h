#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataTableInstance.h"
#include "Classes/data/RkSoldierBase.h"

// A "soldiers" row: a squad template (tanks included, as type 18 rows named
// like the tank they drive).
class RkSoldierTemplate : public RkSoldierBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> att_angle;
    RkDataPropertyTemplate<int> ammos;
};

// "xml/soldier.xml".
class RkSoldierData : public RkDataBase {
public:
    static RkSoldierData* getRkSoldierData() { return RkDataTableInstance<RkSoldierData>::get(); }
    static void destroyRkSoldierData() { RkDataTableInstance<RkSoldierData>::destroy(); }

    bool init() override;

    // The first row whose name begins with name; null for an empty name.
    RkSoldierTemplate* getSoldier(const std::string& name) const;
    const RkVectorDataTemplate<RkSoldierTemplate>& getSoldiers() const { return _soldiers; }

private:
    friend class RkDataTableInstance<RkSoldierData>;
    RkSoldierData();

    RkVectorDataTemplate<RkSoldierTemplate> _soldiers;
};
