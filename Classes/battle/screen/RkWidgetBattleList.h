#pragma once

#include <string>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

// The battles of one group ("LayerWidgetBattleList.csb"), one row each in
// table order; a row's start raises the list's source with the row's
// RkAutoDataEvent<RkBattleItem*> unchanged.
class RkWidgetBattleList : public RkUILayout {
public:
    static RkWidgetBattleList* create();
    RkWidgetBattleList();

    // kind 1 campaign groups, 2 instance groups; a group the table lacks
    // leaves the list empty, with a log line.
    void loadBattle(const std::string& groupName, int kind);
    virtual void onClickBattleStartEvent(engine::Ref* event);

    RkEventHandlerBase& getStartEventSource() { return _startEvents; }

private:
    RkEventHandlerBase _startEvents;
};
