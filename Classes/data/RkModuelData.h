#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkDataTableInstance.h"

// One lock of the game: what it guards is named by the rows whose
// "lock_id" is this row's "id".
class RkModuelItem : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> id;
    RkDataPropertyTemplate<int> parent_id;
    RkDataPropertyTemplate<RkStringStruct> desc;
    RkDataPropertyTemplate<RkStringStruct> unlock_desc;
};

// "xml/module.xml".
class RkModuelData : public RkDataBase {
public:
    static RkModuelData* getRkModuelData() { return RkDataTableInstance<RkModuelData>::get(); }
    static void destroyRkModuelData() { RkDataTableInstance<RkModuelData>::destroy(); }

    bool init() override;

    // The row whose "id" equals id; null when none.
    RkModuelItem* getParent(int id) const { return _modules.getById(id); }
    const RkVectorDataTemplate<RkModuelItem>& getModules() const { return _modules; }

private:
    friend class RkDataTableInstance<RkModuelData>;
    RkModuelData();

    RkVectorDataTemplate<RkModuelItem> _modules;
};
