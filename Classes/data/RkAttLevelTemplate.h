#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataObjectBase.h"

// One row of a level table: the badge level a figure earns.
class RkAttLevelTemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<float> value;

    // The "level" of the first row whose "value" reaches figure; the last
    // level + 1 when none does; 1 for an empty table.
    static int levelReaching(const RkVectorDataTemplate<RkAttLevelTemplate>& rows, float figure);
    // The same with the first row whose "value" is at most figure (hit
    // rates: a lower threshold is a higher badge).
    static int levelAtMost(const RkVectorDataTemplate<RkAttLevelTemplate>& rows, float figure);
};
