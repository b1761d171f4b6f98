#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkDataObjectBase.h"

// The free uses left of one support skill (`user`/`skill_free_count`/`skill`).
class RkUserSkillFreeInfo : public RkDataObjectBase {
public:
    bool init() override;

    // A new record appended to the player's list; null without a record.
    static RkUserSkillFreeInfo* createRkUserSkill(const std::string& skillName, int freeCount);

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> free_count;
};
