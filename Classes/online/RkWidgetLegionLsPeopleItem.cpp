/*
 * Shows a league player as a list row and reports taps on it. setPerson stores the player, and
 * updateUI fills the widgets from it once the layout has loaded. The head picture's name passes
 * through headPicture, which falls back to a default head. A row without a player hides its panel
 * and ignores taps.
 */
#include "Classes/online/RkWidgetLegionLsPeopleItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"

namespace {

// Another player names the head picture: only a bare picture name of the
// head set ("3.png") is taken.
std::string headPicture(const std::string& icon) {
    // A slash could lead out of the head folder: "3.png" becomes "image/jt_head/3.png", while
    // "../x.png" gets the default head. An empty name gets it too, but without a log line.
    if (icon.empty() || icon.find('/') != std::string::npos) {
        if (!icon.empty()) engine::log("league: head picture \"%s\" refused", icon.c_str());
        return RkWidgetLegionLsPeopleItem::defaultHead();
    }
    return RkAssetName::imageOr("image/jt_head/" + icon, RkWidgetLegionLsPeopleItem::defaultHead());
}

}  // namespace

RkWidgetLegionLsPeopleItem* RkWidgetLegionLsPeopleItem::create() {
    return engine::createWithInit<RkWidgetLegionLsPeopleItem>();
}

RkWidgetLegionLsPeopleItem::RkWidgetLegionLsPeopleItem() {
    setJsonName("LayerWidgetLSPeople.csb");
}

void RkWidgetLegionLsPeopleItem::setPerson(RkPVPLegionPeople* shown) {
    // Holds a reference so the player outlives the pointer kept in person. Nothing is redrawn
    // here, so a call after loading needs updateUI as well.
    _personHold = engine::RefPtr<RkPVPLegionPeople>(shown);
    person.set(shown);
}

void RkWidgetLegionLsPeopleItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    updateUI();
    setListViewTouchListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
}

void RkWidgetLegionLsPeopleItem::updateUI() {
    RkPVPLegionPeople* shown = person.get();
    if (engine::Node* panel = findInChildByName("panel")) panel->setVisible(shown != nullptr);
    if (!shown) return;
    if (auto* head = findWidget<engine::ui::ImageView>("imgHead"))
        head->loadTexture(headPicture(shown->peopleIcon.get().text));
    RkPVPLegion* legion = shown->getLegion();
    // A player without a legion gets an empty text, which clears whatever the label showed before.
    setTextByName("txtLegion", legion ? legion->legionName.get().text : std::string());
    setTextByName("txtName", shown->userName.get().text);
    // The label shows the ranking, not an id: ranking 12 appears as "(12)".
    setTextByName("txtId", RkString::FormatString("(%d)", shown->ranking.get()));
}

void RkWidgetLegionLsPeopleItem::onClickEvent(engine::Ref* /*sender*/,
                                              engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended || !person.get()) return;
    RkUtility::playEffect("button");
    RkAutoDataEvent<RkWidgetLegionLsPeopleItem*> event(this);
    clickEvent.raiseEvent(&event);
}
