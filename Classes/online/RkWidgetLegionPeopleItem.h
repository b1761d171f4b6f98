#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkLegionUserTemplate;

// One cell of the legion view's member or applicant row: the person's
// picture "imgHead" and name "txtName" on "Panel_1" (hidden for an empty
// cell), the accept button "btnOK" and the refuse or remove button "btnNO".
// A tap raises the accept or refuse event with the cell itself.
class RkWidgetLegionPeopleItem : public RkUILayout {
public:
    static RkWidgetLegionPeopleItem* create();
    static const char* defaultHead() { return "image/jt_head/1.png"; }
    RkWidgetLegionPeopleItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickOKEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickNOEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void updateUI();
    virtual void bindEvent();
    virtual void initNodes();

    RkDataPropertyDefaultTemplate<engine::ui::Button*> okButton{nullptr};
    RkDataPropertyDefaultTemplate<engine::ui::Button*> noButton{nullptr};
    // Set before loading; null for an empty cell. The legion record owns it.
    RkDataPropertyDefaultTemplate<RkLegionUserTemplate*> person{nullptr};
    // Raised with an RkAutoDataEvent<RkWidgetLegionPeopleItem*>.
    RkEventHandlerBase okEvent;
    RkEventHandlerBase noEvent;

private:
    void raiseOnTouchEnd(engine::ui::TouchEventType type, RkEventHandlerBase& source);
};
