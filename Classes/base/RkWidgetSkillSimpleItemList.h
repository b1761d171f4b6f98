#pragma once

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

// The staff department's grid of studyable skills ("LayerWidgetSkillItemList.csb",
// "svSkill"): 4 columns of skill slots, at least 20 cells, named
// "widgetSkill_<skill name>". A tapped slot raises the select source with
// RkAutoDataEvent<RkSkillTemplate*>; the first skill is chosen at once.
class RkWidgetSkillSimpleItemList : public RkUILayout {
public:
    static constexpr int kColumns = 4;
    static constexpr int kMinCells = 20;
    static constexpr float kCellWidth = 104.f;
    static constexpr float kCellHeight = 89.f;
    static constexpr float kRowGap = 10.f;

    static RkWidgetSkillSimpleItemList* create();
    RkWidgetSkillSimpleItemList();

    void loadSkill();
    void onClickSkillItemEvent(engine::Ref* event);

    RkEventHandlerBase& getSelectEventSource() { return _selectEvents; }

private:
    RkEventHandlerBase _selectEvents;
};
