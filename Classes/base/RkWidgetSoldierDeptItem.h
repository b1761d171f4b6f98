#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/base/RkHoldPreview.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/framework/RkUILayout.h"

class RkUserSoldier;

// One cell of the army camp's squad grid ("LayerWidgetSoldierDeptItem.csb"):
// the squad's name, attack level, weapon picture, three man bars and the
// costs of taking it into battle; empty without a squad. A tap raises the
// click source with RkAutoDataEvent<RkWidgetSoldierDeptItem*>; held for
// 0.6 s it shows the weapon's picture (tag 90001 on the running scene)
// until the finger lifts.
class RkWidgetSoldierDeptItem : public RkUILayout {
public:
    static RkWidgetSoldierDeptItem* create();
    RkWidgetSoldierDeptItem();
    ~RkWidgetSoldierDeptItem() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void updateInfos();
    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void initNodos() {}

    void setSelected(bool selected);
    // Raises the click source as a tap does, without the sound.
    void onCallEvent();
    // The held weapon's picture, at the x the touch began.
    void showPreviewImage(float touchX);

    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }

    RkDataPropertyDefaultTemplate<RkUserSoldier*> soldier{nullptr};

private:
    RkEventHandlerBase _clickEvents;
    RkWidgetLevelBox _attBox;
    RkHoldTouch _hold;
};
