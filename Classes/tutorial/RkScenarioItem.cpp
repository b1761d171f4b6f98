/*
 * Extends a tutorial step into a story scene: init() reads the dialog's attributes on top of the
 * base's, and start and completion are each announced by an event.
 */
#include "Classes/tutorial/RkScenarioItem.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/tutorial/RkInductionDo.h"

bool RkScenarioItem::init() {
    RkInductionItem::init();
    bg.bind(getXmlRoot(), "bg");
    head_1.bind(getXmlRoot(), "head_1");
    head_2.bind(getXmlRoot(), "head_2");
    head_3.bind(getXmlRoot(), "head_3");
    content.bind(getXmlRoot(), "content");
    sub_content.bind(getXmlRoot(), "sub_content");
    can_repeat.bind(getXmlRoot(), "can_repeat");
    is_show_bg.bind(getXmlRoot(), "is_show_bg");
    is_scroll_content.bind(getXmlRoot(), "is_scroll_content");
    RkDataPropertyTemplate<RkStringStruct> pos;
    pos.bind(getXmlRoot(), "head_3_pos");
    _head3Pos = RkUtility::getPos(pos.getString(), ",");
    return true;
}

void RkScenarioItem::doScenario() {
    if (!getDo()) return;
    // Listeners hear of the start before the action runs; a scene without an action raises
    // nothing.
    startEvent.raiseEvent(nullptr);
    getDo()->doScenario(this);
}

void RkScenarioItem::completedScenario() {
    // Marked done first, so a listener that asks canDoScenario() already gets false.
    markDone();
    completedEvent.raiseEvent(nullptr);
}
