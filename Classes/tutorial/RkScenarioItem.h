#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/tutorial/RkInductionItem.h"
#include "engine/Geometry.h"

// One story scene: a step whose action plays the story dialog (type 1) or
// a notice (types 2 and 3), with what the dialog shows. A scene with
// "can_repeat" set is not reported when done and plays again after the
// home scene loads.
class RkScenarioItem : public RkInductionItem {
public:
    bool init() override;

    bool canDoScenario() { return canDo(); }
    void doScenario();
    // Marks the record done (state 1), without a log line.
    void completedScenario();

    // Read once from "head_3_pos" ("x,y").
    const engine::Vec2& getHead3Pos() const { return _head3Pos; }

    RkDataPropertyTemplate<RkStringStruct> bg;
    RkDataPropertyTemplate<RkStringStruct> head_1;
    RkDataPropertyTemplate<RkStringStruct> head_2;
    RkDataPropertyTemplate<RkStringStruct> head_3;
    RkDataPropertyTemplate<RkStringStruct> content;
    RkDataPropertyTemplate<RkStringStruct> sub_content;
    RkDataPropertyTemplate<int> can_repeat;
    RkDataPropertyTemplate<int> is_show_bg;
    RkDataPropertyTemplate<int> is_scroll_content;

    // Raised with a null event when the scene starts and when it is done.
    RkEventHandlerBase startEvent;
    RkEventHandlerBase completedEvent;

private:
    engine::Vec2 _head3Pos;
};
