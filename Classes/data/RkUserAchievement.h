#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkDataObjectBase.h"

// One achievement of the battle, base or hero group; the claim-state codes
// are those of the gifts (0 claimable, 1 not yet, 2 claimed).
class RkUserAchievement : public RkDataObjectBase {
public:
    bool init() override;
    bool canGetAward() const;
    virtual int getCanGetAwardState() const;

    static bool cmpStateAsc(const RkUserAchievement* a, const RkUserAchievement* b);

    RkDataPropertyTemplate<int> id;
    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<RkStringStruct> icon;
    RkDataPropertyTemplate<int> state;
    RkVectorDataTemplate<RkAwardItem> awards;
    RkVectorDataTemplate<RkConsumeItem> requests;
};
