/*
 * Shows a name in a list row and turns the end of a touch on it into a click sound and a
 * clickEvent that carries the row itself.
 */
#include "Classes/online/RkWidgetZqSimpleItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "engine/ui/Text.h"

RkWidgetZqSimpleItem* RkWidgetZqSimpleItem::create() {
    return engine::createWithInit<RkWidgetZqSimpleItem>();
}

RkWidgetZqSimpleItem::RkWidgetZqSimpleItem() {
    setJsonName("LayerWidgetZqNameItem.csb");
}

void RkWidgetZqSimpleItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    setListViewTouchListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
    // Read once, so the name has to be set before loading.
    if (auto* text = findWidget<engine::ui::Text>("txtName")) text->setString(name.get().text);
}

void RkWidgetZqSimpleItem::onClickEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // The event lives on the stack, so a handler may use its pointer only until raiseEvent
    // returns.
    RkAutoDataEvent<RkWidgetZqSimpleItem*> event(this);
    clickEvent.raiseEvent(&event);
}
