#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkDataObjectBase.h"

// One learned skill of a unit (an `item` of its `skills` element).
class RkUserSkill : public RkDataObjectBase {
public:
    bool init() override;

    // A new `item` with name and level under parent, in parent's document;
    // the caller adds it to a unit's skill list. Null without a parent.
    static RkUserSkill* createRkUserSkill(const std::string& skillName, int skillLevel,
                                          tinyxml2::XMLElement* parent);

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> level;
};
