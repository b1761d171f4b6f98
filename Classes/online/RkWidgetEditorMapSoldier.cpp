/*
 * Shows a named panel on the editor's map and reports taps on it. Loading the layout centres the
 * node, fills in the name, sets the unselected opacity and binds the panel. A tap passes the
 * marker itself to the clickEvent listeners, and selection changes nothing but the panel's
 * opacity.
 */
#include "Classes/online/RkWidgetEditorMapSoldier.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"

RkWidgetEditorMapSoldier* RkWidgetEditorMapSoldier::create() {
    return engine::createWithInit<RkWidgetEditorMapSoldier>();
}

RkWidgetEditorMapSoldier::RkWidgetEditorMapSoldier() {
    setJsonName("LayerWidgetEditorMapSoldier.csb");
}

RkWidgetEditorMapSoldier::~RkWidgetEditorMapSoldier() {
    record = nullptr;
}

void RkWidgetEditorMapSoldier::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // Placed by its centre.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // unit, tank or type must be set before loading for the name to appear here; a later change
    // needs another call to updateUIData.
    updateUIData();
    setSelected(false);
    bindWidget("Panel_1", [this](engine::Ref* sender, engine::ui::TouchEventType touch) {
        onClickEvent(sender, touch);
    });
}

// The unit's name wins over the tank's, and type is looked at only when both are null. If it is
// then neither Fort nor Mine, the text stays as it was.
void RkWidgetEditorMapSoldier::updateUIData() {
    if (unit) {
        setContent(unit->name.getString());
    } else if (tank) {
        setContent(tank->name.getString());
    } else if (type == RkEditorObjectType::Fort || type == RkEditorObjectType::Mine) {
        RkConfigData* texts = RkConfigData::getRkConfigData();
        const char* key = type == RkEditorObjectType::Fort ? "FORT_NAME" : "MINE_NAME";
        // Without a config table the key itself is shown, such as MINE_NAME.
        setContent(texts ? texts->getString(key) : std::string(key));
    }
}

void RkWidgetEditorMapSoldier::onClickEvent(engine::Ref* /*sender*/,
                                            engine::ui::TouchEventType touch) {
    if (touch != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // The event lives on the stack, so a listener must not keep its pointer after raiseEvent
    // returns.
    RkAutoDataEvent<RkWidgetEditorMapSoldier*> event(this);
    clickEvent.raiseEvent(&event);
}

void RkWidgetEditorMapSoldier::setSelected(bool selected) {
    if (engine::Node* panel = findInChildByName("Panel_1"))
        panel->setOpacity(selected ? kSelectedOpacity : kNormalOpacity);
}

void RkWidgetEditorMapSoldier::setIcon(const std::string& path) {
    if (auto* icon = findWidget<engine::ui::ImageView>("imgIcon")) icon->loadTexture(path);
}

void RkWidgetEditorMapSoldier::setContent(const std::string& text) {
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName")) name->setString(text);
}
