#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/online/RkEditorObjectType.h"

// A fort or flag entry of the layout editor's palette: its name, icon and
// how many are left to place. "panContainer" takes the pressed zoom; a tap
// on "btnClick" while enabled raises clickEvent
// (RkAutoDataEvent<RkWidgetMapEditorItem*>).
class RkWidgetMapEditorItem : public RkUILayout {
public:
    static RkWidgetMapEditorItem* create(RkEditorObjectType type, int count);
    RkWidgetMapEditorItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void updateUI();
    virtual void setSelected(bool selected);
    virtual void setCanEnabled(bool enabled);

    RkEditorObjectType getType() const { return _type; }
    bool isCanEnabled() const { return _enabled; }

    RkDataPropertyDefaultTemplate<int> count{0};
    RkEventHandlerBase clickEvent;

private:
    RkEditorObjectType _type = RkEditorObjectType::Fort;
    bool _enabled = true;
};
