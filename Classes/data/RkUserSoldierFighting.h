#pragma once

#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataObjectBase.h"

class RkUserGunnery;
class RkUserSoldier;
class RkUserSuper;
class RkUserTank;

// The battle line-up at `user`/`soldier_fighting`: copies of the heroes,
// squads, guns and tanks sent into a battle, each sharing its tempId with
// the owned unit it was copied from.
class RkUserSoldierFighting : public RkDataObjectBase {
public:
    bool init() override;
    // Any copy of the line-up holds the deployment id.
    bool holdsTempId(int tempId) const;

    RkVectorDataTemplate<RkUserSuper> super;
    RkVectorDataTemplate<RkUserSoldier> soldier;
    RkVectorDataTemplate<RkUserGunnery> gunnerys;
    RkVectorDataTemplate<RkUserTank> tanks;
};
