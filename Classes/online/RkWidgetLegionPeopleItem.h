#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/data/RkLegionData.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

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
    // Before loading: the person the cell shows (null for an empty cell),
    // kept alive by the cell, so a tap on a cell whose record a newer legion
    // reply has replaced still names a living person.
    void setPerson(RkLegionUserTemplate* shown);
    RkDataPropertyDefaultTemplate<RkLegionUserTemplate*> person{nullptr};
    // Raised with an RkAutoDataEvent<RkWidgetLegionPeopleItem*>.
    RkEventHandlerBase okEvent;
    RkEventHandlerBase noEvent;

private:
    engine::RefPtr<RkLegionUserTemplate> _personHold;
    void raiseOnTouchEnd(engine::ui::TouchEventType type, RkEventHandlerBase& source);
};
