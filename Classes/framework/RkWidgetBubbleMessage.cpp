/*
 * Builds one notice from its layout. createWidget() stores the icon path and the text first,
 * because loading the layout is what copies them into the named nodes.
 */
#include "Classes/framework/RkWidgetBubbleMessage.h"

#include "Classes/Utility/RkUtility.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetBubbleMessage* RkWidgetBubbleMessage::createWidget(const std::string& iconPath,
                                                           const std::string& content) {
    RkWidgetBubbleMessage* widget = engine::createWithInit<RkWidgetBubbleMessage>();
    if (!widget) {
        return nullptr;
    }
    widget->icon.set(iconPath);
    widget->text.set(content);
    widget->loadJsonWithUI();
    return widget;
}

RkWidgetBubbleMessage::RkWidgetBubbleMessage() {
    setJsonName("LayerWidgetBubbleMessage.csb");
}

void RkWidgetBubbleMessage::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    // The cast gives null for a missing node and for one of another type. Either case is logged,
    // and the other half of the notice is still filled.
    _imgIcon = dynamic_cast<engine::ui::ImageView*>(findInChildByName("imgIcon"));
    _txtContent = dynamic_cast<engine::ui::Text*>(findInChildByName("txtContent"));
    if (_imgIcon) {
        _imgIcon->loadTexture(icon.value.text);
        // Adapting goes off before the size is set, so the texture's own size does not override 20
        // x 20.
        _imgIcon->setAdaptToContent(false);
        RkUtility::setImageSize(_imgIcon, 20.f, 20.f);
    } else {
        engine::log("don't find ##var\r");
    }
    if (_txtContent) {
        _txtContent->setString(text.value.text);
    } else {
        engine::log("don't find ##var\r");
    }
}

std::string RkWidgetBubbleMessage::getText() const {
    // Reads the text node, not the property, so a layout without that node gives an empty string.
    return _txtContent ? _txtContent->getString() : std::string();
}
