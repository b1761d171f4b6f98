/*
 * Shows the avatar picture picked by headId and, on a finished touch, lights its own highlight and
 * raises selectEvent. The selected state has no field: it is the visibility of "bg", written by
 * resetSelect and read by isSelected. A tap clears no other head's highlight.
 */
#include "Classes/online/RkWidgetLoginHeader.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "engine/ui/ImageView.h"

RkWidgetLoginHeader* RkWidgetLoginHeader::create() {
    return engine::createWithInit<RkWidgetLoginHeader>();
}

RkWidgetLoginHeader::RkWidgetLoginHeader() {
    setJsonName("LayerWidgetLoginHeader.csb");
}

void RkWidgetLoginHeader::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(findInChildByName("imgHeader"))) {
        // The picture is chosen once, at load, so headId must be set before that; 3 gives
        // "image/jt_head/3.png".
        image->loadTexture(RkString::FormatString("image/jt_head/%d.png", headId.get()));
    }
    bindEvent();
}

void RkWidgetLoginHeader::bindEvent() {
    bindWidget("imgHeader", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
}

void RkWidgetLoginHeader::onClickEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button");
    // Lit before the event goes out, so handlers already see this head as selected.
    resetSelect(true);
    RkAutoDataEvent<RkWidgetLoginHeader*> event(this);
    selectEvent.raiseEvent(&event);
}

void RkWidgetLoginHeader::resetSelect(bool selected) {
    if (engine::Node* bg = findInChildByName("bg")) {
        bg->setVisible(selected);
    }
}

bool RkWidgetLoginHeader::isSelected() const {
    engine::Node* bg = findInChildByName("bg");
    // A layout without "bg" reads as not selected.
    return bg && bg->isVisible();
}
