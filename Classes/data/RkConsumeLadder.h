#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkDataObjectBase.h"

// One rung of a cost ladder: the cost (the row's own child elements) of
// the draw or upgrade at "level".
class RkConsumeLadder : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> level;
    RkConsumeItem::List consumes;
};
