#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/data/RkPVPLeague.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

// A place of a league or war-zone ranking: the opponent's head, legion,
// name and ranking, or an empty cell (no person). A tap on a person raises
// clickEvent (RkAutoDataEvent<RkWidgetLegionLsPeopleItem*>).
class RkWidgetLegionLsPeopleItem : public RkUILayout {
public:
    static const char* defaultHead() { return "image/jt_head/1.png"; }

    static RkWidgetLegionLsPeopleItem* create();
    RkWidgetLegionLsPeopleItem();

    // The cell keeps its person alive, so a redrawn list never leaves it
    // pointing at a freed record.
    void setPerson(RkPVPLegionPeople* shown);

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void updateUI();

    RkDataPropertyDefaultTemplate<RkPVPLegionPeople*> person{nullptr};
    RkEventHandlerBase clickEvent;

private:
    engine::RefPtr<RkPVPLegionPeople> _personHold;
};
