#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkDataObjectBase.h"

// One row of the text table: a key ("name") and its text ("value").
class RkKeyToStringTemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<RkStringStruct> value;
};
