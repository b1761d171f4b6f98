/*
 * Builds a chat row: createItem loads the layout, whose load hook stores the text widget in
 * content, and then writes the text. The load must come first, since content is null until then.
 */
#include "Classes/online/RkWidgetChatMsgItem.h"

#include "engine/ui/Text.h"

RkWidgetChatMsgItem* RkWidgetChatMsgItem::create() {
    return engine::createWithInit<RkWidgetChatMsgItem>();
}

RkWidgetChatMsgItem* RkWidgetChatMsgItem::createItem(const std::string& text) {
    RkWidgetChatMsgItem* row = create();
    if (!row) return nullptr;
    row->loadJsonWithUI();
    if (engine::ui::Text* shown = row->content.get()) shown->setString(text);
    return row;
}

RkWidgetChatMsgItem::RkWidgetChatMsgItem() {
    setJsonName("LayerWidgetChatMsgItem.csb");
}

void RkWidgetChatMsgItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    initNodes();
}

void RkWidgetChatMsgItem::initNodes() {
    content.set(findWidget<engine::ui::Text>("txtContent"));
}
