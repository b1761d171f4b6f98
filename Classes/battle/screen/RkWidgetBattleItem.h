#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkBattleItem;

// One battle of a group in the battle list ("LayerWidgetBattleItem.csb"):
// its title, kind, costs and description, and a start button that shows
// the stars of the player's record of the battle, or whether it is open or
// locked. A tap on an open or fought battle raises the start source with
// RkAutoDataEvent<RkBattleItem*>.
class RkWidgetBattleItem : public RkUILayout {
public:
    static RkWidgetBattleItem* create(RkBattleItem* row);
    RkWidgetBattleItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickStartEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void bindEvent();
    void showBattleInfo();

    RkEventHandlerBase& getStartEventSource() { return _startEvents; }

    RkDataPropertyDefaultTemplate<RkBattleItem*> battle{nullptr};

private:
    RkEventHandlerBase _startEvents;
};
