/*
 * Holds the data and the click event of one picker row. Loading copies name into the row's text,
 * while id is only carried along.
 */
#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/framework/RkUILayout.h"

// A season or war-zone name in the picker; a tap raises clickEvent
// (RkAutoDataEvent<RkWidgetZqSimpleItem*>).
class RkWidgetZqSimpleItem : public RkUILayout {
public:
    static RkWidgetZqSimpleItem* create();
    RkWidgetZqSimpleItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);

    // Not read by the row's own code; a clickEvent handler can take it from the row it receives.
    RkDataPropertyDefaultTemplate<int> id{0};
    RkDataPropertyDefaultTemplate<RkStringStruct> name{RkStringStruct("")};
    RkEventHandlerBase clickEvent;
};
